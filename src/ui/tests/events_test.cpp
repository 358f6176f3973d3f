// Events raised by the program's own writes, the event component of nested
// events, window creation and destruction (also from inside the window's
// own handler), and modal dialogs.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/headless.h"

namespace ui {
namespace {

// A window with an edit box, a button and a three-page tab control; every
// handler logs "event:name" and the name of eventComponent().
struct EventWindow {
    // Held by reference, so the Headless must outlive this struct and the handlers made from it.
    Headless& h;
    std::vector<Text> log;

    // The handler keeps a copy of the prefix but only a pointer to this struct, so the struct must
    // stay in place while a window built from it can raise events. It asks the run time for the
    // event component when it runs, so a log line shows what the run time reports at that moment,
    // not the event's own source.
    Handler logger(const Text& what) {
        return [this, what](const Event&) { log.push_back(what + ":" + h.rt.nameOf(h.rt.eventComponent())); };
    }

    DesignNode design() {
        DesignNode w(Kind::Window, "事件窗口", 0, 0, 800, 600);
        w.on(EventKind::Created, logger("created"));
        w.add(DesignNode(Kind::EditBox, "编辑框1", 10, 10, 100, 20).on(EventKind::ContentChanged, logger("changed")));
        DesignNode tab(Kind::TabControl, "高级选择夹1", 0, 100, 400, 300);
        tab.on(EventKind::PageChanged, logger("page"));
        // The page names are not their positions: the pages are numbered 0 to 2, so writing 2 to
        // CurrentPage picks the page captioned "6".
        for (const char* page : {"2", "4", "6"}) tab.add(DesignNode(Kind::TabPage, page, 0, 0, 0, 0).caption(page));
        w.add(tab);
        return w;
    }
};

class Events : public testing::Test {
protected:
    Headless h;
    // Must stay declared between h and w: members are built in order of declaration, and opening
    // the window already runs the Created handler, which writes to this log.
    EventWindow ew{h, {}};
    WindowId w = h.rt.openWindow(ew.design());
    ComponentRef edit = h.find(w, "编辑框1");
    ComponentRef tab = h.find(w, "高级选择夹1");
};

TEST_F(Events, CreatedRunsOnceBetweenOpenedAndShown) {
    EXPECT_EQ(ew.log, (std::vector<Text>{"created:事件窗口"}));  // the window is named by its design
    EXPECT_EQ(h.view.calls, (std::vector<std::string>{"opened 1", "shown 1"}));
    // Opening by the same design gives back the id in use. The log still holds one line
    // afterwards, so Created was not raised a second time.
    EXPECT_EQ(h.rt.openWindow(ew.design()), w);  // already open: nothing happens
    EXPECT_EQ(ew.log.size(), 1u);
    EXPECT_EQ(h.rt.activeWindow(), w);
}

TEST_F(Events, ProgramWriteOfEditContentRaisesContentChangedInsideTheWrite) {
    h.rt.writeProperty(edit, Role::Caption, "nurse");
    // Checked straight after the write returns, with no event loop in between, so the handler must
    // have run inside writeProperty.
    EXPECT_EQ(ew.log.back(), "changed:编辑框1");
    auto before = ew.log.size();
    h.rt.writeProperty(edit, Role::Caption, "nurse");  // same content: no change
    EXPECT_EQ(ew.log.size(), before);
}

TEST_F(Events, CurrentPageWriteRaisesPageChangedOnlyWhenThePageChanges) {
    // Drops the "created" line left by the fixture, so that the whole log can be compared below.
    ew.log.clear();
    h.rt.writeProperty(tab, Role::CurrentPage, 2);
    EXPECT_EQ(ew.log, (std::vector<Text>{"page:高级选择夹1"}));
    h.rt.writeProperty(tab, Role::CurrentPage, 2);
    h.rt.writeProperty(tab, Role::CurrentPage, 3);   // no such page
    // A clamp to 0 would turn the page and add a log line, so the unchanged log shows that a
    // negative page is ignored, not moved into range.
    h.rt.writeProperty(tab, Role::CurrentPage, -1);
    EXPECT_EQ(ew.log.size(), 1u);
    EXPECT_EQ(h.rt.readInt(tab, Role::CurrentPage), 2);
}

TEST_F(Events, NestedEventRestoresTheOuterEventComponent) {
    // A button whose handler writes the edit box (raising a nested
    // ContentChanged) and reads eventComponent before and after.
    Headless h2;
    // Filled by both handlers in the order they run: the click logs the first "outer", the write
    // inside it logs "inner", and the second "outer" follows once the write has returned.
    std::vector<Text> seen;
    DesignNode d(Kind::Window, "嵌套", 0, 0, 800, 600);
    d.add(DesignNode(Kind::EditBox, "编辑框1", 0, 0, 100, 20).on(EventKind::ContentChanged, [&](const Event& e) {
        seen.push_back("inner " + h2.rt.nameOf(h2.rt.eventComponent()));
        EXPECT_EQ(e.source, h2.rt.eventComponent());
    }));
    d.add(DesignNode(Kind::Button, "按钮1", 0, 50, 80, 30).on(EventKind::Clicked, [&](const Event&) {
        seen.push_back("outer " + h2.rt.nameOf(h2.rt.eventComponent()));
        // The id is written as 1 because this handler is made before openWindow returns w2; the
        // first window of a fresh Headless has id 1.
        h2.rt.writeProperty(h2.find(1, "编辑框1"), Role::Caption, "x");
        seen.push_back("outer " + h2.rt.nameOf(h2.rt.eventComponent()));
    }));
    WindowId w2 = h2.rt.openWindow(d);
    h2.click(h2.find(w2, "按钮1"));
    EXPECT_EQ(seen, (std::vector<Text>{"outer 按钮1", "inner 编辑框1", "outer 按钮1"}));
    // The click restores the state from before it as well, which here is no component.
    EXPECT_FALSE(h2.rt.eventComponent().isSet());  // outside every handler
}

TEST_F(Events, FontSizeWritesTheSizeAlone) {
    h.rt.writeProperty(edit, Role::Font, Font{"黑体", 14, true});
    // Only the size inside the stored font is replaced: {"黑体", 14, true} becomes {"黑体", 22, true},
    // with the face and the flag kept.
    h.rt.writeProperty(edit, Role::FontSize, 22);
    EXPECT_EQ(h.rt.readProperty(edit, Role::Font).toFont(), (Font{"黑体", 22, true}));
    EXPECT_EQ(h.rt.readInt(edit, Role::FontSize), 22);
    // The view hears of a size write as a change of the whole Font, so a view that handles
    // Role::Font needs nothing extra for FontSize.
    EXPECT_EQ(h.view.lastRole, Role::Font);
}

TEST_F(Events, LooseValuesAreConverted) {
    // 57472 is 0x00E080: blue 0x00, green 0xE0 = 224, red 0x80 = 128.
    h.rt.writeProperty(edit, Role::BackColor, 57472);  // 0x00BBGGRR
    EXPECT_EQ(h.rt.readProperty(edit, Role::BackColor).toColor(), (Color{128, 224, 0}));
    // A number other than 0 or 1 is stored as a plain yes, so 7 reads back as 1.
    h.rt.writeProperty(edit, Role::Visible, 7);
    EXPECT_EQ(h.rt.readInt(edit, Role::Visible), 1);

    // Values of another kind than the role's: the headless run time refuses
    // them (see typechecks_test); the program's lenient checks convert them.
    FakeClock clock;
    FakeScreen screen;
    // Built after the clock and the screen it is given, so it is destroyed before them.
    Runtime lenient{Services{clock, screen}, TypeChecks::Lenient};
    DesignNode d(Kind::Window, "宽松窗口", 0, 0, 800, 600);
    d.add(DesignNode(Kind::EditBox, "编辑框1", 10, 10, 100, 20));
    const ComponentRef box = lenient.component(lenient.openWindow(d), "编辑框1");
    lenient.writeProperty(box, Role::Tag, 90);
    EXPECT_EQ(lenient.readText(box, Role::Tag), "90");
    // Text that holds no number turns into 0 and replaces the designed width of 100; the write is
    // not skipped.
    lenient.writeProperty(box, Role::Width, "abc");
    EXPECT_EQ(lenient.readInt(box, Role::Width), 0);
}

// A window whose button destroys the window and opens it again, as the
// full-screen button does.
class Rebuild : public testing::Test {
protected:
    Headless h;
    int created = 0;
    // Read when the handler runs, not when the design is made, so a test may change it up to the
    // click.
    bool reopen = true;
    // Each click adds three entries: whether the window is open after the destroy, the button's
    // caption then, and the caption at the end of the handler.
    std::vector<Text> afterDestroy;

