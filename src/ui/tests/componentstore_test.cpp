// The property store alone, without events or a view: what a write stores
// and which event it says it raises, and how closed windows are kept until
// they are released.
#include <gtest/gtest.h>

#include "ui/componentstore.h"

namespace ui {
namespace {

// Runs a ComponentStore against one small window design and checks what it answers. Each test
// starts with a fresh store in which that design is already built and open, and reaches its
// components by design name. One table drives single writes; the other tests cover writing part of
// a font, refs that name nothing, window ids, and the path from open through closed to released.
// The design's starting values decide the expected results: the captions "cat" make a write of
// "cat" no change, and two combo items and two tab pages make index 2 out of range.
DesignNode storeWindow(const char* name = "存储窗口") {
    DesignNode w(Kind::Window, name, 0, 0, 800, 600);
    w.add(DesignNode(Kind::EditBox, "编辑框1", 10, 10, 100, 20).caption("cat"));
    w.add(DesignNode(Kind::Label, "标签1", 10, 40, 100, 20).caption("cat"));
    DesignNode combo(Kind::ComboBox, "组合框1", 10, 70, 100, 20);
    combo.props.items = {{"Unit 1", 1}, {"Unit 2", 2}};
    w.add(combo);
    DesignNode tab(Kind::TabControl, "高级选择夹1", 0, 100, 400, 300);
    // "2" and "4" are page names; CurrentPage counts from 0, so writing 1 selects the page named
    // "4".
    for (const char* page : {"2", "4"}) tab.add(DesignNode(Kind::TabPage, page, 0, 0, 0, 0));
    w.add(tab);
    return w;
}

class Store : public testing::Test {
protected:
    ComponentStore store{TypeChecks::Strict};
    // Must stay declared after store, because members are initialised in declaration order and
    // open() uses store.
    WindowId w = open();

