// Find mode: the question popup's look and place, right and wrong presses.
#include "quiz/tests/quizfixture.h"

namespace quiztest {
namespace {

struct PopupCase {
    const char* name;
    int fullScreen;
    const char* translation;
    int width, left;
};
void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }

class FindPopup : public QuizFixture, public ::testing::WithParamInterface<PopupCase> {};

// Only one item keeps its text, so it is the question.
TEST_P(FindPopup, WidthFromTheByteLengthCentredOverThePage) {
    const PopupCase& p = GetParam();
    openBuild(p.fullScreen);
    goTo(0);
    for (int k = 1; k <= g.pageItems.count(); ++k) g.pageItems[k].translation = k == 2 ? p.translation : "$";
    clickTool("超级按钮_找一找");
    ASSERT_TRUE(qs.questionPending);
    EXPECT_EQ(text("标签_显示翻译", Role::Caption), p.translation);
    EXPECT_TRUE(visible("标签_显示翻译"));
    EXPECT_EQ(num("标签_显示翻译", Role::Width), p.width);
    EXPECT_EQ(num("标签_显示翻译", Role::Left), p.left);
    EXPECT_EQ(num("标签_显示翻译", Role::Top), 40);
    EXPECT_EQ(num("标签_显示翻译", Role::Height), 35);
    EXPECT_EQ(num("标签_显示翻译", Role::FontSize), 22);
    EXPECT_EQ(num("标签_显示翻译", Role::Alignment), static_cast<int>(ui::Alignment::Centre));
    // Nothing is heard but the introduction: find mode asks by text.
    EXPECT_EQ(playsFrom(0), std::vector<std::string>{"findIntro"});
}

INSTANTIATE_TEST_SUITE_P(
    Builds, FindPopup,
    ::testing::Values(PopupCase{"sixteenBytesSmall", 0, "我们的学校很大呀", 240, 280},
                      PopupCase{"sixteenBytesFullScreen", 1, "我们的学校很大呀", 240, 392},
                      PopupCase{"asciiFifteenPerByte", 0, "abc", 45, 377},
                      // 60 bytes: 900 wide on an 800 page, cut off at both sides.
                      PopupCase{"widerThanThePageGoesNegative", 0,
                                "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 900, -50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuizFixture, FindWrongPressKeepsTheTranslationRightPressReplacesItAfter3000ms) {
    openBuild(0);
    goTo(0);
    clickTool("超级按钮_找一找");
    const Text question = asked();
    const auto [x, y] = awayFromHotSpots(0);
    // The child drags the popup aside; a wrong press rewrites only its caption.
    h.rt.writeProperty(c("标签_显示翻译"), Role::Left, 5);
    std::size_t before = playCount();
    pressPage(0, x, y);
    std::vector<std::string> after = playsFrom(before);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(isTryAgain(after[0]));
    EXPECT_EQ(h.waiter.waits.back(), 4000);
    EXPECT_EQ(text("标签_显示翻译", Role::Caption), question);
    EXPECT_EQ(num("标签_显示翻译", Role::Left), 5);

    Text captionDuringPraise;
    h.waiter.during = [&](int) { captionDuringPraise = text("标签_显示翻译", Role::Caption); };
    before = playCount();
    pressSpot(0, askedSpot());
    h.waiter.during = nullptr;
    after = playsFrom(before);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(isPraise(after[0]));
    EXPECT_EQ(h.waiter.waits.back(), 3000);
    EXPECT_EQ(captionDuringPraise, question);
    EXPECT_NE(text("标签_显示翻译", Role::Caption), question);
    EXPECT_EQ(text("标签_显示翻译", Role::Caption), asked());
    EXPECT_EQ(qs.quiz.quizTranslations.count(), 8);
    EXPECT_EQ(qs.quiz.quizClips.count(), 0);  // find mode never copies the Clips
}

TEST_F(QuizFixture, FindEndsWithTheLastQuestionShownAndNoDollarLeftInThePopup) {
    openBuild(0);
    goTo(0);
    // The last question drawn may be a "$" item: it is dropped, never shown.
    for (int k = 1; k <= g.pageItems.count(); ++k)
        if (k != 5) g.pageItems[k].translation = "$";
    clickTool("超级按钮_找一找");
    const Text question = asked();
    ASSERT_EQ(question, g.pageItems[5].translation);
    pressSpot(0, 5);
    EXPECT_FALSE(qs.quizRunning);
    EXPECT_EQ(playsFrom(playCount() - 1).back(), "done");
    EXPECT_EQ(text("标签_显示翻译", Role::Caption), question);
    EXPECT_TRUE(visible("标签_显示翻译"));
}

TEST_F(QuizFixture, APageOfOnlyDollarItemsEndsRightAfterTheIntroduction) {
    openBuild(0);
    goTo(0);
    for (int k = 1; k <= g.pageItems.count(); ++k) g.pageItems[k].translation = "$";
    clickTool("超级按钮_找一找");
    EXPECT_EQ(playsFrom(0), (std::vector<std::string>{"findIntro", "done"}));
    EXPECT_FALSE(visible("标签_显示翻译"));
    EXPECT_FALSE(overlaysEnabled());
    clickTool("超级按钮_练一练");
    EXPECT_EQ(playsFrom(2), (std::vector<std::string>{"practiceIntro", "done"}));
}

}  // namespace
}  // namespace quiztest
