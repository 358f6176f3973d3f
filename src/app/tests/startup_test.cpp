// Start-up and exit through the headless run time.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "ui/headless.h"

namespace {

using ui::Role;

// No sound service is passed, so the learning aids are not registered here. Each test gets a new
// run time and program, and calls start itself so that it can look at the state before.
struct StartUp : ::testing::Test {
    ui::Headless h;
    app::Program program{h.rt};
    ui::WindowId window() { return h.rt.windowId(reading::kDesignName); }
    ui::ComponentRef named(const char* name) { return h.find(window(), name); }
};

TEST_F(StartUp, GlobalStateStartsEmptyAndTheReadingWindowShowsPageZero) {
    // A reference, so the checks after start see the changed state and not a copy of the empty
    // one.
    const reading::ReadingState& g = program.state().reading;
    EXPECT_TRUE(g.pageItems.empty());
    EXPECT_TRUE(program.state().drill.errorList.empty());
    EXPECT_FALSE(g.fullScreenSwitch);

    program.start();

    ASSERT_TRUE(h.rt.isOpen(window()));
    EXPECT_EQ(h.rt.readInt(h.rt.windowRef(window()), Role::Width), 800);
    EXPECT_EQ(h.rt.readInt(h.rt.windowRef(window()), Role::Height), 600);
    EXPECT_EQ(h.rt.readInt(named("高级选择夹1"), Role::CurrentPage), 0);
    EXPECT_FALSE(h.rt.readInt(named("标签_显示翻译"), Role::Visible));
    EXPECT_FALSE(g.fullScreenSwitch);
    EXPECT_EQ(g.pageItems.count(), 9);
    // The loading indicator came up before the window and went away at the
    // end of its creation.
    const auto& calls = h.view.calls;
    // Gives the position of the first matching entry in the view's call list; a smaller position
    // means an earlier call.
    auto at = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s) - calls.begin(); };
    EXPECT_LT(at("loading"), at("opened " + std::to_string(window())));
    EXPECT_LT(at("opened " + std::to_string(window())), at("loadingHidden"));
}

TEST_F(StartUp, ExitWhileAClipPlaysClosesAtOnceAndReleasesTheLists) {
    program.start();
    // The clip is started directly and nothing ends it before the exit button is clicked.
    h.rt.playClip(ui::toByteSet(program.state().reading.pageItems[1].clip));

    h.click(named("超级按钮_退出"));

    EXPECT_TRUE(program.finished());
    EXPECT_NE(std::find(h.view.calls.begin(), h.view.calls.end(), "allClosed"), h.view.calls.end());
    // Called by hand because the lists are checked while the program still exists. The state
    // object itself survives the release, and the destructor's second call returns at once through
    // cleanedUp_.
    program.cleanUp();
    EXPECT_TRUE(program.state().reading.pageItems.empty());
}

TEST_F(StartUp, TheCloseBoxEndsTheProgramToo) {
    program.start();
    h.close(window());
    EXPECT_TRUE(program.finished());
}

TEST_F(StartUp, TwoFullScreenTogglesReturnToTheSmallBuildWithoutEnding) {
    program.start();
    h.click(named("超级按钮_全屏"));
    EXPECT_FALSE(program.finished());
    EXPECT_TRUE(program.state().reading.fullScreenSwitch);
    h.click(named("超级按钮_全屏"));

    EXPECT_FALSE(program.finished());
    EXPECT_FALSE(program.state().reading.fullScreenSwitch);
    // The switch is back at 0 after two presses, but the press count keeps rising, which shows
    // that both clicks were handled.
    EXPECT_EQ(program.state().reading.fullScreenPressCount, 2);
    EXPECT_EQ(h.rt.readInt(named("高级选择夹1"), Role::Width), 800);
    // The exit test finds "allClosed" once the program has finished; its absence here shows that
    // changing builds did not count as closing the last window.
    EXPECT_EQ(std::count(h.view.calls.begin(), h.view.calls.end(), "allClosed"), 0);
}

struct ScreenCase {
    const char* name;
    int width, height;
    bool fullScreen;
};

