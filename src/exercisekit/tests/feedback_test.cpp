// The shared feedback: what is drawn (and in which order), which recording
// each verdict plays and how long it holds the window, per exercise.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/content.h"
#include "exercisekit/feedback.h"
#include "exercisekit/tests/fakerandom.h"
#include "ui/headless.h"

namespace {

using exercisekit::Feedback;
using exercisekit::FeedbackRules;
using exercisekittest::FakeRandom;

// One row is one verdict under one exercise's rules. For quizWrong the script gives 2 and 4, the
// log shows ranges 1..3 and 1..4, and recording 4, at index 3 of the try-again set, is played with
// a 4000 ms wait.
struct FeedbackCase {
    const char* name;
    const FeedbackRules* rules;
    int tryAgainSetSize;     // the range of the second draw
    bool right;
    int praise, tryAgain;    // the scripted draws
    const std::vector<ui::ByteView>* played;  // the set the verdict plays from
    int playedNumber;
    // In milliseconds, in order; an empty list means the waiter is never asked to wait.
    std::vector<int> waits;
};
void PrintTo(const FeedbackCase& c, std::ostream* os) { *os << c.name; }

class FeedbackRows : public ::testing::TestWithParam<FeedbackCase> {};

TEST_P(FeedbackRows, DrawsBothThenPlaysTheVerdictsRecordingAndWaits) {
    const FeedbackCase& c = GetParam();
    ui::Headless h;
    // The script is taken in call order, praise first. FakeRandom fails the test if a number lies
    // outside the range asked for, so a 4 passes only where the set has four recordings.
    FakeRandom random{c.praise, c.tryAgain};
    const Feedback f = Feedback::draw(random, *c.rules);
    // Checked before either verdict is given, so both draws must already have been made whichever
    // way the row goes.
    EXPECT_EQ(random.log, (std::vector<std::string>{"reseed", "draw 1..3",
                                                    "draw 1.." + std::to_string(c.tryAgainSetSize)}));
    if (c.right) f.praise(h.rt);
    else f.tryAgain(h.rt);
    ASSERT_EQ(h.sound.playCount(), 1);
    EXPECT_EQ(h.sound.lastPlayed(), ui::toByteSet((*c.played)[static_cast<std::size_t>(c.playedNumber - 1)]));
    EXPECT_EQ(h.waiter.waits, c.waits);
    EXPECT_EQ(h.sound.stopCount(), 0);  // stopping is the caller's
}

// The rows store the address of this set, so it must be returned by reference and outlive the
// tests.
const std::vector<ui::ByteView>& praiseSet() { return content::rightAnswerClips(); }

// The two scripted numbers differ in every row, so a verdict that used the other one's draw would
// not match playedNumber.
INSTANTIATE_TEST_SUITE_P(
    Exercises, FeedbackRows,
    ::testing::Values(
        FeedbackCase{"quizRight", &exercisekit::kQuizFeedback, 4, true, 2, 4, &praiseSet(), 2, {3000}},
        FeedbackCase{"quizWrong", &exercisekit::kQuizFeedback, 4, false, 2, 4, &content::tryAgainClips(), 4, {4000}},
        FeedbackCase{"fillInRight", &exercisekit::kFillInFeedback, 3, true, 3, 1, &praiseSet(), 3, {4000}},
        FeedbackCase{"fillInWrong", &exercisekit::kFillInFeedback, 3, false, 3, 2, &content::wrongAnswerClips(), 2,
                     {4000}},
        FeedbackCase{"wordOrderRight", &exercisekit::kWordOrderFeedback, 3, true, 1, 3, &praiseSet(), 1, {4000}},
        FeedbackCase{"wordOrderWrongDoesNotWait", &exercisekit::kWordOrderFeedback, 3, false, 1, 3,
                     &content::wrongAnswerClips(), 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers start at 1, so 0 and 4 lie just outside the three praise recordings. Comparing data
// pointers shows that number 4 is a view of element 3, not a copy.
TEST(FeedbackClips, ARecordingOutsideTheSetIsAnEmptyViewAndPlaysNothing) {
    EXPECT_TRUE(exercisekit::clipOf(content::rightAnswerClips(), 0).empty());
    EXPECT_TRUE(exercisekit::clipOf(content::rightAnswerClips(), 4).empty());
    EXPECT_EQ(exercisekit::clipOf(content::tryAgainClips(), 4).data(), content::tryAgainClips()[3].data());
}

// The bound itself counts as reached: 63 misses still draw from all, 64 do not.
TEST(DrawFallback, DrawsAmongTheUsableOnlyAfterTheBound) {
    EXPECT_FALSE(exercisekit::drawAmongUsableOnly(0));
    EXPECT_FALSE(exercisekit::drawAmongUsableOnly(exercisekit::kMaxRandomDraws - 1));
    EXPECT_TRUE(exercisekit::drawAmongUsableOnly(exercisekit::kMaxRandomDraws));
    // The scripted 2 falls in 1..3 and picks index 1, which is 9.
    FakeRandom random{2};
    const std::vector<int> usable{7, 9, 11};
    EXPECT_EQ(exercisekit::drawAmong(random, usable), 9);
    EXPECT_EQ(random.log, std::vector<std::string>{"draw 1..3"});
}

}  // namespace
