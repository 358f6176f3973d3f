// Where input can land, read from a store alone: the component in front at
// a point, what covering components hold, and which window takes input.
#include <gtest/gtest.h>

#include "ui/hittest.h"

namespace ui {
namespace {

// A page picture with two hot spots, a disabled overlay in front of them, a
// hidden label, a group box with a button, and a two-page tab control.
DesignNode hitWindow() {
    DesignNode w(Kind::Window, "命中窗口", 0, 0, 800, 600);
    // In window coordinates the picture spans 100 to 500 across and 100 to 400 down. The first
    // spot starts at 150,140 and the second at 220,150, so they overlap from 220 to 250 across and
    // 150 to 160 down.
    w.add(DesignNode(Kind::PictureBox, "图片框底图1", 100, 100, 400, 300)
              .add(DesignNode(Kind::TransparentLabel, "透明标签页2_1", 50, 40, 100, 20))
              .add(DesignNode(Kind::TransparentLabel, "透明标签页2_2", 120, 50, 100, 20)));
    // Added after the picture and with the same bounds, so it would take each point of the picture
    // if it were enabled.
    w.add(DesignNode(Kind::TransparentLabel, "透明标签练一练是否错误1", 100, 100, 400, 300).disabled());
    w.add(DesignNode(Kind::Label, "标签_显示翻译", 0, 0, 90, 90).hidden());
    w.add(DesignNode(Kind::GroupBox, "分组框1", 0, 500, 800, 60).add(DesignNode(Kind::Button, "按钮1", 10, 10, 50, 30)));
    // Both pages have a button at the same place, so the component found at one point tells which
    // page is current. The pages are designed 0 by 0 and take their size from the control.
    DesignNode tab(Kind::TabControl, "高级选择夹1", 600, 100, 200, 200);
    tab.add(DesignNode(Kind::TabPage, "页0", 0, 0, 0, 0).add(DesignNode(Kind::Button, "按钮0", 10, 10, 50, 50)));
    tab.add(DesignNode(Kind::TabPage, "页1", 0, 0, 0, 0).add(DesignNode(Kind::Button, "按钮页1", 10, 10, 50, 50)));
    w.add(tab);
    return w;
}

struct PointRow {
    // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
    // digits and underscores.
    const char* name;
    int x, y;
    const char* found;  // "" for nothing but the window
};

// GoogleTest finds this by the argument's type and prints the row's name in place of its raw
// bytes.
void PrintTo(const PointRow& r, std::ostream* os) { *os << r.name; }

class HitPoints : public testing::TestWithParam<PointRow> {
protected:
    // Declared before the hit tester, which is built on it and reads its current state in each
    // call.
    ComponentStore store{TypeChecks::Strict};
    HitTester hit{store};
    WindowId w = 0;