// Not built on StartUp, because the screen size has to differ per case and be in place before
// start reads it.
class StartUpOnScreen : public ::testing::TestWithParam<ScreenCase> {};

// A screen the 800 x 600 window does not fit starts with the full-screen
// build, scaled to the screen, its tool bar's buttons all on it.
TEST_P(StartUpOnScreen, SmallScreensStartInTheFullScreenBuild) {
    const ScreenCase& c = GetParam();
    ui::Headless h;
    h.screen.widthPx = c.width;
    h.screen.heightPx = c.height;
    app::Program program{h.rt};
    program.start();
    const ui::WindowId w = h.rt.windowId(reading::kDesignName);
    const reading::ReadingState& g = program.state().reading;
    EXPECT_EQ(g.fullScreenSwitch, c.fullScreen ? 1 : 0);
    // Comparing the two truth values checks both directions: maximised on a small screen, and not
    // maximised on one that fits.
    EXPECT_EQ(h.rt.readInt(h.rt.windowRef(w), Role::WindowState) == static_cast<int>(ui::WindowState::Maximised),
              c.fullScreen);
    const ui::ComponentRef bar = h.find(w, "分组框翻页");
    const int barWidth = h.rt.readInt(bar, Role::Width);
    // The full-screen build takes the screen's size, so 640 x 480 expects 640 and 480, while 1024
    // x 768 still expects 800 and 600.
    const int buildWidth = c.fullScreen ? c.width : 800, buildHeight = c.fullScreen ? c.height : 600;
    EXPECT_EQ(h.rt.readInt(h.find(w, "高级选择夹1"), Role::Width), buildWidth);
    // Every button of the bar lies inside it and on the screen, clear of the
    // version label.
    const ui::ComponentRef version = h.find(w, "标签_版本");
    for (const char* name : {"超级按钮_全屏", "超级按钮_上一页", "超级按钮_下一页", "超级按钮_练一练", "超级按钮_背单词",
                             "超级按钮_退出"}) {
        const ui::ComponentRef b = h.find(w, name);
        // The button's position counts from the bar's corner, so its right edge can be held
        // against the bar's width directly.
        const int right = h.rt.readInt(b, Role::Left) + h.rt.readInt(b, Role::Width);
        EXPECT_LE(right, barWidth) << name;
        // Vertically the bar's own top is added, which turns the button's bottom edge into a
        // position in the window.
        EXPECT_LE(h.rt.readInt(bar, Role::Top) + h.rt.readInt(b, Role::Top) + h.rt.readInt(b, Role::Height), buildHeight)
            << name;
        EXPECT_LE(right, h.rt.readInt(version, Role::Left)) << name << " lies under the version label";
    }
    // Start has already counted one press for these screens, so the first real click leaves the
    // full-screen build instead of entering it.
    if (c.fullScreen) {
        EXPECT_EQ(h.rt.readText(h.find(w, "超级按钮_全屏"), Role::Caption), ui::Text("退出全屏"));
        // 退出全屏 goes to the 800 x 600 build, and back.
        h.click(h.find(w, "超级按钮_全屏"));
        EXPECT_EQ(program.state().reading.fullScreenSwitch, 0);
        h.click(h.find(w, "超级按钮_全屏"));
        EXPECT_EQ(program.state().reading.fullScreenSwitch, 1);
    }
}

// The narrow case is short only in width (720 < 800) and the short one only in height (576 < 600),
// so each half of the condition in start is tried alone. 800 x 600 is the boundary: the comparison
// is strict, so an exact fit keeps the small build.
INSTANTIATE_TEST_SUITE_P(Screens, StartUpOnScreen,
                         ::testing::Values(ScreenCase{"vga_640x480", 640, 480, true},
                                           ScreenCase{"narrow_720x900", 720, 900, true},
                                           ScreenCase{"short_1024x576", 1024, 576, true},
                                           ScreenCase{"svga_800x600", 800, 600, false},
                                           ScreenCase{"xga_1024x768", 1024, 768, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
