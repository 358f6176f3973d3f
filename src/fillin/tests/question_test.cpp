// The fill-in question's rules on the model alone, without the run time:
// which sentence and word are asked for each draw, redraws and the bound
// after which the usable words are drawn among alone, the parts check, the
// box's place and width, and the answer's comparison.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exercisekit/tests/fakerandom.h"
#include "reading/tests/madeitems.h"
#include "fillin/fillinquestion.h"

namespace {

using exercisekittest::FakeRandom;
using fillin::FillInQuestion;
using SetUp = FillInQuestion::SetUp;

reading::PageItems items(const std::vector<ui::Text>& sentences) { return readingtest::madeItems(sentences); }

class Question : public ::testing::Test {
protected:
    // Declared before the question, which is built on it: the tests read the index, the answer and
    // the shown flag here after setUp has written them.
    fillin::FillInState state;
    FillInQuestion question{state};
    // Hands out the numbers queued by then() and logs each reseed and draw. A draw from 1..1 is
    // logged but takes nothing from the queue, so the scripts below hold numbers for real choices
    // alone.
    FakeRandom random;
};

TEST_F(Question, DrawsASentenceThenAWordOfIt) {
    question.open(items({"I like apples.", "We are friends."}));
    // The 2 picks "We are friends." out of two sentences, the 3 picks "friends." out of its three
    // words.
    random.then({2, 3});
    EXPECT_EQ(question.setUp(random), SetUp::Asked);
    EXPECT_EQ(random.log, (std::vector<std::string>{"reseed", "draw 1..2", "draw 1..3"}));
    EXPECT_EQ(state.fillInIndex, 2);
    EXPECT_EQ(state.fillInAnswer, "friends");  // its full stop removed
    EXPECT_TRUE(state.questionShown);
    EXPECT_EQ(question.asked().sentence, "We are friends.");
}

TEST_F(Question, AWordWithoutALetterOrDigitIsDrawnAgain) {
    question.open(items({"$", "Hi"}));
    // Two numbers serve four logged draws. Round one takes 1 for "$", whose single word has
    // nothing to ask; round two takes 2 for "Hi".
    random.then({1, 2});
    EXPECT_EQ(question.setUp(random), SetUp::Asked);
    // A rejected word starts the whole round again, with a new reseed and a new sentence, rather
    // than another word of the same sentence.
    EXPECT_EQ(random.log, (std::vector<std::string>{"reseed", "draw 1..2", "draw 1..1", "reseed", "draw 1..2",
                                                    "draw 1..1"}));
    EXPECT_EQ(state.fillInAnswer, "Hi");
}

TEST_F(Question, AfterTheBoundTheUsableWordsAreDrawnAmongAlone) {
    std::vector<ui::Text> sentences(40, "$");
    // Position 26 counted from zero is sentence 27 in fillInIndex, which counts from one.
    sentences[26] = "OK now";
    question.open(items(sentences));
    // Every random draw hits a placeholder.
    for (int i = 0; i < exercisekit::kMaxRandomDraws; ++i) random.then({1});
    // The last draw is over words, not sentences: the page has two usable ones, "OK" and "now", so
    // the range is 1..2 and 2 gives "now".
    random.then({2});
    EXPECT_EQ(question.setUp(random), SetUp::Asked);
    EXPECT_EQ(state.fillInIndex, 27);
    EXPECT_EQ(state.fillInAnswer, "now");
    const std::vector<std::string> tail(random.log.end() - 2, random.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"reseed", "draw 1..2"}));
    // One reseed for each failed round and one more for the closing draw.
    EXPECT_EQ(std::count(random.log.begin(), random.log.end(), "reseed"), exercisekit::kMaxRandomDraws + 1);
}

struct NoQuestionCase {
    // Also becomes the suffix of the generated test name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    std::vector<ui::Text> sentences;
};
// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const NoQuestionCase& c, std::ostream* os) { *os << c.name; }

class NothingToAsk : public Question, public ::testing::WithParamInterface<NoQuestionCase> {};

TEST_P(NothingToAsk, EndsTheDrawingWithoutAQuestion) {
    question.open(items(GetParam().sentences));
    EXPECT_EQ(question.setUp(random), SetUp::NoQuestion);
    EXPECT_EQ(state.fillInIndex, 0);
    EXPECT_EQ(state.fillInAnswer, "");
    EXPECT_FALSE(state.questionShown);
    // With no usable word there is no closing draw, so the extra reseed of the test above must not
    // appear.
    EXPECT_LE(std::count(random.log.begin(), random.log.end(), "reseed"), exercisekit::kMaxRandomDraws);
}

