// User input: hit testing through disabled and hidden components, presses
// bubbling to the parent (never from an edit box), tab pages, clicks that
// toggle, typing, and input made during a wait: handled afterwards, controls
// and typing first, then the first answer alone, typing laid over what the
// handler left in the box.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "ui/headless.h"

namespace ui {

// Shows a queued input in test output as kind, target and its data.
static void PrintTo(const Input& in, std::ostream* os) {
    *os << "{kind " << static_cast<int>(in.kind) << ", " << in.target.window << ":" << in.target.component << ", "
        << in.x << "," << in.y << ", " << in.number << ", \"" << in.text << "\" over \"" << in.base << "\"}";
}

namespace {

// A page picture with a hot spot and a quiz overlay in front of both, a
// label inside a group box, a check box, a check-mode super button, a combo
// box and a two-page tab control.
class Input : public testing::Test {
protected:
    Headless h;
    std::vector<Text> log;
    WindowId w = h.rt.openWindow(design());

    Handler logger(const Text& what) {
        return [this, what](const Event& e) {
            Text line = what + ":" + h.rt.nameOf(h.rt.eventComponent());
            if (e.kind == EventKind::Pressed) line += "@" + std::to_string(e.x) + "," + std::to_string(e.y);
            if (e.kind == EventKind::KeyPressed) line += "#" + std::to_string(e.key);
            if (e.kind == EventKind::Clicked) line += "=" + std::to_string(h.rt.readInt(e.source, Role::Checked));
            if (e.kind == EventKind::ItemSelected) line += "=" + std::to_string(h.rt.readInt(e.source, Role::Selection));
            log.push_back(line);
        };
    }