    void SetUp() override {
        w = store.windowId("命中窗口");
        // The last argument opens the window as a dialog.
        store.build(w, hitWindow(), true);
    }
};

TEST_P(HitPoints, FindTheFrontmostShownEnabledComponent) {
    const ComponentRef found = hit.hitTest(w, GetParam().x, GetParam().y);
    EXPECT_EQ(found, store.byName(w, GetParam().found));
}

// Points are in window coordinates. 160,145 is 10,5 inside the first spot, while 225,155 lies in
// both spots and goes to the one added later. The group box's button covers 10 to 60 across and
// 510 to 540 down, so 60,540 is just past both edges and falls to the box. 300,450 lies between
// the picture, which ends at 400, and the group box, which starts at 500.
INSTANTIATE_TEST_SUITE_P(
    Rows, HitPoints,
    testing::Values(PointRow{"hot_spot_through_the_disabled_overlay", 160, 145, "透明标签页2_1"},
                    PointRow{"later_sibling_in_front_where_they_overlap", 225, 155, "透明标签页2_2"},
                    PointRow{"picture_beside_the_hot_spots", 110, 110, "图片框底图1"},
                    PointRow{"hidden_label_lets_the_point_through", 10, 10, ""},
                    PointRow{"child_in_its_parents_coordinates", 15, 515, "按钮1"},
                    PointRow{"right_and_bottom_edges_are_outside", 60, 540, "分组框1"},
                    PointRow{"current_tab_pages_button", 615, 115, "按钮0"},
                    PointRow{"tab_page_itself_beside_its_button", 700, 250, "页0"},
                    PointRow{"outside_every_component", 300, 450, ""}),
    [](const testing::TestParamInfo<PointRow>& info) { return std::string(info.param.name); });

TEST_F(HitPoints, PlacesAddUpToTheWindowPosition) {
    // The picture's 100,100 plus the spot's own 50,40.
    EXPECT_EQ(hit.windowPosition(store.byName(w, "透明标签页2_1")), (std::pair<int, int>{150, 140}));
    // A position is worked out for a component that is not shown too: 600,100 for the control, 0,0
    // for the page and 10,10 for the button.
    EXPECT_EQ(hit.windowPosition(store.byName(w, "按钮页1")), (std::pair<int, int>{610, 110}));  // the page fills its control
    EXPECT_EQ(hit.place(store.byName(w, "页1")), (Rect{0, 0, 200, 200}));
    // An unset reference gives the origin and does not fail.
    EXPECT_EQ(hit.windowPosition(ComponentRef{}), (std::pair<int, int>{0, 0}));
}

TEST_F(HitPoints, OnlyTheCurrentTabPageIsShown) {
    EXPECT_TRUE(hit.isShown(store.byName(w, "按钮0")));
    EXPECT_FALSE(hit.isShown(store.byName(w, "按钮页1")));
    store.write(store.byName(w, "高级选择夹1"), Role::CurrentPage, 1);
    EXPECT_FALSE(hit.isShown(store.byName(w, "按钮0")));
    // The same point finds 按钮0 while page 0 is current.
    EXPECT_EQ(hit.hitTest(w, 615, 115), store.byName(w, "按钮页1"));
}

TEST_F(HitPoints, EnabledCoveringOverlayHoldsWhatLiesWhollyBehindIt) {
    const ComponentRef overlay = store.byName(w, "透明标签练一练是否错误1");
    const ComponentRef spot = store.byName(w, "透明标签页2_1");
    // Covering alone is not enough: the overlay must also be enabled and shown, and it is still
    // disabled here.
    store.write(overlay, Role::Covering, 1);
    EXPECT_FALSE(hit.isCovered(spot));  // disabled: covers nothing
    EXPECT_TRUE(hit.takesInput(spot));
    store.write(overlay, Role::Disabled, 0);
    // The overlay and the picture have the same bounds, so touching edges still count as held.
    EXPECT_TRUE(hit.isCovered(spot));  // through its parent, the picture it holds
    EXPECT_FALSE(hit.takesInput(spot));
    EXPECT_EQ(hit.hitTest(w, 160, 145), overlay);
    // The overlay now ends at 499 and the picture at 500. The spot, 150 to 250 across, still lies
    // behind the overlay, yet it is no longer covered: what counts is whether the overlay holds
    // the picture, its sibling, as a whole.
    store.write(overlay, Role::Width, 399);  // no longer holds the whole picture
    EXPECT_FALSE(hit.isCovered(spot));
}

TEST_F(HitPoints, DisabledOrHiddenParentsTakeTheirChildrenOutOfInput) {
    const ComponentRef button = store.byName(w, "按钮1");
    EXPECT_TRUE(hit.takesInput(button));
    // The button's own properties stay as they are; the answer changes through its parent.
    store.write(store.byName(w, "分组框1"), Role::Disabled, 1);
    EXPECT_FALSE(hit.takesInput(button));
    // Enabled again first, so that hiding is the only reason left for the refusal below.
    store.write(store.byName(w, "分组框1"), Role::Disabled, 0);
    store.write(store.byName(w, "分组框1"), Role::Visible, 0);
    EXPECT_FALSE(hit.takesInput(button));
    EXPECT_FALSE(hit.isShown(button));
}

// Windows opened in order; each row's window either takes input or not.
struct ModalRow {
    const char* name;
    std::vector<bool> dialogs;  // opened in this order
    // Runs parallel to dialogs: entry i is the answer for window i after all of them have been
    // opened, so both lists need the same length.
    std::vector<bool> takesInput;
    int active;  // index of the active window, -1 for none
};

void PrintTo(const ModalRow& r, std::ostream* os) { *os << r.name; }

class Modality : public testing::TestWithParam<ModalRow> {};

TEST_P(Modality, OnlyWindowsWithNoLaterDialogTakeInput) {
    ComponentStore store;
    HitTester hit{store};
    std::vector<WindowId> ids;
    for (std::size_t i = 0; i < GetParam().dialogs.size(); ++i) {
        // A different name for each window, since the store hands out ids by name.
        const Text name = "窗口" + std::to_string(i);
        ids.push_back(store.windowId(name));
        // All windows have the same bounds, so only the opening order and the dialog flag can make
        // a difference.
        store.build(ids.back(), DesignNode(Kind::Window, name, 0, 0, 800, 600), GetParam().dialogs[i]);
    }
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(hit.windowTakesInput(ids[i]), GetParam().takesInput[i]) << i;
    // With no window open the active window is 0, which is no window's id.
    EXPECT_EQ(hit.activeWindow(), GetParam().active < 0 ? 0 : ids[static_cast<std::size_t>(GetParam().active)]);
}

// The active window is the newest dialog, even with a modeless window opened after it (row four
// gives 0). Only when no dialog is open is it the newest modeless window (the last row gives 1).
// Modeless windows opened before a dialog are blocked by it, those opened after it are not.
INSTANTIATE_TEST_SUITE_P(
    Rows, Modality,
    testing::Values(ModalRow{"none_open", {}, {}, -1},
                    ModalRow{"one_dialog", {true}, {true}, 0},
                    ModalRow{"dialog_over_a_dialog", {true, true}, {false, true}, 1},
                    ModalRow{"modeless_window_over_a_dialog", {true, false}, {true, true}, 0},
                    ModalRow{"dialog_over_modeless_windows", {false, false, true}, {false, false, true}, 2},
                    ModalRow{"modeless_windows_only", {false, false}, {true, true}, 1}),
    [](const testing::TestParamInfo<ModalRow>& info) { return std::string(info.param.name); });

// The rows above run under the name Rows/Modality, so this plain test can use the suite name
// Modality beside them.
TEST(Modality, AClosedDialogGivesInputBack) {
    ComponentStore store;
    HitTester hit{store};
    const WindowId reading = store.windowId("阅读"), dialog = store.windowId("排序");
    store.build(reading, DesignNode(Kind::Window, "阅读", 0, 0, 800, 600), true);
    store.build(dialog, DesignNode(Kind::Window, "排序", 0, 0, 800, 600), true);
    EXPECT_FALSE(hit.windowTakesInput(reading));
    store.close(dialog);
    EXPECT_TRUE(hit.windowTakesInput(reading));
    // A closed window takes no input itself, although no dialog lies over it.
    EXPECT_FALSE(hit.windowTakesInput(dialog));
    EXPECT_EQ(hit.activeWindow(), reading);
}

}  // namespace
}  // namespace ui