// The cases differ in where the words run out: words without a letter or digit, sentences without
// words, and a page without sentences.
INSTANTIATE_TEST_SUITE_P(Pages, NothingToAsk,
                         ::testing::Values(NoQuestionCase{"allPlaceholders", {"$", "$", "$"}},
                                           NoQuestionCase{"signsAlone", {"/ ...", "- !"}},
                                           NoQuestionCase{"emptyLines", {"", ""}},
                                           NoQuestionCase{"noItems", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Question, ItemsWhosePartsDisagreeAskNothingButTheSentenceIsStillDrawn) {
    // Two sentences with a single clip make the parts disagree.
    question.open(readingtest::madeItemsWithClips({"A b", "C d"}, {}, 1));
    random.then({2});
    EXPECT_EQ(question.setUp(random), SetUp::PartsDiffer);
    // No word draw follows: the check comes after the sentence is drawn and before its word is,
    // which is why fillInIndex is already 2.
    EXPECT_EQ(random.log, (std::vector<std::string>{"reseed", "draw 1..2"}));
    EXPECT_EQ(state.fillInIndex, 2);
    EXPECT_FALSE(state.questionShown);
}

struct BoxCase {
    const char* name;
    ui::Text sentence;
    int word;  // which word is drawn
    ui::Text answer;
    // In pixels. The left is 190 plus 11 for each display unit before the match, the width 12 for
    // each unit of the answer: "Amy" after 7 units gives 267 and 36.
    int left, width;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoxPlace : public Question, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxPlace, OverTheFirstOccurrenceALittleWiderThanTheWord) {
    const BoxCase& c = GetParam();
    question.open(items({c.sentence}));
    // With one sentence its draw is 1..1 and takes no number, so this one goes to the word.
    random.then({c.word});
    ASSERT_EQ(question.setUp(random), SetUp::Asked);
    EXPECT_EQ(state.fillInAnswer, c.answer);
    EXPECT_EQ(question.boxLeft(190), c.left);
    EXPECT_EQ(question.boxWidth(), c.width);
}

// In "Let go, Go!" the third word is asked, but the box covers "go" at offset 4 and not "Go" at
// offset 8, because the search takes the first match.
INSTANTIATE_TEST_SUITE_P(
    Sentences, BoxPlace,
    ::testing::Values(BoxCase{"firstWord", "Hello, Amy!", 1, "Hello", 190, 60},
                      BoxCase{"lastWordLosesItsMark", "Hello, Amy!", 2, "Amy", 190 + 11 * 7, 36},
                      // "is" stands inside "This" first; found without regard to letter case.
                      BoxCase{"insideAnEarlierWord", "This is it.", 2, "is", 190 + 11 * 2, 24},
                      BoxCase{"caseFolded", "Let go, Go!", 3, "Go", 190 + 11 * 4, 24},
                      BoxCase{"chineseBytesCountTwo", "我 like it", 2, "like", 190 + 11 * 3, 48}),
    [](const auto& info) { return std::string(info.param.name); });

// One sentence of one word leaves no choice, so no script is needed. Neither letter case nor a
// trailing space is forgiven.
TEST_F(Question, TheAnswerIsComparedByteForByte) {
    question.open(items({"apple"}));
    ASSERT_EQ(question.setUp(random), SetUp::Asked);
    EXPECT_TRUE(question.isRight("apple"));
    EXPECT_FALSE(question.isRight("Apple"));
    EXPECT_FALSE(question.isRight("apple "));
    EXPECT_FALSE(question.isRight(""));
}

TEST(LabelWidth, TheDesignWidthUntilTheTextPassesIt) {
    EXPECT_EQ(fillin::labelWidthFor(ui::Text(42, 'a'), 464), 464);  // 462 px
    // 43 letters at 11 pixels make 473, past 464. The label then jumps to a fixed 600 instead of
    // growing to fit.
    EXPECT_EQ(fillin::labelWidthFor(ui::Text(43, 'a'), 464), 600);
    EXPECT_EQ(fillin::labelWidthFor("", 378), 378);
}

}  // namespace