    DesignNode design() {
        DesignNode win(Kind::Window, "输入窗口", 0, 0, 800, 600);
        win.on(EventKind::KeyPressed, logger("pagekey"));
        win.on(EventKind::Closed, [this](const Event&) { log.push_back("closed"); });
        win.add(DesignNode(Kind::PictureBox, "图片框底图1", 100, 100, 400, 300)
                    .add(DesignNode(Kind::TransparentLabel, "透明标签页2_1", 50, 40, 100, 20)
                             .on(EventKind::Pressed, logger("spot"))));
        win.add(DesignNode(Kind::TransparentLabel, "透明标签练一练是否错误1", 100, 100, 400, 300)
                    .disabled()
                    .on(EventKind::Pressed, logger("overlay")));
        win.add(DesignNode(Kind::GroupBox, "分组框翻页", 0, 500, 800, 60)
                    .control()
                    .on(EventKind::Pressed, logger("group"))
                    .add(DesignNode(Kind::Label, "标签_版本", 500, 10, 200, 40))
                    .add(DesignNode(Kind::SuperButton, "超级按钮_下一页", 10, 10, 40, 30)
                             .on(EventKind::Clicked, logger("next"))));
        win.add(DesignNode(Kind::CheckBox, "选择框1", 10, 10, 15, 16).on(EventKind::Clicked, logger("tick")));
        DesignNode toggle(Kind::SuperButton, "超级按钮_中文提示", 40, 10, 40, 30);
        toggle.props.checkMode = true;
        win.add(toggle.on(EventKind::Clicked, logger("toggle")));
        win.add(DesignNode(Kind::SuperButton, "超级按钮_练一练", 90, 10, 40, 30).on(EventKind::Clicked, logger("plain")));
        DesignNode combo(Kind::ComboBox, "组合框课程选择", 140, 10, 60, 20);
        combo.props.items = {{"Unit 1", 1}, {"Unit 2", 2}};
        combo.control();
        win.add(combo.on(EventKind::ItemSelected, logger("unit")));
        win.add(DesignNode(Kind::EditBox, "编辑框1", 210, 10, 60, 20)
                    .on(EventKind::Pressed, logger("into"))
                    .on(EventKind::ContentChanged, logger("typed"))
                    .on(EventKind::KeyPressed, logger("key")));
        DesignNode tab(Kind::TabControl, "高级选择夹1", 600, 100, 200, 200);
        tab.on(EventKind::PageChanged, logger("page"));
        tab.add(DesignNode(Kind::TabPage, "页0", 0, 0, 0, 0)
                    .add(DesignNode(Kind::Button, "按钮0", 10, 10, 50, 50).on(EventKind::Pressed, logger("b0"))));
        tab.add(DesignNode(Kind::TabPage, "页1", 0, 0, 0, 0)
                    .add(DesignNode(Kind::Button, "按钮1", 10, 10, 50, 50).on(EventKind::Pressed, logger("b1"))));
        win.add(tab);
        return win;
    }
    ComponentRef c(const Text& name) const { return h.find(w, name); }
};

TEST_F(Input, DisabledComponentInFrontLetsThePressThrough) {
    h.pressAt(c("透明标签练一练是否错误1"), 60, 45);
    EXPECT_EQ(log, (std::vector<Text>{"spot:透明标签页2_1@10,5"}));
}

TEST_F(Input, EnabledComponentInFrontTakesThePress) {
    h.rt.writeProperty(c("透明标签练一练是否错误1"), Role::Disabled, 0);
    h.pressAt(c("透明标签页2_1"), 10, 5);
    EXPECT_EQ(log, (std::vector<Text>{"overlay:透明标签练一练是否错误1@60,45"}));
}

TEST_F(Input, HiddenComponentInFrontLetsThePressThrough) {
    h.rt.writeProperty(c("透明标签练一练是否错误1"), Role::Disabled, 0);
    h.rt.writeProperty(c("透明标签练一练是否错误1"), Role::Visible, 0);
    h.press(c("透明标签页2_1"));
    EXPECT_EQ(log, (std::vector<Text>{"spot:透明标签页2_1@50,10"}));
}

TEST_F(Input, HitTestFindsTheFrontmostShownEnabledComponent) {
    EXPECT_EQ(h.rt.hitTest(w, 160, 145), c("透明标签页2_1"));
    EXPECT_EQ(h.rt.hitTest(w, 110, 110), c("图片框底图1"));
    EXPECT_FALSE(h.rt.hitTest(w, 300, 450).isSet());  // only the window there
    EXPECT_EQ(h.rt.windowPosition(c("透明标签页2_1")), (std::pair<int, int>{150, 140}));
    h.rt.writeProperty(c("图片框底图1"), Role::Visible, 0);
    EXPECT_FALSE(h.rt.isShown(c("透明标签页2_1")));
    EXPECT_FALSE(h.rt.hitTest(w, 160, 145).isSet());
}

TEST_F(Input, UnhandledPressBubblesToTheParent) {
    h.pressAt(c("标签_版本"), 3, 4);
    EXPECT_EQ(log, (std::vector<Text>{"group:分组框翻页@503,14"}));
}

// A press into an edit box places the caret there (the view gives it the
// focus): the box's own handler hears it, and nothing behind the box does,
// whether the press names the box or falls on it.
TEST_F(Input, APressIntoAnEditBoxStaysWithTheBox) {
    DesignNode d(Kind::Window, "框窗口", 0, 0, 400, 300);
    d.on(EventKind::Pressed, logger("window"));
    d.add(DesignNode(Kind::PictureBox, "图片框底图3", 0, 0, 400, 200)
              .on(EventKind::Pressed, logger("page"))
              .add(DesignNode(Kind::EditBox, "编辑框有", 10, 10, 60, 20).on(EventKind::Pressed, logger("box")))
              .add(DesignNode(Kind::EditBox, "编辑框无", 10, 40, 60, 20)));
    const WindowId boxes = h.rt.openWindow(d, false);
    const ComponentRef handled = h.find(boxes, "编辑框有"), bare = h.find(boxes, "编辑框无");
    const ComponentRef page = h.find(boxes, "图片框底图3");
    struct Row {
        const char* name;
        std::function<void()> act;
        std::vector<Text> heard;
    };
    const Row rows[] = {
        {"a press on a box with a handler", [&] { h.press(handled); }, {"box:编辑框有@30,10"}},
        {"a press on a bare box", [&] { h.press(bare); }, {}},
        {"a press that falls on a bare box", [&] { h.pressAt(page, 15, 45); }, {}},
        {"a click into a box as the view reports it", [&] { h.clickInto(handled); }, {"box:编辑框有@30,10"}},
        {"a press on the page beside them", [&] { h.pressAt(page, 200, 100); }, {"page:图片框底图3@200,100"}},
    };
    for (const Row& row : rows) {
        log.clear();
        row.act();
        EXPECT_EQ(log, row.heard) << row.name;
    }
    EXPECT_EQ(h.rt.focused(), handled);  // the click's; a press alone moves no focus
    EXPECT_EQ(h.rt.readText(handled, Role::Caption), "");
    // A disabled box takes nothing; a press falling on it reaches the page.
    h.rt.writeProperty(bare, Role::Disabled, 1);
    log.clear();
    h.clickInto(bare);
    EXPECT_TRUE(log.empty());
    h.press(bare);
    EXPECT_EQ(log, (std::vector<Text>{"page:图片框底图3@40,50"}));
}

TEST_F(Input, OnlyTheCurrentTabPageIsShown) {
    ComponentRef b0 = c("按钮0"), b1 = c("按钮1");
    EXPECT_TRUE(h.rt.isShown(b0));
    EXPECT_FALSE(h.rt.isShown(b1));
    h.press(b1);  // page 1 is behind: page 0's button is at that place
    h.selectPage(c("高级选择夹1"), 1);
    h.press(b1);
    h.press(b0);
    EXPECT_EQ(log, (std::vector<Text>{"b0:按钮0@25,25", "page:高级选择夹1", "b1:按钮1@25,25", "b1:按钮1@25,25"}));
    h.selectPage(c("高级选择夹1"), 5);  // no such page
    EXPECT_EQ(h.rt.readInt(c("高级选择夹1"), Role::CurrentPage), 1);
}

TEST_F(Input, ClicksToggleCheckBoxesAndCheckButtonsFirst) {
    h.click(c("选择框1"));
    h.click(c("选择框1"));
    h.click(c("超级按钮_中文提示"));
    h.click(c("超级按钮_练一练"));
    EXPECT_EQ(log, (std::vector<Text>{"tick:选择框1=1", "tick:选择框1=0", "toggle:超级按钮_中文提示=1",
                                      "plain:超级按钮_练一练=0"}));
}

TEST_F(Input, DisabledOrHiddenComponentsIgnoreInput) {
    h.rt.writeProperty(c("选择框1"), Role::Disabled, 1);
    h.click(c("选择框1"));
    h.rt.writeProperty(c("编辑框1"), Role::Visible, 0);
    h.type(c("编辑框1"), "a");
    h.key(c("编辑框1"), 13);
    h.rt.writeProperty(c("分组框翻页"), Role::Disabled, 1);  // disables what it holds
    h.pressAt(c("标签_版本"), 3, 4);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(h.rt.readInt(c("选择框1"), Role::Checked), 0);
    EXPECT_EQ(h.rt.readText(c("编辑框1"), Role::Caption), "");
}

TEST_F(Input, ChoosingAnItemSetsTheSelectionFirst) {
    h.choose(c("组合框课程选择"), 1);
    h.choose(c("组合框课程选择"), 1);  // the same item chosen again still counts
    h.choose(c("组合框课程选择"), 7);  // no such item
    EXPECT_EQ(log, (std::vector<Text>{"unit:组合框课程选择=1", "unit:组合框课程选择=1"}));
    EXPECT_EQ(h.rt.comboItemText(c("组合框课程选择"), 1), "Unit 2");
    EXPECT_EQ(h.rt.comboItemValue(c("组合框课程选择"), 1), 2);
    EXPECT_EQ(h.rt.comboItemValue(c("组合框课程选择"), 2), 0);
}

TEST_F(Input, TypingChangesTheContentOneCharacterAtATime) {
    log.clear();
    h.type(c("编辑框1"), "ab中");
    h.key(c("编辑框1"), 13);
    EXPECT_EQ(log, (std::vector<Text>{"typed:编辑框1", "typed:编辑框1", "typed:编辑框1", "key:编辑框1#13"}));
    EXPECT_EQ(h.rt.readText(c("编辑框1"), Role::Caption), "ab中");
}

TEST_F(Input, FocusAndMovesAreToldToTheView) {
    ComponentRef label = c("标签_版本");
    h.rt.setFocus(c("编辑框1"));
    h.rt.beginMove(label);
    int changes = h.view.changes;
    h.dragTo(label, 30, 40);
    EXPECT_EQ(h.rt.focused(), c("编辑框1"));
    EXPECT_EQ(h.view.calls.back(), "move 1:" + std::to_string(label.component));
    EXPECT_EQ(h.view.calls[h.view.calls.size() - 2], "focus 1:" + std::to_string(c("编辑框1").component));
    EXPECT_EQ(h.rt.readInt(label, Role::Left), 30);
    EXPECT_EQ(h.rt.readInt(label, Role::Top), 40);
    EXPECT_EQ(h.view.changes, changes + 2);
    EXPECT_TRUE(log.empty());
}

// A button whose handler waits 3000 ms, during which the child clicks, types,
// presses, turns pages and closes; after the wait the handler disables
// 超级按钮_练一练 and, when told, writes the edit box.
class InputDuringWait : public Input {
protected:
    void SetUp() override {
        DesignNode d(Kind::Window, "等待窗口", 0, 0, 800, 600);
        d.add(DesignNode(Kind::Button, "按钮_等", 0, 0, 80, 30).on(EventKind::Clicked, [this](const Event&) {
            log.push_back("wait start");
            h.rt.wait(3000);
            log.push_back("wait end");
            h.rt.writeProperty(c("超级按钮_练一练"), Role::Disabled, 1);
            if (boxAfterWait) h.rt.writeProperty(c("编辑框1"), Role::Caption, *boxAfterWait);
        }));
        waitWindow = h.rt.openWindow(d, false);
    }
    void runWait() { h.click(h.find(waitWindow, "按钮_等")); }
    // What the child does, by name: answers, controls and typing.
    void act(const std::string& step) {
        const ComponentRef box = c("编辑框1");
        if (step == "tap") h.pressAt(c("透明标签页2_1"), 1, 2);
        else if (step == "tick") h.click(c("选择框1"));
        else if (step == "plain") h.click(c("超级按钮_练一练"));
        else if (step == "enter") h.key(box, 13);
        else if (step == "next") h.click(c("超级按钮_下一页"));
        else if (step == "pagedown") h.key(h.rt.windowRef(w), 34);
        else if (step == "unit") h.choose(c("组合框课程选择"), 1);
        else if (step == "tabpage") h.selectPage(c("高级选择夹1"), 1);
        else if (step == "close") h.close(w);
        else if (step == "letter") h.key(box, 65);
        else if (step == "into") h.clickInto(box);
        else if (step.rfind("type ", 0) == 0) h.type(box, step.substr(5));
        else ADD_FAILURE() << "no step " << step;
    }
    WindowId waitWindow = 0;
    std::optional<Text> boxAfterWait;
};

struct WaitCase {
    const char* name;
    std::vector<std::string> during;  // the child's steps while the handler waits
    std::vector<Text> handled;        // what ran after the wait
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class WhatSurvivesAWait : public InputDuringWait, public testing::WithParamInterface<WaitCase> {};

TEST_P(WhatSurvivesAWait, ControlsAndTypingInOrderThenTheFirstAnswer) {
    h.waiter.during = [this](int) {
        for (const std::string& step : GetParam().during) act(step);
        log.push_back("during");
    };
    runWait();
    std::vector<Text> expected{"wait start", "during", "wait end"};
    expected.insert(expected.end(), GetParam().handled.begin(), GetParam().handled.end());
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(h.rt.pendingInput().empty());
    EXPECT_EQ(h.waiter.waits, (std::vector<int>{3000}));
    EXPECT_EQ(h.clock.now, 3000);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, WhatSurvivesAWait,
    testing::Values(
        WaitCase{"ten_taps_on_the_page_the_first_is_handled",
                 {"tap", "tap", "tap", "tap", "tap", "tap", "tap", "tap", "tap", "tap"},
                 {"spot:透明标签页2_1@1,2"}},
        WaitCase{"a_tool_bar_click_after_taps_goes_first", {"tap", "tap", "tap", "next"},
                 {"next:超级按钮_下一页=0", "spot:透明标签页2_1@1,2"}},
        WaitCase{"page_keys_tab_pages_and_the_unit_box_in_order_before_the_tap",
                 {"tap", "pagedown", "tabpage", "unit"},
                 {"pagekey:输入窗口#34", "page:高级选择夹1", "unit:组合框课程选择=1", "spot:透明标签页2_1@1,2"}},
        WaitCase{"the_close_box_goes_first_and_the_answers_find_no_window", {"tap", "tick", "close"},
                 {"closed"}},
        WaitCase{"typing_is_kept_whole_and_before_the_answer", {"tick", "type hi", "letter", "tap"},
                 {"typed:编辑框1", "typed:编辑框1", "key:编辑框1#65", "tick:选择框1=1"}},
        WaitCase{"enter_in_an_edit_box_is_an_answer", {"type a", "enter", "enter", "tap"},
                 {"typed:编辑框1", "key:编辑框1#13"}},
        WaitCase{"a_press_into_an_edit_box_is_typing_the_tap_after_it_the_answer", {"into", "type a", "tap", "into"},
                 {"into:编辑框1@30,10", "typed:编辑框1", "into:编辑框1@30,10", "spot:透明标签页2_1@1,2"}},
        WaitCase{"an_answer_disabled_meanwhile_is_refused_and_no_other_takes_its_place", {"plain", "tap", "tick"},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputDuringWait, TypingIsLaidOverWhatTheHandlerLeftInTheBox) {
    struct Row {
        const char* name;
        Text before;                  // the box when the wait began
        Text written;                 // what the handler writes after the wait
        std::vector<Text> contents;   // what the box showed after each keystroke, during the wait
        Text expected;
    };
    const Row rows[] = {
        {"typed at the end lands after what is left", "zzz", "", {"zzzd", "zzzdo", "zzzdog"}, "dog"},
        {"a box left alone takes the typing as it is", "ca", "ca", {"cat"}, "cat"},
        {"a backspace takes off the last character left", "cat", "dog", {"ca"}, "do"},
        {"typed at the start goes to the start", "at", "og", {"cat"}, "cog"},
        {"two-byte characters stay whole", "你好", "中", {"你好吗"}, "中吗"},
        {"all replaced at once replaces what is left", "abc", "xyz", {"q"}, "q"},
    };
    const ComponentRef box = c("编辑框1");
    for (const Row& row : rows) {
        h.rt.writeProperty(box, Role::Caption, row.before);
        boxAfterWait = row.written;
        h.waiter.during = [&](int) {
            for (const Text& content : row.contents) h.rt.userSetContent(box, content);
        };
        runWait();
        EXPECT_EQ(h.rt.readText(box, Role::Caption), row.expected) << row.name;
    }
}

TEST_F(InputDuringWait, AnAnswerLeftOutIsShownAgainAsTheModelHasIt) {
    // A check box the widget ticked at the click: the model never takes the
    // click, so the view is told its state again.
    const ComponentRef tick = c("选择框1");
    h.waiter.during = [&](int) {
        act("tap");
        act("tick");
    };
    runWait();
    EXPECT_EQ(h.rt.readInt(tick, Role::Checked), 0);
    EXPECT_EQ(h.view.lastChanged, tick);
    EXPECT_EQ(h.view.lastRole, Role::Checked);
    EXPECT_EQ(log.back(), "spot:透明标签页2_1@1,2");
}

// The queue holds each input as what it is and where (the fixture is also named Input).
TEST_F(InputDuringWait, QueuedInputSaysWhatItIsAndWhere) {
    const ComponentRef tick = c("选择框1"), box = c("编辑框1"), window = h.rt.windowRef(w);
    std::vector<ui::Input> seen;
    h.waiter.during = [&](int) {
        h.click(tick);
        h.type(box, "hi");
        h.pressAt(c("透明标签页2_1"), 1, 2);
        h.key(window, 34);
        h.close(w);
        seen.assign(h.rt.pendingInput().pending().begin(), h.rt.pendingInput().pending().end());
    };
    h.click(h.find(waitWindow, "按钮_等"));
    EXPECT_EQ(seen, (std::vector<ui::Input>{ui::Input::click(tick), ui::Input::setContent(box, "h", ""),
                                            ui::Input::setContent(box, "hi", "h"), ui::Input::pressAt(w, 151, 142),
                                            ui::Input::key(window, 34), ui::Input::close(w)}));
    EXPECT_TRUE(h.rt.pendingInput().empty());
    EXPECT_FALSE(h.rt.isOpen(w));  // the close box went ahead of the answers
}

TEST_F(InputDuringWait, InputForAWindowClosedMeanwhileIsDropped) {
    h.waiter.during = [this](int) {
        h.click(c("选择框1"));
        h.type(c("编辑框1"), "x");
        h.rt.destroyWindow(w);  // as if the handler closed the window after its wait
    };
    h.click(h.find(waitWindow, "按钮_等"));
    EXPECT_EQ(log, (std::vector<Text>{"wait start", "wait end"}));
    EXPECT_FALSE(h.rt.isOpen(w));
    EXPECT_TRUE(h.rt.isOpen(waitWindow));
}

// Page keys typed while the focus is somewhere: the window turns pages
// with them unless a multi-line edit box of its own has the keyboard focus
// (a one-line box has no use for them).
struct PageWindow {
    Headless& h;
    ComponentRef window, box, tick, elsewhere, multi;
};

struct FocusCase {
    const char* name;
    std::function<void(const PageWindow&)> focus;
    bool windowGetsKeys;
    friend void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }
};

class KeysAndFocus : public testing::TestWithParam<FocusCase> {
protected:
    Headless h;
    std::vector<Text> log;

    Handler logger(const Text& what) {
        return [this, what](const Event& e) { log.push_back(what + "#" + std::to_string(e.key)); };
    }
    PageWindow open() {
        DesignNode other(Kind::Window, "另一个窗口", 0, 0, 200, 100);
        other.add(DesignNode(Kind::EditBox, "编辑框别处", 10, 10, 60, 20));
        WindowId o = h.rt.openWindow(other, false);
        DesignNode d(Kind::Window, "翻页窗口", 0, 0, 800, 600);
        d.on(EventKind::KeyPressed, logger("window"));
        d.add(DesignNode(Kind::EditBox, "编辑框16_3", 10, 10, 60, 20).on(EventKind::KeyPressed, logger("box")));
        d.add(DesignNode(Kind::CheckBox, "选择框打钩16_1", 80, 10, 15, 16));
        DesignNode multi(Kind::EditBox, "编辑框多行", 10, 40, 200, 80);
        multi.props.multiLine = true;
        d.add(multi.on(EventKind::KeyPressed, logger("multi")));
        WindowId w = h.rt.openWindow(d, false);
        return {h, h.rt.windowRef(w), h.find(w, "编辑框16_3"), h.find(w, "选择框打钩16_1"), h.find(o, "编辑框别处"),
                h.find(w, "编辑框多行")};
    }
};

TEST_P(KeysAndFocus, PageKeysReachTheWindowUnlessAMultiLineBoxHasTheFocus) {
    const PageWindow page = open();
    h.type(page.box, "nur");
    GetParam().focus(page);
    // As the view reports a key: to the box that has the focus, and then to
    // the window, which the box lets the page keys go on to.
    std::vector<Text> want;
    for (const auto& [ref, name] : {std::pair{page.box, "box"}, std::pair{page.multi, "multi"}})
        if (h.rt.focused() == ref) {
            h.key(ref, 33);
            if (h.rt.isShown(ref) && h.rt.readInt(ref, Role::Disabled) == 0) want.push_back(Text(name) + "#33");
        }
    h.key(page.window, 33);
    h.key(page.window, 34);
    if (GetParam().windowGetsKeys) want.insert(want.end(), {"window#33", "window#34"});
    EXPECT_EQ(log, want);
    EXPECT_EQ(h.rt.readText(page.box, Role::Caption), Text("nur"));
}

INSTANTIATE_TEST_SUITE_P(
    Input, KeysAndFocus,
    testing::Values(
        FocusCase{"nothing_focused", [](const PageWindow&) {}, true},
        FocusCase{"box_focused_by_the_child", [](const PageWindow& p) { p.h.focus(p.box); }, true},
        FocusCase{"box_focused_by_the_program", [](const PageWindow& p) { p.h.rt.setFocus(p.box); }, true},
        FocusCase{"multi_line_box_focused_by_the_child", [](const PageWindow& p) { p.h.focus(p.multi); }, false},
        FocusCase{"multi_line_box_focused_by_the_program", [](const PageWindow& p) { p.h.rt.setFocus(p.multi); },
                  false},
        FocusCase{"focus_moved_on_to_a_check_box",
                  [](const PageWindow& p) {
                      p.h.focus(p.multi);
                      p.h.focus(p.tick);
                  },
                  true},
        FocusCase{"focus_left_the_box_for_the_window",
                  [](const PageWindow& p) {
                      p.h.focus(p.multi);
                      p.h.focus(p.window);
                  },
                  true},
        FocusCase{"focused_box_hidden",
                  [](const PageWindow& p) {
                      p.h.focus(p.multi);
                      p.h.rt.writeProperty(p.multi, Role::Visible, 0);
                  },
                  true},
        FocusCase{"focused_box_disabled",
                  [](const PageWindow& p) {
                      p.h.focus(p.multi);
                      p.h.rt.writeProperty(p.multi, Role::Disabled, 1);
                  },
                  true},
        FocusCase{"box_of_another_window_focused", [](const PageWindow& p) { p.h.focus(p.elsewhere); }, true}),
    [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(Input, FocusReportedByTheChildIsTheRuntimesFocus) {
    h.focus(c("编辑框1"));
    EXPECT_EQ(h.rt.focused(), c("编辑框1"));
    h.focus(ComponentRef{w, 9999});  // no such component
    EXPECT_FALSE(h.rt.focused().isSet());
    h.focus(c("编辑框1"));
    h.rt.destroyWindow(w);
    EXPECT_FALSE(h.rt.focused().isSet());
}


// A page picture with an answer box and a tick box, a covering overlay in
// front of them (disabled, 20 x 20 as designed), and behind it too a box the
// overlay holds only in part; one box lies in front of the overlay.
class Covering : public testing::Test {
protected:
    Headless h;
    std::vector<Text> log;
    WindowId w = h.rt.openWindow(design());

    Handler logger(const char* what) {
        return [this, what](const Event&) { log.push_back(what); };
    }
    DesignNode box(const char* name, int left, int top) {
        return DesignNode(Kind::EditBox, name, left, top, 60, 20)
            .on(EventKind::ContentChanged, logger(name))
            .on(EventKind::KeyPressed, logger(name));
    }
    DesignNode design() {
        DesignNode win(Kind::Window, "覆盖窗口", 0, 0, 800, 600);
        DesignNode page(Kind::PictureBox, "图片框底图6", 0, 0, 400, 300);
        page.add(box("编辑框6_1", 50, 50));
        page.add(DesignNode(Kind::CheckBox, "选择框打钩6_1", 50, 100, 15, 16).on(EventKind::Clicked, logger("tick")));
        page.add(box("编辑框6_2", 390, 50));  // reaches past the overlay's right edge
        page.add(DesignNode(Kind::TransparentLabel, "透明标签练一练是否错误6_1", 0, 0, 20, 20).disabled().covering());
        page.add(box("编辑框6_3", 50, 200));
        win.add(std::move(page));
        return win;
    }
    ComponentRef c(const Text& name) const { return h.find(w, name); }
    void cover() {
        const ComponentRef overlay = c("透明标签练一练是否错误6_1");
        h.rt.writeProperty(overlay, Role::Disabled, 0);
        h.rt.writeProperty(overlay, Role::Width, 400);
        h.rt.writeProperty(overlay, Role::Height, 300);
    }
    void tryEverything() {
        for (const char* name : {"编辑框6_1", "编辑框6_2", "编辑框6_3"}) {
            h.type(c(name), "x");
            h.key(c(name), 13);
        }
        h.click(c("选择框打钩6_1"));
    }
};

TEST_F(Covering, WhileEnabledTheBoxesItHoldsTakeNoInput) {
    cover();
    tryEverything();
    // Only the box the overlay holds in part and the one in front of it took anything.
    EXPECT_EQ(log, (std::vector<Text>{"编辑框6_2", "编辑框6_2", "编辑框6_3", "编辑框6_3"}));
    EXPECT_EQ(h.rt.readText(c("编辑框6_1"), Role::Caption), "");
    EXPECT_EQ(h.rt.readInt(c("选择框打钩6_1"), Role::Checked), 0);

    // Disabled again, or hidden, it covers nothing.
    const ComponentRef overlay = c("透明标签练一练是否错误6_1");
    for (Role off : {Role::Disabled, Role::Visible}) {
        h.rt.writeProperty(overlay, Role::Disabled, off == Role::Disabled);
        h.rt.writeProperty(overlay, Role::Visible, off != Role::Visible);
        log.clear();
        h.type(c("编辑框6_1"), "y");
        h.click(c("选择框打钩6_1"));
        EXPECT_EQ(log, (std::vector<Text>{"编辑框6_1", "tick"})) << (off == Role::Disabled ? "disabled" : "hidden");
    }
}

TEST_F(Covering, ABoxWithTheFocusLosesItToTheWindowWhenCovered) {
    h.focus(c("编辑框6_1"));
    h.rt.writeProperty(c("透明标签练一练是否错误6_1"), Role::Disabled, 0);
    EXPECT_EQ(h.rt.focused(), c("编辑框6_1"));  // 20 x 20 in the corner: not over the box yet
    cover();
    EXPECT_FALSE(h.rt.focused().isSet());
    EXPECT_EQ(h.view.calls.back(), "focus " + std::to_string(w) + ":0");

    // A box it does not hold keeps the focus.
    h.focus(c("编辑框6_3"));
    cover();
    EXPECT_EQ(h.rt.focused(), c("编辑框6_3"));
}

}  // namespace
}  // namespace ui
