// Practice mode and what it shares with find mode: a whole quiz to its
// closing clip, the hit test's borders, wrong presses, shared translations,
// restarts, the count check, presses queued during waits and page turns
// during a quiz.
#include <algorithm>

#include "quiz/tests/quizfixture.h"

namespace quiztest {
namespace {

// --- A whole quiz ----------------------------------------------------------

struct WholeQuizCase {
    const char* name;
    // The page index, not the textbook page number: index 4 is textbook page 10.
    int page;
    int mode;        // 0 practice, 1 find
    int fullScreen;
    int questions;   // the page's items with text
};
void PrintTo(const WholeQuizCase& c, std::ostream* os) { *os << c.name; }

// Plays a page's quiz from the button to the closing clip, always pressing the right spot, so the
// run has to end after exactly as many presses as there are items with text.
class WholeQuiz : public QuizFixture, public ::testing::WithParamInterface<WholeQuizCase> {};

TEST_P(WholeQuiz, NRightPressesAndTheClosingClipFollowsTheLastPraiseAfter3000ms) {
    const WholeQuizCase& p = GetParam();
    openBuild(p.fullScreen);
    goTo(p.page);
    // Guards the table against the page data: a wrong count would otherwise look like a fault in
    // the quiz.
    ASSERT_EQ(nonEmptyItems(), p.questions);
    clickTool(p.mode == 0 ? "超级按钮_练一练" : "超级按钮_找一找");
    EXPECT_EQ(playsFrom(0).front(), p.mode == 0 ? "practiceIntro" : "findIntro");
    // At this point the introduction's wait is the only one, so drawing the first question added
    // none.
    ASSERT_EQ(h.waiter.waits, std::vector<int>{7000});

    int presses = 0;
    std::vector<Text> askedTexts;
    // The bound permits one press too many and no more. With 9 questions a quiz that fails to end
    // stops after 10 presses, and the count below reports it instead of the loop running forever.
    while (qs.quizRunning && presses <= p.questions) {
        ASSERT_TRUE(qs.questionPending);
        ASSERT_NE(asked(), "$");
        askedTexts.push_back(asked());
        // A recording is logged under its hot spot's number. The match therefore also shows that
        // removed questions have not shifted the Clips against the translations.
        if (p.mode == 0) EXPECT_EQ(playsFrom(playCount() - 1).back(), "page " + std::to_string(askedSpot()));
        else EXPECT_EQ(text("标签_显示翻译", Role::Caption), asked());
        // The praise, its wait and the next question all happen inside this call, so the loop can
        // look at the new state at once.
        pressSpot(p.page, askedSpot());
        ++presses;
    }
    EXPECT_EQ(presses, p.questions);
    EXPECT_FALSE(overlaysEnabled());

    // Intro, then per question: (the question,) a praise; then the closing clip.
    const auto plays = h.sound.plays();
    const std::vector<std::string> names = playsFrom(0);
    ASSERT_EQ(names.back(), "done");
    EXPECT_EQ(std::count(names.begin(), names.end(), "done"), 1);
    const std::size_t last = plays.size() - 1;
    EXPECT_TRUE(isPraise(names[last - 1]));
    // Measured from the start of the last praise to the start of the closing clip.
    EXPECT_EQ(plays[last].atMs - plays[last - 1].atMs, 3000);
    EXPECT_EQ(std::count_if(names.begin(), names.end(), isPraise), p.questions);
    // Each right press waits once, the last one included, so the number of 3000 waits equals the
    // number of questions.
    EXPECT_EQ(static_cast<int>(std::count(h.waiter.waits.begin(), h.waiter.waits.end(), 3000)), p.questions);
    // Every item with text was asked once.
    std::vector<Text> expected;
    for (const reading::PageItem& item : g.pageItems)
        if (item.translation != "$") expected.push_back(item.translation);
    // The order of asking is random, so both lists are sorted first. A text that stands on two
    // items has to appear twice in both.
    std::sort(expected.begin(), expected.end());
    std::sort(askedTexts.begin(), askedTexts.end());
    EXPECT_EQ(askedTexts, expected);
}

// The pages with "$" items show that placeholders are dropped without costing a press: 22 presses
// finish textbook page 10 although it has more items than that.
INSTANTIATE_TEST_SUITE_P(
    Pages, WholeQuiz,
    ::testing::Values(WholeQuizCase{"practicePage2", 0, 0, 0, 9}, WholeQuizCase{"practicePage10SixDollars", 4, 0, 0, 22},
                      WholeQuizCase{"practicePage66DollarTranslationOnly", 32, 0, 0, 18},
                      WholeQuizCase{"practicePage36FullScreen", 17, 0, 1, 8}, WholeQuizCase{"findPage2", 0, 1, 0, 9},
                      WholeQuizCase{"findPage16SixDollars", 7, 1, 0, 21}, WholeQuizCase{"findPage36FullScreen", 17, 1, 1, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The hit test ----------------------------------------------------------

struct BorderCase {
    // A press is described as an edge of the asked hot spot plus an offset, so the same case fits
    // whichever question is drawn.
    const char* name;
    // The press, relative to the asked hot spot's rectangle.
    enum Anchor { Mid, LeftEdge, RightEdge, TopEdge, BottomEdge } anchor;
    int dx, dy;
    bool right;
};
void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.name; }

// Makes one press close to an edge of the asked hot spot and reads the verdict from the first clip
// played afterwards.
class HitTestBorders : public QuizFixture, public ::testing::WithParamInterface<BorderCase> {};

// Page 6 (index 2): its overlay lies 13 pixels right and 12 below the
// picture's corner, so a press judged in the overlay's own coordinates would
// miss these borders.
TEST_P(HitTestBorders, StrictEdgesAndTenPixelsAboveAllowance) {
    const BorderCase& p = GetParam();
    openBuild(0);
    goTo(2);
    clickTool("超级按钮_练一练");
    const Text question = asked();
    const Rect r = spot(2, askedSpot());
    // Both coordinates start in the middle and the switch moves one of them, so a miss can be due
    // only to the edge under test.
    int x = r.midX(), y = r.midY();
    switch (p.anchor) {
        case BorderCase::Mid: break;
        case BorderCase::LeftEdge: x = r.left; break;
        case BorderCase::RightEdge: x = r.right; break;
        case BorderCase::TopEdge: y = r.top; break;
        case BorderCase::BottomEdge: y = r.bottom; break;
    }
    const std::size_t before = playCount();
    pressPage(2, x + p.dx, y + p.dy);
    const std::vector<std::string> after = playsFrom(before);
    ASSERT_FALSE(after.empty());
    // The first clip is the verdict; after it comes the next question or the repeated recording,
    // which would say nothing about the press.
    EXPECT_EQ(isPraise(after.front()), p.right) << after.front();
    EXPECT_EQ(isTryAgain(after.front()), !p.right);
    if (!p.right) {
        EXPECT_EQ(asked(), question);
    }
}

// With a top of 200, a press at 191 counts as 201 and is right, while 190 counts as 200 and is
// wrong, because the comparison is strict. The other three edges have no allowance: the edge
// itself is wrong and one pixel inside is right.
INSTANTIATE_TEST_SUITE_P(
    Borders, HitTestBorders,
    ::testing::Values(BorderCase{"fiveAboveTopIsRight", BorderCase::TopEdge, 0, -5, true},
                      BorderCase{"nineAboveTopIsRight", BorderCase::TopEdge, 0, -9, true},
                      BorderCase{"tenAboveTopIsWrong", BorderCase::TopEdge, 0, -10, false},
                      BorderCase{"onLeftEdgeIsWrong", BorderCase::LeftEdge, 0, 0, false},
                      BorderCase{"oneInsideLeftEdgeIsRight", BorderCase::LeftEdge, 1, 0, true},
                      BorderCase{"onRightEdgeIsWrong", BorderCase::RightEdge, 0, 0, false},
                      BorderCase{"oneInsideRightEdgeIsRight", BorderCase::RightEdge, -1, 0, true},
                      BorderCase{"onBottomEdgeIsWrong", BorderCase::BottomEdge, 0, 0, false},
                      BorderCase{"oneAboveBottomIsRight", BorderCase::BottomEdge, 0, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Wrong presses, shared translations, restarts --------------------------

TEST_F(QuizFixture, AWrongPressPlaysTryAgainWaits4000AndRepeatsTheSameRecording) {
    openBuild(0);
    goTo(0);
    clickTool("超级按钮_练一练");
    const Text question = asked();
    // The question's recording is the last thing played once the button's call returns.
    const std::string recording = playsFrom(playCount() - 1).back();
    const auto [x, y] = awayFromHotSpots(0);
    // Several rounds show that a wrong press leaves the question pending, so the next press is
    // judged in the same way.
    for (int round = 0; round < 3; ++round) {
        const std::size_t before = playCount();
        const std::size_t waits = h.waiter.waits.size();
        pressPage(0, x, y);
        const std::vector<std::string> after = playsFrom(before);
        // The try-again clip, then the question's recording again.
        ASSERT_EQ(after.size(), 2u);
        EXPECT_TRUE(isTryAgain(after[0]));
        EXPECT_EQ(after[1], recording);
        EXPECT_EQ(h.waiter.waits.size(), waits + 1);
        EXPECT_EQ(h.waiter.waits.back(), 4000);
        EXPECT_EQ(asked(), question);
        // All 9 questions are still there; a wrong press removes nothing.
        EXPECT_EQ(qs.quiz.quizTranslations.count(), 9);
    }
}

TEST_F(QuizFixture, TwoHotSpotsWithOneTranslationBothAnswerAndTheOtherIsStillAsked) {
    openBuild(0);
    goTo(0);
    // Done before the quiz starts, because the start copies the translations and later changes to
    // the items would not reach it.
    g.pageItems[3].translation = g.pageItems[2].translation;  // hot spots 2 and 3 now share one translation
    const Text shared = g.pageItems[2].translation;
    clickTool("超级按钮_练一练");
    std::vector<int> pressedForShared;
    int presses = 0;
    // The limit of 20 lies well above the 9 presses expected and only keeps a faulty quiz from
    // looping without end.
    while (qs.quizRunning && presses < 20) {
        int k = askedSpot();
        if (asked() == shared) {
            // First time the second of the pair, then the first.
            k = pressedForShared.empty() ? 3 : 2;
            pressedForShared.push_back(k);
        }
        const std::size_t before = playCount();
        // Whichever of the two items was drawn, acceptedSpots holds 2 and 3, so a press on either
        // is right. The drawn item alone is removed and its twin is asked later.
        pressSpot(0, k);
        EXPECT_TRUE(isPraise(playsFrom(before).front()));
        ++presses;
    }
    // The shared text came up twice, once for each item, and was answered at a different hot spot
    // each time.
    EXPECT_EQ(pressedForShared, (std::vector<int>{3, 2}));
    EXPECT_EQ(presses, 9);
}

TEST_F(QuizFixture, StartingPracticeAgainMidQuizStartsAFreshQuizWithTheIntroduction) {
    openBuild(0);
    goTo(0);
    clickTool("超级按钮_练一练");
    pressSpot(0, askedSpot());
    pressSpot(0, askedSpot());
    // Two of the 9 questions are gone, so a restart that merely carried on would be noticed below.
    ASSERT_EQ(qs.quiz.quizTranslations.count(), 7);
    const std::size_t before = playCount();
    clickTool("超级按钮_练一练");
    const std::vector<std::string> after = playsFrom(before);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], "practiceIntro");
    EXPECT_EQ(after[1], "page " + std::to_string(askedSpot()));
    EXPECT_EQ(h.waiter.waits.back(), 7000);
    // The lists are filled again from the page's items, so the two questions already answered are
    // back.
    EXPECT_EQ(qs.quiz.quizTranslations.count(), 9);
    EXPECT_EQ(qs.quiz.quizRects.count(), 9);
    EXPECT_TRUE(qs.questionPending);
}

TEST_F(QuizFixture, FindDuringPracticeReplacesIt) {
    openBuild(0);
    goTo(0);
    clickTool("超级按钮_练一练");
    pressSpot(0, askedSpot());
    clickTool("超级按钮_找一找");
    // The running practice needs no separate ending: starting again overwrites the mode and the
    // question lists.
    EXPECT_EQ(qs.quizMode, quiz::QuizMode::Find);
    EXPECT_EQ(qs.quiz.quizTranslations.count(), 9);
    EXPECT_EQ(text("标签_显示翻译", Role::Caption), asked());
    const std::size_t before = playCount();
    pressSpot(0, askedSpot());
    // Judged by the new quiz, which shows that the press now goes by find mode's question.
    EXPECT_TRUE(isPraise(playsFrom(before).front()));
}

// --- The count check ---------------------------------------------------------

struct CountCase {
    const char* name;
    const char* button;
    const char* message;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

// Uses a page whose recordings and hot spots differ in number, so that no question can be asked.
class CountCheck : public QuizFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountCheck, Page48ShowsThreeMessagesAsksNothingAndIgnoresPresses) {
    openBuild(0);
    goTo(23);  // textbook page 48: 26 recordings, 25 hot spots
    // A marker text that tells whether the popup was written to: practice empties it, find leaves
    // it alone because it has no question to show.
    h.rt.writeProperty(c("标签_显示翻译"), Role::Caption, Text("旧"));
    clickTool(GetParam().button);
    // The two numbers come first, questions before hot spots, then the sentence that says they
    // differ.
    ASSERT_EQ(messagesShown(), 3);
    EXPECT_EQ(h.messages.log[0].text, "26");
    EXPECT_EQ(h.messages.log[1].text, "25");
    EXPECT_EQ(h.messages.log[2].text, GetParam().message);
    for (const auto& m : h.messages.log) {
        EXPECT_EQ(m.title, "信息：");
        EXPECT_FALSE(m.yesNo);
    }
    // The introduction is heard before the counts are compared.
    EXPECT_EQ(playsFrom(0).size(), 1u);  // the introduction alone
    EXPECT_FALSE(qs.questionPending);
    // The quiz still counts as running, so the overlays keep covering the page although nothing is
    // asked.
    EXPECT_TRUE(overlaysEnabled());
    // One side is made a std::string so that the button names are compared by content and not by
    // address.
    EXPECT_EQ(text("标签_显示翻译", Role::Caption), GetParam().button == std::string("超级按钮_找一找") ? "旧" : "");

    // No question is pending: presses on the page judge nothing and fail nothing.
    const std::size_t logged = h.sound.log.size();
    pressSpot(23, 1);
    pressPage(23, 2, 2);
    // A press without a pending question is ignored before any clip or wait is started.
    EXPECT_EQ(h.sound.log.size(), logged);
    EXPECT_EQ(h.waiter.waits.size(), 1u);
    EXPECT_EQ(messagesShown(), 3);
    // A page turn still ends it.
    clickTool("超级按钮_下一页");
    EXPECT_FALSE(overlaysEnabled());
    EXPECT_EQ(page(), 24);
}

INSTANTIATE_TEST_SUITE_P(Modes, CountCheck,
                         ::testing::Values(CountCase{"practice", "超级按钮_练一练", "读音数量与找到的透明标签练一练不相等"},
                                           CountCase{"find", "超级按钮_找一找", "汉语翻译数量与找到的透明标签找一找不相等"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Input during waits ------------------------------------------------------

TEST_F(QuizFixture, APressDuringTheIntroductionIsJudgedAgainstTheFirstQuestion) {
    openBuild(0);
    goTo(0);
    const auto [x, y] = awayFromHotSpots(0);
    // The init-captures copy x and y, because before C++20 a lambda cannot capture structured
    // bindings by name.
    h.waiter.during = [&, x = x, y = y](int ms) {
        // The callback runs in later waits too; without this check the try-again wait of 4000
        // would bring another press.
        if (ms == 7000) pressPage(0, x, y);
    };
    clickTool("超级按钮_练一练");
    h.waiter.during = nullptr;
    const std::vector<std::string> names = playsFrom(0);
    // The introduction, the question, the try-again clip and the question repeated. The press was
    // made before the question was played but is judged after it.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "practiceIntro");
    EXPECT_EQ(names[1], "page " + std::to_string(askedSpot()));
    EXPECT_TRUE(isTryAgain(names[2]));
    EXPECT_EQ(names[3], names[1]);
    EXPECT_EQ(h.waiter.waits, (std::vector<int>{7000, 4000}));
}

TEST_F(QuizFixture, ARightPressDuringTheIntroductionAnswersTheOnlyQuestion) {
    openBuild(0);
    goTo(0);
    // Leaves item 4 as the one possible question, so a press made before the draw can already be
    // the right one.
    for (int k = 1; k <= g.pageItems.count(); ++k)
        if (k != 4) g.pageItems[k].translation = "$";
    h.waiter.during = [&](int ms) {
        if (ms == 7000) pressSpot(0, 4);
    };
    clickTool("超级按钮_练一练");
    h.waiter.during = nullptr;
    const std::vector<std::string> names = playsFrom(0);
    // The introduction, the recording of item 4, the praise and the closing clip; the dropped
    // placeholders play nothing.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1], "page 4");
    EXPECT_TRUE(isPraise(names[2]));
    EXPECT_EQ(names[3], "done");
    EXPECT_FALSE(qs.quizRunning);
}

TEST_F(QuizFixture, OfPressesDuringAPraiseOnlyTheFirstIsJudgedAgainstTheNextQuestion) {
    openBuild(0);
    goTo(0);
    clickTool("超级按钮_练一练");
    const auto [x, y] = awayFromHotSpots(0);
    // Limits the two presses to the first praise. A later wait of the same length would otherwise
    // send them again.
    bool once = true;
    h.waiter.during = [&, x = x, y = y](int ms) {
        if (ms != 3000 || !once) return;
        once = false;
        pressPage(0, x, y);  // wrong against the next question
        pressPage(0, x, y);  // and again: dropped, it would start a wait of its own
    };
    const std::size_t before = playCount();
    pressSpot(0, askedSpot());
    h.waiter.during = nullptr;
    const std::vector<std::string> after = playsFrom(before);
    // The praise, the next question, one try-again clip and that question repeated.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_TRUE(isPraise(after[0]));
    const std::string next = after[1];
    EXPECT_EQ(next, "page " + std::to_string(askedSpot()));
    EXPECT_TRUE(isTryAgain(after[2]));
    EXPECT_EQ(after[3], next);
    // A single wait of 4000 shows that the second press was dropped and not kept for later.
    EXPECT_EQ(h.waiter.waits, (std::vector<int>{7000, 3000, 4000}));
    // The right press took one of the 9 questions away; the wrong one took none.
    EXPECT_EQ(qs.quiz.quizTranslations.count(), 8);
}

// --- Page turns end a quiz ---------------------------------------------------

struct TurnCase {
    const char* name;
    const char* control;  // a tool button, or the unit combo box
    int page;             // the page shown afterwards
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

// Runs the same checks for the ways of leaving a page, since all of them have to abandon the quiz
// alike.
class TurnDuringQuiz : public QuizFixture, public ::testing::WithParamInterface<TurnCase> {
protected:
    void turn() {
        // The unit is chosen in a combo box and not by a button, so it needs a call of its own.
        if (std::string(GetParam().control) == "unit") chooseUnit("Unit 3");
        else clickTool(GetParam().control);
    }
};

TEST_P(TurnDuringQuiz, EmptiesTheRectanglesAndEndsTheQuizWithoutTheClosingClip) {
    openBuild(0);
    goTo(5);
    clickTool("超级按钮_练一练");
    // Makes sure that there are rectangles to lose; otherwise the check for an empty list would
    // prove nothing.
    ASSERT_EQ(qs.quiz.quizRects.count(), 16);
    turn();
    EXPECT_EQ(page(), GetParam().page);
    EXPECT_TRUE(qs.quiz.quizRects.empty());
    EXPECT_FALSE(qs.quizRunning);
    EXPECT_FALSE(overlaysEnabled());
    const std::vector<std::string> names = playsFrom(0);
    // The closing clip belongs to an answered quiz, and this one was left unfinished.
    EXPECT_EQ(std::count(names.begin(), names.end(), "done"), 0);
    // The hot spots of the new page take presses again.
    const std::size_t before = playCount();
    pressSpot(page(), 1);
    // The hot spot plays its own recording and no verdict clip is heard, so the press was no
    // longer taken by an overlay.
    EXPECT_EQ(playsFrom(before), std::vector<std::string>{"page 1"});
}

TEST_P(TurnDuringQuiz, ATurnPressedDuringAPraiseActsAfterwardsAndAbandonsTheQuiz) {
    openBuild(0);
    goTo(5);
    clickTool("超级按钮_练一练");
    bool once = true;
    h.waiter.during = [&](int ms) {
        // The turn comes while the praise is still waiting, in the middle of handling a right
        // press.
        if (ms == 3000 && once) {
            once = false;
            turn();
        }
    };
    pressSpot(5, askedSpot());
    h.waiter.during = nullptr;
    // The turn was not lost: the page has changed by the time the press has been dealt with.
    EXPECT_EQ(page(), GetParam().page);
    EXPECT_FALSE(qs.quizRunning);
    EXPECT_FALSE(overlaysEnabled());
    EXPECT_TRUE(qs.quiz.quizRects.empty());
    const std::vector<std::string> names = playsFrom(0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "done"), 0);
    // Back on the quiz's page nothing of it is left.
    goTo(5);
    const std::size_t before = playCount();
    pressSpot(5, 2);
    // Exactly one recording, so neither a verdict nor a leftover question of the abandoned quiz is
    // heard on its own page.
    EXPECT_EQ(playsFrom(before), std::vector<std::string>{"page 2"});
}

// All start from page index 5: next gives 6, previous gives 4, and Unit 3 opens at index 10.
INSTANTIATE_TEST_SUITE_P(Turns, TurnDuringQuiz,
                         ::testing::Values(TurnCase{"next", "超级按钮_下一页", 6}, TurnCase{"previous", "超级按钮_上一页", 4},
                                           TurnCase{"unit", "unit", 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuizFixture, AnotherPageChangeEndsTheQuizAndFreesTheHotSpots) {
    openBuild(0);
    goTo(5);
    clickTool("超级按钮_练一练");
    // No turn button or unit choice is involved, so the ending has to follow from the page change
    // itself.
    setPage(36);  // what the word drill does
    EXPECT_FALSE(qs.quizRunning);
    EXPECT_FALSE(overlaysEnabled());
}

}  // namespace
}  // namespace quiztest