    // Called again by the button's own handler, so each rebuild starts from the designed caption
    // and carries a fresh set of handlers.
    DesignNode design() {
        DesignNode w(Kind::Window, "重建窗口", 0, 0, 800, 600);
        w.on(EventKind::Created, [this](const Event&) { ++created; });
        w.add(DesignNode(Kind::SuperButton, "超级按钮_全屏", 8, 15, 40, 30).caption("全屏").on(
            EventKind::Clicked, [this](const Event&) {
                WindowId self = h.rt.eventComponent().window;
                // The lines below still use the captured pointer, so the run time has to keep this
                // running handler alive although the window that owned it is gone.
                h.rt.destroyWindow(self);
                afterDestroy.push_back(h.rt.isOpen(self) ? "open" : "closed");
                // Looking up and reading a component of a closed window gives empty text and does
                // not fail.
                afterDestroy.push_back(h.rt.readText(h.find(self, "超级按钮_全屏"), Role::Caption));
                // The same window name gets the same id again, which is why self can be used for
                // the new window below.
                if (reopen) h.rt.openWindow(design());
                afterDestroy.push_back(h.rt.readText(h.find(self, "超级按钮_全屏"), Role::Caption));
            }));
        return w;
    }
};

TEST_F(Rebuild, DestroyAndReopenFromInsideItsOwnHandler) {
    WindowId w = h.rt.openWindow(design());
    ComponentRef button = h.find(w, "超级按钮_全屏");
    // Makes the caption differ from the design, so that reading "全屏" later proves the button was
    // built anew and did not survive the destroy.
    h.rt.writeProperty(button, Role::Caption, "退出全屏");
    h.click(button);

    EXPECT_EQ(created, 2);
    EXPECT_EQ(afterDestroy, (std::vector<Text>{"closed", "", "全屏"}));
    EXPECT_TRUE(h.rt.isOpen(w));
    EXPECT_EQ(h.rt.openWindowCount(), 1);
    // The ref made before the rebuild names the new window's button.
    EXPECT_EQ(h.rt.readText(button, Role::Caption), "全屏");
    // There is no "allClosed" here although no window was open for a moment: the reopening came
    // before the handler ended.
    EXPECT_EQ(h.view.calls, (std::vector<std::string>{"opened 1", "shown 1", "destroyed 1", "opened 1", "shown 1"}));
    h.click(button);  // and it works again
    EXPECT_EQ(created, 3);
}

TEST_F(Rebuild, LastWindowClosedIsToldAfterTheHandler) {
    reopen = false;
    WindowId w = h.rt.openWindow(design());
    h.click(h.find(w, "超级按钮_全屏"));
    EXPECT_FALSE(h.rt.isOpen(w));
    EXPECT_EQ(h.rt.openWindowCount(), 0);
    // Id 0 stands for no window.
    EXPECT_EQ(h.rt.activeWindow(), 0);
    EXPECT_EQ(h.view.calls.back(), "allClosed");
    EXPECT_EQ(std::count(h.view.calls.begin(), h.view.calls.end(), "allClosed"), 1);
}

TEST(CloseBox, DestroysThenRaisesClosed) {
    Headless h;
    std::vector<Text> log;
    DesignNode d(Kind::Window, "关闭窗口", 0, 0, 800, 600);
    // The event still carries the window's id after the destroy, and the handler still runs, so it
    // can ask about the window but finds it closed.
    d.on(EventKind::Closed, [&](const Event& e) {
        log.push_back(h.rt.isOpen(e.source.window) ? "closed while open" : "closed after destroy");
    });
    WindowId w = h.rt.openWindow(d);
    h.close(w);
    EXPECT_EQ(log, (std::vector<Text>{"closed after destroy"}));
    EXPECT_EQ(h.view.calls, (std::vector<std::string>{"opened 1", "shown 1", "destroyed 1", "allClosed"}));
    h.close(w);  // closing again: nothing
    EXPECT_EQ(log.size(), 1u);
}

// A reading window and a dialog opened from it.
class Modal : public testing::Test {
protected:
    Headless h;
    std::vector<Text> log;

