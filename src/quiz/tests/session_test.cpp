// The quiz's rules on the model alone, without the run time: the hit test,
// drawing questions (placeholders dropped, the count check), accepting every
// hot spot of the asked translation, answering and ending; and the tick and
// answer boxes' verdicts and mark places.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exercisekit/tests/fakerandom.h"
#include "quiz/answerchecks.h"
#include "quiz/quizsession.h"
#include "reading/tests/madeitems.h"

namespace {

using exercisekittest::FakeRandom;
using quiz::QuizMode;
using quiz::QuizSession;
using quiz::SpotRect;
using Draw = QuizSession::Draw;
using Verdict = QuizSession::Verdict;

// --- The hit test ---------------------------------------------------------------

struct HitCase {
    const char* name;
    // The press point, in the same coordinates as the hot spot it is tried against.
    int x, y;
    bool hits;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name on a
// failure, in place of the raw bytes of the struct.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

// A hot spot at 100, 200 of 60 x 20: right 160, bottom 220.
const SpotRect kSpot = quiz::spotRect(100, 200, 60, 20);

class SpotHitTest : public ::testing::TestWithParam<HitCase> {};

// With left 100, right 160, top 200 and bottom 220, a hit needs 100 < x < 160 and 190 < y < 220.
// All four comparisons are strict; only the upper one is moved, by ten pixels.
TEST_P(SpotHitTest, StrictSidesAndTenPixelsAboveTheTop) {
    EXPECT_EQ(quiz::hits(kSpot, GetParam().x, GetParam().y), GetParam().hits);
}

// Each side is tried on its limit and one pixel inside it, so a change from < to <= at any of them
// fails a case. The names become test names, which must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Points, SpotHitTest,
    ::testing::Values(HitCase{"middle", 130, 210, true}, HitCase{"onTheLeftSide", 100, 210, false},
                      HitCase{"oneInsideTheLeftSide", 101, 210, true}, HitCase{"onTheRightSide", 160, 210, false},
                      HitCase{"oneInsideTheRightSide", 159, 210, true}, HitCase{"onTheTop", 130, 200, true},
                      HitCase{"nineAboveTheTop", 130, 191, true}, HitCase{"tenAboveTheTop", 130, 190, false},
                      HitCase{"onTheBottom", 130, 220, false}, HitCase{"oneAboveTheBottom", 130, 219, true},
                      HitCase{"leftOfItAltogether", 20, 210, false}, HitCase{"belowIt", 130, 300, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpotRect, RightAndBottomAddWidthAndHeight) {
    // The braces give left, right, top, bottom, not left, top, right, bottom: 10 + 30 = 40 comes
    // second and 20 + 40 = 60 last.
    EXPECT_EQ(quiz::spotRect(10, 20, 30, 40), (SpotRect{10, 40, 20, 60}));
}

// --- A session --------------------------------------------------------------------

// A page of items with these translations (Clip K the byte K); hot spot K
// a 20 x 20 square at 100 K, 0.
reading::PageItems page(const std::vector<const char*>& translations) {
    // One "S" goes in for each translation, so both lists passed to madeItems have the same
    // length; these tests depend only on the translations and the clips.
    return readingtest::madeItems(std::vector<ui::Text>(translations.size(), "S"),
                                  std::vector<ui::Text>(translations.begin(), translations.end()));
}
// Neighbouring squares are 80 pixels apart, so a point lies in at most one of them. Their top is
// 0, so y from -9 to 19 hits.
std::vector<SpotRect> spots(int n) {
    std::vector<SpotRect> out;
    for (int k = 1; k <= n; ++k) out.push_back(quiz::spotRect(100 * k, 0, 20, 20));
    return out;
}
// A point inside hot spot k.
int xOf(int k) { return 100 * k + 10; }

class Session : public ::testing::Test {
protected:
    quiz::QuizState state;
    // The session works on the state declared above it, which has to come first because members
    // are built in order of declaration. Tests act through the session and read the outcome from
    // the state.
    QuizSession session{state};
    FakeRandom random;
};

TEST_F(Session, StartsRunningWithEveryTranslationAsAQuestionAndNothingPending) {
    session.start(QuizMode::Practice, page({"一", "二", "三"}), spots(3));
    EXPECT_TRUE(state.quizRunning);
    EXPECT_FALSE(state.questionPending);
    EXPECT_EQ(state.quiz.quizTranslations, (ui::List<ui::Text>{"一", "二", "三"}));
    EXPECT_EQ(state.quiz.quizClips.count(), 3);
    EXPECT_EQ(state.quiz.quizRects.count(), 3);
    // quizRects loses an entry with each question removed, while spotRects keeps the whole page,
    // so the two counts agree here only because nothing has been drawn.
    EXPECT_EQ(state.quiz.spotRects.count(), 3);
    EXPECT_EQ(session.answer(xOf(1), 10), Verdict::Ignored);  // nothing asked yet
}

TEST_F(Session, FindModeNeverTouchesTheClips) {
    session.start(QuizMode::Practice, page({"一"}), spots(1));
    // The second start replaces the questions and rectangles of the first without an end() between
    // them. The old clip list stays, one entry against two questions, so its length says nothing
    // about a Find quiz.
    session.start(QuizMode::Find, page({"一", "二"}), spots(2));
    EXPECT_EQ(state.quizMode, QuizMode::Find);
    EXPECT_EQ(state.quiz.quizClips.count(), 1);  // practice's, as it was
    EXPECT_EQ(session.countedQuestionsAndSpots(), (std::pair<int, int>{2, 2}));
}

TEST_F(Session, EachDrawReseedsAndAsksOneOfTheQuestionsLeft) {
    session.start(QuizMode::Practice, page({"一", "二", "三"}), spots(3));
    // Queues the number the next draw returns. Draws count from 1 and include the upper end, so 2
    // out of 1..3 picks the second question.
    random.then({2});
    EXPECT_EQ(session.drawQuestion(random), Draw::Asked);
    EXPECT_EQ(random.log, (std::vector<std::string>{"reseed", "draw 1..3"}));
    EXPECT_EQ(session.asked(), "二");
    EXPECT_EQ(session.askedClip().data(), readingtest::madeClip(2).data());
    EXPECT_TRUE(state.questionPending);
    // Accepted spots are numbers of hot spots on the page, counted from 1, not rectangles.
    EXPECT_EQ(state.quiz.acceptedSpots, (ui::List<int>{2}));
}

TEST_F(Session, APlaceholderIsDroppedNeverAsked) {
    session.start(QuizMode::Practice, page({"$", "二"}), spots(2));
    random.then({1});
    // A dropped placeholder uses up the whole call: no other question is drawn in its place, so
    // the caller has to draw again.
    EXPECT_EQ(session.drawQuestion(random), Draw::Dropped);
    EXPECT_FALSE(state.questionPending);
    EXPECT_EQ(state.quiz.quizTranslations, (ui::List<ui::Text>{"二"}));
    EXPECT_EQ(state.quiz.quizClips.count(), 1);
    EXPECT_EQ(state.quiz.quizRects.count(), 1);  // still in step with the questions
    // No number is queued, and none is needed: one question is left. Asked rather than
    // CountsDiffer also shows that the drop did not upset the count check.
    EXPECT_EQ(session.drawQuestion(random), Draw::Asked);
    EXPECT_EQ(session.asked(), "二");
}

TEST_F(Session, WithOnlyPlaceholdersTheQuizEndsOnceTheyAreDropped) {
    session.start(QuizMode::Find, page({"$", "$"}), spots(2));
    EXPECT_EQ(session.drawQuestion(random), Draw::Dropped);
    EXPECT_EQ(session.drawQuestion(random), Draw::Dropped);
    // Drawing from an empty list ends the quiz by itself; end() is not called here. That takes
    // three draws for two placeholders, since the second drop only empties the list.
    EXPECT_EQ(session.drawQuestion(random), Draw::Ended);
    EXPECT_FALSE(state.quizRunning);
}

struct CountCase {
    const char* name;
    QuizMode mode;
    int items, spots;
    Draw draw;
    // Questions first, then hot spots; compared only when the draw is CountsDiffer.
    std::pair<int, int> shown;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds GetParam() without a second ::testing::Test base, which Session already
// brings in.
class SessionCountCheck : public Session, public ::testing::WithParamInterface<CountCase> {};

TEST_P(SessionCountCheck, HotSpotsAndQuestionsMustBeAsMany) {
    const CountCase& c = GetParam();
    // All items share one translation, so the result does not depend on which of them would be
    // drawn.
    std::vector<const char*> translations(static_cast<std::size_t>(c.items), "一");
    session.start(c.mode, page(translations), spots(c.spots));
    EXPECT_EQ(session.drawQuestion(random), c.draw);
    if (c.draw == Draw::CountsDiffer) {
        EXPECT_EQ(session.countedQuestionsAndSpots(), c.shown);
        EXPECT_TRUE(state.quizRunning);  // the overlays stay on; nothing is pending
        EXPECT_FALSE(state.questionPending);
        EXPECT_EQ(session.answer(xOf(1), 10), Verdict::Ignored);
        // Every later draw says the same.
        EXPECT_EQ(session.drawQuestion(random), Draw::CountsDiffer);
    }
}

// The counts may differ in either direction, 26 to 25 or 2 to 3. Zero of each passes as equal and
// then ends the quiz, as there is nothing to ask.
INSTANTIATE_TEST_SUITE_P(
    Pages, SessionCountCheck,
    ::testing::Values(CountCase{"page48Practice", QuizMode::Practice, 26, 25, Draw::CountsDiffer, {26, 25}},
                      CountCase{"page48Find", QuizMode::Find, 26, 25, Draw::CountsDiffer, {26, 25}},
                      CountCase{"moreSpotsThanItems", QuizMode::Practice, 2, 3, Draw::CountsDiffer, {2, 3}},
                      CountCase{"asManyIsAsked", QuizMode::Practice, 3, 3, Draw::Asked, {3, 3}},
                      CountCase{"noneOfEitherEnds", QuizMode::Find, 0, 0, Draw::Ended, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Session, ASharedTranslationIsAnsweredAtEitherHotSpotAndAskedAgainForTheOther) {
    session.start(QuizMode::Practice, page({"一", "同", "同"}), spots(3));
    random.then({3});
    ASSERT_EQ(session.drawQuestion(random), Draw::Asked);
    EXPECT_EQ(state.quiz.acceptedSpots, (ui::List<int>{2, 3}));
    // The third item was drawn but spot 2 is pressed: the match is by translation, not by the
    // item's position. One right answer removes one question, so the other 同 remains.
    EXPECT_EQ(session.answer(xOf(2), 10), Verdict::Right);  // the other of the two
    EXPECT_EQ(state.quiz.quizTranslations, (ui::List<ui::Text>{"一", "同"}));
    random.then({2});
    ASSERT_EQ(session.drawQuestion(random), Draw::Asked);
    EXPECT_EQ(session.asked(), "同");
    // Spot 3 is still accepted though only two questions are left, so accepted spots must be
    // looked up among all the page's hot spots, not by position in the shrunken question list.
    EXPECT_EQ(session.answer(xOf(3), 10), Verdict::Right);
}

TEST_F(Session, AWrongPressKeepsTheQuestionARightOneRemovesIt) {
    session.start(QuizMode::Practice, page({"一", "二"}), spots(2));
    random.then({1});
    ASSERT_EQ(session.drawQuestion(random), Draw::Asked);
    EXPECT_EQ(session.answer(xOf(2), 10), Verdict::Wrong);
    // This point is below every square. While a question is pending, a press on no hot spot counts
    // as Wrong, not Ignored.
    EXPECT_EQ(session.answer(xOf(1), 200), Verdict::Wrong);
    EXPECT_TRUE(state.questionPending);
    EXPECT_EQ(session.asked(), "一");
    EXPECT_EQ(session.answer(xOf(1), -9), Verdict::Right);  // nine above the top
    EXPECT_FALSE(state.questionPending);
    EXPECT_EQ(session.answer(xOf(1), 10), Verdict::Ignored);  // until the next is drawn
    EXPECT_EQ(state.quiz.quizTranslations, (ui::List<ui::Text>{"二"}));
    EXPECT_EQ(state.quiz.quizClips.count(), 1);
    EXPECT_EQ(state.quiz.quizRects.count(), 1);
    EXPECT_EQ(state.quiz.spotRects.count(), 2);  // every hot spot stays
    EXPECT_TRUE(session.questionsLeft());
}

// Follows the order a caller has to keep: draw, draw again after a drop, answer, then end once no
// question is left. No numbers are queued, so the test must hold for any order of drawing.
TEST_F(Session, NRightAnswersEndTheQuiz) {
    session.start(QuizMode::Find, page({"一", "$", "三"}), spots(3));
    int rights = 0;
    // Three draws empty the list and a fourth may report the end, so ten is ample; the guard only
    // stops a faulty session from looping forever.
    for (int guard = 0; guard < 10 && state.quizRunning; ++guard) {
        const Draw d = session.drawQuestion(random);
        if (d == Draw::Dropped) continue;
        if (d == Draw::Ended) break;
        ASSERT_EQ(d, Draw::Asked);
        const int k = state.quiz.acceptedSpots[1];
        ASSERT_EQ(session.answer(xOf(k), 5), Verdict::Right);
        ++rights;
        // A right answer does not end the quiz by itself. If the placeholder is the last one left,
        // this is skipped and the quiz ends through a Dropped draw followed by an Ended one.
        if (!session.questionsLeft()) session.end();
    }
    // Three items less the placeholder, which is dropped without an answer.
    EXPECT_EQ(rights, 2);
    EXPECT_FALSE(state.quizRunning);
}

TEST_F(Session, LeavingThePageAbandonsTheQuizAndItsRectangles) {
    session.start(QuizMode::Practice, page({"一", "二"}), spots(2));
    ASSERT_EQ(session.drawQuestion(random), Draw::Asked);
    // Called with a question still pending, so both flags have to be cleared here; the press below
    // would otherwise be judged.
    session.leavePage();
    EXPECT_FALSE(state.quizRunning);
    EXPECT_FALSE(state.questionPending);
    EXPECT_TRUE(state.quiz.quizRects.empty());
    EXPECT_EQ(session.answer(xOf(1), 10), Verdict::Ignored);
}

// --- The boxes' rules -----------------------------------------------------------------

struct AnswerCase {
    const char* name;
    const char* typed;
    const char* expected;
    quiz::AnswerVerdict verdict;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class AnswerRules : public ::testing::TestWithParam<AnswerCase> {};

// Length decides before content: a shorter text is StillTyping and a longer one TooLong, and only
// equal lengths are compared, giving Right or Wrong.
TEST_P(AnswerRules, LengthFirstThenByteForByte) {
    EXPECT_EQ(quiz::judgeAnswer(GetParam().typed, GetParam().expected), GetParam().verdict);
}

// "nurses" begins with the whole right answer and is still TooLong, and "Nurse" fails on the case
// of one letter. Neither case nor trailing spaces are forgiven.
INSTANTIATE_TEST_SUITE_P(
    Typed, AnswerRules,
    ::testing::Values(AnswerCase{"nothingYet", "", "nurse", quiz::AnswerVerdict::StillTyping},
                      AnswerCase{"fourOfFive", "nurs", "nurse", quiz::AnswerVerdict::StillTyping},
                      AnswerCase{"right", "nurse", "nurse", quiz::AnswerVerdict::Right},
                      AnswerCase{"capitalIsWrong", "Nurse", "nurse", quiz::AnswerVerdict::Wrong},
                      AnswerCase{"sixIsTooLong", "nurses", "nurse", quiz::AnswerVerdict::TooLong},
                      AnswerCase{"aChineseCharacterCountsTwo", "一", "3", quiz::AnswerVerdict::TooLong},
                      AnswerCase{"aDigit", "3", "3", quiz::AnswerVerdict::Right},
                      AnswerCase{"anotherDigit", "4", "3", quiz::AnswerVerdict::Wrong},
                      AnswerCase{"aTrailingSpaceIsTooLong", "arm ", "arm", quiz::AnswerVerdict::TooLong}),
    [](const auto& info) { return std::string(info.param.name); });

// The first argument is the box's state once the click has changed it, the second the expected
// state as 1 or 0. Leaving a box clear is thus right where 0 is expected.
TEST(TickRules, RightWhenTheStateAfterTheClickIsTheOneExpected) {
    EXPECT_TRUE(quiz::tickIsRight(true, 1));
    EXPECT_FALSE(quiz::tickIsRight(false, 1));
    EXPECT_TRUE(quiz::tickIsRight(false, 0));
    EXPECT_FALSE(quiz::tickIsRight(true, 0));
}

TEST(MarkPlaces, BesideTheirBoxes) {
    EXPECT_EQ(quiz::tickMarkPlace(100, 200), (std::pair<int, int>{120, 200}));
    // The left is 300 + 48 + 5 = 353 and the top 150 - 20 = 130. The tick mark above moves 20 to
    // the right and keeps its top.
    EXPECT_EQ(quiz::answerMarkPlace(300, 150, 48), (std::pair<int, int>{353, 130}));
}

}  // namespace
