// Sound, message boxes, random numbers, screen and loading indicator as the
// Runtime passes them to its services.
#include <gtest/gtest.h>

#include <set>

#include "ui/headless.h"

namespace ui {
namespace {

TEST(Sound, PlaysAndStopsAreLoggedWithTheClockTime) {
    Headless h;
    ByteSet clip{1, 2, 3};
    h.clock.now = 40;
    h.rt.stopSound();
    h.rt.playClip(clip);
    h.rt.wait(3000);
    h.rt.playClip(ByteSet{9});
    ASSERT_EQ(h.sound.log.size(), 3u);
    EXPECT_TRUE(h.sound.log[0].stop);
    EXPECT_EQ(h.sound.log[1].clip, clip);
    EXPECT_EQ(h.sound.log[1].hash, clipHash(clip));
    EXPECT_EQ(h.sound.log[1].atMs, 40);
    EXPECT_EQ(h.sound.log[2].atMs, 3040);
    EXPECT_EQ(h.sound.playCount(), 2);
    EXPECT_EQ(h.sound.stopCount(), 1);
    EXPECT_EQ(h.sound.lastPlayed(), ByteSet{9});
    EXPECT_NE(clipHash(clip), clipHash(ByteSet{9}));
}

TEST(Messages, MessageBoxHasTheInformationTitle) {
    Headless h;
    h.rt.messageBox("已经最后一页了！");
    ASSERT_EQ(h.messages.log.size(), 1u);
    EXPECT_EQ(h.messages.log[0].title, "\xD0\xC5\xCF\xA2\xA3\xBA");  // 信息： in GBK
    EXPECT_EQ(h.messages.log[0].text, "已经最后一页了！");
    EXPECT_FALSE(h.messages.log[0].yesNo);
}

TEST(Messages, QuestionsFollowTheScriptThenAnswerNo) {
    Headless h;
    h.messages.script({true});
    EXPECT_TRUE(h.rt.askYesNo("答案填写不正确！是否提示正确答案？", "答案不正确！"));
    EXPECT_FALSE(h.rt.askYesNo("again?", "t"));
    ASSERT_EQ(h.messages.log.size(), 2u);
    EXPECT_TRUE(h.messages.log[0].yesNo);
    EXPECT_EQ(h.messages.log[0].title, "答案不正确！");
    EXPECT_TRUE(h.messages.log[0].answer);
    EXPECT_FALSE(h.messages.log[1].answer);
}

TEST(Services, WithoutSoundWaitsOrMessagesNothingFails) {
    FakeClock clock;
    clock.now = 1234;
    FakeScreen screen(800, 600);
    Runtime rt{Services{clock, screen}};
    rt.playClip(ByteSet{1});
    rt.stopSound();
    rt.wait(10);
    rt.messageBox("x");
    EXPECT_FALSE(rt.askYesNo("x", "y"));
    EXPECT_EQ(rt.screenWidth(), 800);
    EXPECT_EQ(rt.screenHeight(), 600);
    EXPECT_EQ(rt.nowMs(), 1234);
    rt.seedRandom();
    int n = rt.randomInt(1, 6);
    EXPECT_TRUE(n >= 1 && n <= 6);
}

TEST(Screen, SizeComesFromTheScreen) {
    Headless h;
    h.screen.widthPx = 1280;
    h.screen.heightPx = 1024;
    EXPECT_EQ(h.rt.screenWidth(), 1280);
    EXPECT_EQ(h.rt.screenHeight(), 1024);
}

TEST(Loading, ShownAndHiddenAreToldToTheView) {
    Headless h;
    h.rt.showLoading({});
    h.rt.hideLoading();
    EXPECT_EQ(h.view.calls, (std::vector<std::string>{"loading", "loadingHidden"}));
}

struct RangeCase {
    const char* name;
    int low, high;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class RandomInt : public testing::TestWithParam<RangeCase> {};

TEST_P(RandomInt, StaysInTheClosedRangeAndReachesBothEnds) {
    Headless h;
    h.rt.seedRandom();
    auto [low, high] = std::pair{GetParam().low, GetParam().high};
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int n = h.rt.randomInt(low, high);
        ASSERT_GE(n, low);
        ASSERT_LE(n, high);
        seen.insert(n);
    }
    EXPECT_TRUE(seen.count(low));
    EXPECT_TRUE(seen.count(high));
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomInt,
                         testing::Values(RangeCase{"OneToThree", 1, 3}, RangeCase{"TwoValues", 0, 1},
                                         RangeCase{"Negative", -5, -2}, RangeCase{"OneToHundred", 1, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Random, EmptyOrSingleRangeGivesLow) {
    Headless h;
    h.rt.seedRandom();
    EXPECT_EQ(h.rt.randomInt(7, 7), 7);
    EXPECT_EQ(h.rt.randomInt(9, 3), 9);
}

TEST(Random, TwoReseedsInOneClockTickCanDiffer) {
    Headless h;
    h.clock.now = 123456;  // the clock does not move between the reseeds
    bool differed = false;
    for (int pair = 0; pair < 20 && !differed; ++pair) {
        h.rt.seedRandom();
        int first = h.rt.randomInt(1, 100);
        h.rt.seedRandom();
        differed = h.rt.randomInt(1, 100) != first;
    }
    EXPECT_TRUE(differed);
}

TEST(Random, SameClockAndOffsetGiveTheSameSequence) {
    Headless a, b;
    a.clock.now = b.clock.now = 99;
    a.rt.seedRandom();
    b.rt.seedRandom();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.rt.randomInt(1, 1000), b.rt.randomInt(1, 1000));
}

}  // namespace
}  // namespace ui