    // The handlers keep the pointer, not a copy of the characters, so the name must outlive the
    // window; the tests pass string literals.
    DesignNode window(const char* name) {
        DesignNode w(Kind::Window, name, 0, 0, 800, 600);
        w.add(DesignNode(Kind::Button, "按钮", 0, 0, 80, 30).on(EventKind::Clicked, [this, name](const Event&) {
            log.push_back(name);
        }));
        w.add(DesignNode(Kind::EditBox, "编辑框", 0, 40, 80, 20).on(EventKind::ContentChanged, [this, name](const Event&) {
            log.push_back(Text(name) + " typed");
        }));
        return w;
    }
};

TEST_F(Modal, OnlyTheNewestDialogTakesInput) {
    WindowId reading = h.rt.openWindow(window("阅读"));
    // Without a second argument the window opens as a dialog, so the reading window is one too,
    // but an older one.
    WindowId dialog = h.rt.openWindow(window("排序"));
    EXPECT_EQ(h.rt.activeWindow(), dialog);

    h.click(h.find(reading, "按钮"));
    h.press(h.find(reading, "按钮"));
    h.type(h.find(reading, "编辑框"), "a");
    h.close(reading);
    h.click(h.find(dialog, "按钮"));
    EXPECT_EQ(log, (std::vector<Text>{"排序"}));
    // The close box of a blocked window is refused like its other input.
    EXPECT_TRUE(h.rt.isOpen(reading));

    h.rt.destroyWindow(dialog);
    EXPECT_EQ(h.rt.activeWindow(), reading);
    h.click(h.find(reading, "按钮"));
    // One "阅读", from the click just made: the input refused earlier was dropped, not kept until
    // the dialog went away.
    EXPECT_EQ(log, (std::vector<Text>{"排序", "阅读"}));
}

TEST_F(Modal, AModelessWindowDoesNotBlockTheOnesBehind) {
    WindowId reading = h.rt.openWindow(window("阅读"));
    // The false makes the window modeless. It opens later but does not become the active one, and
    // both windows take input.
    WindowId other = h.rt.openWindow(window("其他"), false);
    EXPECT_EQ(h.rt.activeWindow(), reading);
    h.click(h.find(reading, "按钮"));
    h.click(h.find(other, "按钮"));
    EXPECT_EQ(log, (std::vector<Text>{"阅读", "其他"}));
}

}  // namespace
}  // namespace ui
