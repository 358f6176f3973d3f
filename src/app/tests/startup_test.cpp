// Start-up and exit through the headless run time.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "ui/headless.h"

namespace {

using ui::Role;

struct StartUp : ::testing::Test {
    ui::Headless h;
    app::Program program{h.rt};
    ui::WindowId window() { return h.rt.windowId(reading::kDesignName); }
    ui::ComponentRef named(const char* name) { return h.find(window(), name); }
};

TEST_F(StartUp, GlobalStateStartsEmptyAndTheReadingWindowShowsPageZero) {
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
    auto at = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s) - calls.begin(); };
    EXPECT_LT(at("loading"), at("opened " + std::to_string(window())));
    EXPECT_LT(at("opened " + std::to_string(window())), at("loadingHidden"));
}

TEST_F(StartUp, ExitWhileAClipPlaysClosesAtOnceAndReleasesTheLists) {
    program.start();
    h.rt.playClip(ui::toByteSet(program.state().reading.pageItems[1].clip));

    h.click(named("超级按钮_退出"));

    EXPECT_TRUE(program.finished());
    EXPECT_NE(std::find(h.view.calls.begin(), h.view.calls.end(), "allClosed"), h.view.calls.end());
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
    EXPECT_EQ(program.state().reading.fullScreenPressCount, 2);
    EXPECT_EQ(h.rt.readInt(named("高级选择夹1"), Role::Width), 800);
    EXPECT_EQ(std::count(h.view.calls.begin(), h.view.calls.end(), "allClosed"), 0);
}

}  // namespace