    WindowId open() {
        const WindowId id = store.windowId("存储窗口");
        store.build(id, storeWindow(), true);
        return id;
    }
    ComponentRef c(const Text& name) const { return store.byName(w, name); }
};

// The stored flag and readBack are checked separately because a stored write can still read back
// differently: combo selection 2 is stored but reads -1, while tab page 2 is refused and the old 0
// remains.
struct WriteRow {
    const char* name;
    const char* component;
    Role role;
    Value written;
    bool stored;
    std::optional<EventKind> raises;
    Value readBack;
};

void PrintTo(const WriteRow& r, std::ostream* os) { *os << r.name; }

// Store already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Writes : public Store, public testing::WithParamInterface<WriteRow> {};

TEST_P(Writes, StoreTheRolesValueAndSayWhatTheyRaise) {
    const WriteRow& row = GetParam();
    const ComponentStore::Written written = store.write(c(row.component), row.role, row.written);
    EXPECT_EQ(written.stored, row.stored);
    EXPECT_EQ(written.raises, row.raises);
    EXPECT_EQ(store.read(c(row.component), row.role), row.readBack);
}

// The colour row holds red in the low byte: 0x00E080 splits into 0x80 = 128, 0xE0 = 224 and 0x00 =
// 0. Row names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, Writes,
    testing::Values(
        WriteRow{"edit_box_caption_changed", "编辑框1", Role::Caption, "dog", true, EventKind::ContentChanged, "dog"},
        WriteRow{"edit_box_caption_unchanged", "编辑框1", Role::Caption, "cat", true, std::nullopt, "cat"},
        WriteRow{"label_caption_raises_nothing", "标签1", Role::Caption, "dog", true, std::nullopt, "dog"},
        WriteRow{"tab_page_changed", "高级选择夹1", Role::CurrentPage, 1, true, EventKind::PageChanged, 1},
        WriteRow{"tab_page_unchanged", "高级选择夹1", Role::CurrentPage, 0, true, std::nullopt, 0},
        WriteRow{"tab_page_that_does_not_exist", "高级选择夹1", Role::CurrentPage, 2, false, std::nullopt, 0},
        WriteRow{"negative_tab_page", "高级选择夹1", Role::CurrentPage, -1, false, std::nullopt, 0},
        WriteRow{"combo_selection_of_an_item", "组合框1", Role::Selection, 1, true, std::nullopt, 1},
        WriteRow{"combo_selection_outside_the_items", "组合框1", Role::Selection, 2, true, std::nullopt, -1},
        WriteRow{"colour_as_a_bgr_word", "标签1", Role::BackColor, 0x00E080, true, std::nullopt,
                 Color{128, 224, 0}},
        WriteRow{"any_nonzero_flag_is_one", "标签1", Role::Visible, 7, true, std::nullopt, 1},
        WriteRow{"alignment_other_than_centre_is_left", "标签1", Role::Alignment, 5, true, std::nullopt,
                 Alignment::Left},
        WriteRow{"font_size_alone", "标签1", Role::FontSize, 22, true, std::nullopt, 22}),
    [](const testing::TestParamInfo<WriteRow>& info) { return std::string(info.param.name); });

TEST_F(Store, FontSizeKeepsTheFaceAndBoldness) {
    store.write(c("标签1"), Role::Font, Font{"黑体", 14, true});
    // The whole font has to be written first, so that there is a face and boldness for this write
    // to keep.
    store.write(c("标签1"), Role::FontSize, 22);
    EXPECT_EQ(store.read(c("标签1"), Role::Font), Value(Font{"黑体", 22, true}));
}

TEST_F(Store, WritesThroughARefNamingNothingStoreNothing) {
    // In turn: an unset ref, an open window with a component number beyond its few nodes, and a
    // window id this store has not given out.
    for (ComponentRef none : {ComponentRef{}, ComponentRef{w, 999}, ComponentRef{w + 3, 1}})
        EXPECT_FALSE(store.write(none, Role::Caption, "x").stored);
}

TEST_F(Store, WindowIdsAreStablePerDesignName) {
    EXPECT_EQ(store.windowId("存储窗口"), w);
    // No window is built under this name, so an id does not depend on one.
    const WindowId other = store.windowId("另一个");
    EXPECT_NE(other, w);
    EXPECT_EQ(store.windowId("另一个"), other);
}

TEST_F(Store, AClosedWindowIsKeptUntilReleased) {
    // Taken while the window is open, since its component number indexes comps again after the
    // close.
    const ComponentRef box = c("编辑框1");
    ASSERT_TRUE(store.close(w));
    EXPECT_FALSE(store.close(w));  // no longer open
    EXPECT_EQ(store.window(w), nullptr);
    EXPECT_FALSE(store.exists(box));  // reads and writes see no component
    ASSERT_NE(store.windowOrClosed(w), nullptr);
    EXPECT_EQ(store.windowOrClosed(w)->comps[box.component].props.caption, "cat");  // its Closed handler still has it

    // Built again before the release: the open one is found first.
    store.build(w, storeWindow(), true);
    EXPECT_EQ(store.windowOrClosed(w), store.window(w));
    // Two windows now share the id w; the release drops the closed one and leaves the open one.
    store.releaseClosed();
    EXPECT_NE(store.window(w), nullptr);
    store.close(w);
    store.releaseClosed();
    EXPECT_EQ(store.windowOrClosed(w), nullptr);
}

TEST_F(Store, OpenWindowsKeepTheirOpeningOrder) {
    const WindowId second = store.windowId("第二");
    store.build(second, storeWindow("第二"), false);
    ASSERT_EQ(store.openWindows().size(), 2u);
    EXPECT_EQ(store.openWindows()[0]->id, w);
    EXPECT_EQ(store.openWindows()[1]->id, second);
    EXPECT_FALSE(store.openWindows()[1]->dialog);
    // The window itself comes first in comps, ahead of its children.
    EXPECT_EQ(store.openWindows()[0]->comps[0].kind, Kind::Window);
}

}  // namespace
}  // namespace ui
