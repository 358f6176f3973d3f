// The word-order puzzle's rules on the model alone, without the run time:
// drawing a sentence (redraws, the parts check, pages without one, the
// bound), dealing its words into labels laid out left to right, building the
// line press by press with the labels' styles and widths, and judging it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exercisekit/tests/fakerandom.h"
#include "reading/tests/madeitems.h"
#include "wordorder/wordorderpuzzle.h"

namespace {

using exercisekittest::FakeRandom;
using wordorder::LabelStyle;
using wordorder::WordOrderPuzzle;
using Draw = WordOrderPuzzle::Draw;

reading::PageItems items(const std::vector<ui::Text>& sentences) { return readingtest::madeItems(sentences); }

class Puzzle : public ::testing::Test {
protected:
    wordorder::WordOrderState state;
    WordOrderPuzzle puzzle{state};
    FakeRandom random;

    // Opens on the sentences and deals sentence r with the words taken in
    // the order given (each a draw among the words left; a draw among one
    // takes nothing from the script).
    void dealt(const std::vector<ui::Text>& sentences, int r, std::initializer_list<int> order) {
        puzzle.open(items(sentences));
        if (sentences.size() > 1) random.then({r});
        random.then(order);
        ASSERT_EQ(puzzle.drawSentence(random, 0), Draw::Dealt);
    }
    std::vector<ui::Text> shownWords() const {
        std::vector<ui::Text> words;
        for (const auto& label : state.labels)
            if (label.shown) words.push_back(label.word);
        return words;
    }
};

TEST_F(Puzzle, OpensWithTheLabelsAtTheirDesignPlacesAndTheDesignPrompt) {
    puzzle.open(items({"a b"}));
    EXPECT_EQ(state.labels[0].left, 10);
    EXPECT_EQ(state.labels[0].width, 103);
    EXPECT_EQ(state.labels[9].left, 634);
    EXPECT_EQ(state.labels[9].width, 104);
    for (const auto& label : state.labels) EXPECT_FALSE(label.shown);
    EXPECT_EQ(state.arrangedLine, wordorder::kPrompt);
    EXPECT_FALSE(state.lineGrey);
}

TEST_F(Puzzle, TheDealTakesTheWordsInTheOrderDrawnLeftToRightWithGaps) {
    // "Where is the cat hiding?": the 3rd, then the 1st of those left, …
    dealt({"Where is the cat hiding?"}, 1, {3, 1, 3, 1});
    EXPECT_EQ(random.log.front(), "reseed");
    EXPECT_EQ(shownWords(), (std::vector<ui::Text>{"the", "Where", "hiding?", "is", "cat"}));
    const std::vector<int> widths{39, 65, 91, 26, 39};  // 13 px a byte
    const std::vector<int> lefts{10, 69, 154, 265, 311};  // label 1 stays, then 20 px gaps
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(state.labels[k - 1].width, widths[k - 1]) << k;
        EXPECT_EQ(state.labels[k - 1].left, lefts[k - 1]) << k;
        EXPECT_EQ(state.labels[k - 1].style, LabelStyle::Placed) << k;
    }
    EXPECT_FALSE(state.labels[5].shown);
    EXPECT_EQ(state.wordOrderSentence, "Where is the cat hiding?");
    EXPECT_EQ(state.askedItem, 1);
    EXPECT_EQ(state.wordOrderRoundCount, 1);
    EXPECT_EQ(state.arrangedLine, wordorder::kPrompt);  // the first round keeps the design's, in black
    EXPECT_FALSE(state.lineGrey);
}

struct SentenceDraw {
    const char* name;
    std::vector<ui::Text> sentences;
    Draw draw;
    const char* line;  // after the draw; nullptr: the prompt
};
void PrintTo(const SentenceDraw& c, std::ostream* os) { *os << c.name; }

class Drawing : public Puzzle, public ::testing::WithParamInterface<SentenceDraw> {};

TEST_P(Drawing, OnlySentencesThatCanBeArrangedAreDealt) {
    const SentenceDraw& c = GetParam();
    puzzle.open(items(c.sentences));
    state.wordOrderRoundCount = 1;  // a later round: the prompt in grey
    state.wordOrderSentence = "left from before";
    EXPECT_EQ(puzzle.drawSentence(random, 0), c.draw);
    EXPECT_EQ(state.arrangedLine, c.line ? c.line : wordorder::kPrompt);
    EXPECT_TRUE(state.lineGrey);
    EXPECT_EQ(state.wordOrderRoundCount, 2);
    if (c.draw != Draw::Dealt) EXPECT_TRUE(shownWords().empty());
    if (c.draw == Draw::NoPuzzle) EXPECT_EQ(state.wordOrderSentence, "");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Drawing,
    ::testing::Values(SentenceDraw{"twoWords", {"Thank you."}, Draw::Dealt, nullptr},
                      SentenceDraw{"aPlaceholderIsDrawnAgain", {"$", "Thank you."}, Draw::Redraw, nullptr},
                      SentenceDraw{"tenWordsAreDrawnAgain", {"a b c d e f g h i j", "Hi there"}, Draw::Redraw, nullptr},
                      SentenceDraw{"twoSpacesCannotBeMatched", {"I go  home.", "Hi there"}, Draw::Redraw, nullptr},
                      SentenceDraw{"noSentenceToArrange", {"$", "Hi!", "Sit down. "}, Draw::NoPuzzle, wordorder::kNoSentence},
                      SentenceDraw{"noItems", {}, Draw::NoPuzzle, wordorder::kNoSentence}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Puzzle, ItemsWhosePartsDisagreeGiveNoPuzzleAndNoMessage) {
    puzzle.open(readingtest::madeItemsWithClips({"A b", "C d"}, {}, 1));
    state.wordOrderSentence = "left from before";
    EXPECT_EQ(puzzle.drawSentence(random, 0), Draw::NoPuzzle);
    EXPECT_EQ(state.wordOrderSentence, "");
    EXPECT_EQ(random.log, std::vector<std::string>{"reseed"});  // nothing is drawn
}

TEST_F(Puzzle, AfterTheBoundTheUsableSentencesAreDrawnAmongAlone) {
    puzzle.open(items({"$", "$", "Thank you.", "$"}));
    random.then({1});  // the only usable one
    EXPECT_EQ(puzzle.drawSentence(random, exercisekit::kMaxRandomDraws), Draw::Dealt);
    EXPECT_EQ(random.log[1], "draw 1..1");
    EXPECT_EQ(state.askedItem, 3);
}

// --- Pressing and judging ------------------------------------------------------

TEST_F(Puzzle, APressHighlightsItsLabelAndTheNextCalmsItAgain) {
    dealt({"apple pears"}, 1, {1});  // apple 65, pears 65
    EXPECT_EQ(puzzle.press(1), 0);
    EXPECT_EQ(state.labels[0].width, 97);  // 97.5 truncated
    EXPECT_EQ(state.labels[0].style, LabelStyle::Pressed);
    EXPECT_EQ(state.arrangedLine, " apple");
    EXPECT_FALSE(state.lineGrey);
    EXPECT_TRUE(state.redoShown);
    EXPECT_EQ(puzzle.press(2), 1);
    EXPECT_EQ(state.labels[0].width, 64);  // 64.67 truncated
    EXPECT_EQ(state.labels[0].style, LabelStyle::Released);
    EXPECT_EQ(state.labels[1].width, 97);
    EXPECT_EQ(state.arrangedLine, " apple pears");
    EXPECT_EQ(state.lastPressedWord, 2);
    EXPECT_EQ(state.wordOrderPressCount, 2);
}

TEST_F(Puzzle, TheSameLabelTwiceInARowIsCalmedAndHighlightedAgain) {
    dealt({"apple pears"}, 1, {1});
    puzzle.press(1);
    EXPECT_EQ(puzzle.press(1), 1);
    EXPECT_EQ(state.labels[0].width, 96);  // 65 -> 97 -> 64 -> 96
    EXPECT_EQ(state.labels[0].style, LabelStyle::Pressed);
    EXPECT_EQ(state.arrangedLine, " apple apple");
}

struct CheckCase {
    const char* name;
    std::vector<int> presses;  // labels, in order
    bool right;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class Checking : public Puzzle, public ::testing::WithParamInterface<CheckCase> {};

// "Go go, go" dealt as labels "go" "Go" "go,": the trimmed line against the sentence.
TEST_P(Checking, TheTrimmedLineMustBeTheSentence) {
    dealt({"Go go, go"}, 1, {3, 1});
    ASSERT_EQ(shownWords(), (std::vector<ui::Text>{"go", "Go", "go,"}));
    for (int k : GetParam().presses) puzzle.press(k);
    EXPECT_EQ(puzzle.check(), GetParam().right);
    EXPECT_EQ(state.wordOrderPressCount, 0);
    if (GetParam().right) {
        EXPECT_EQ(state.arrangedLine, " Go go, go");  // the pupil's words stay
    } else {
        EXPECT_EQ(state.arrangedLine, wordorder::kStartAgain);
        EXPECT_TRUE(state.lineGrey);
    }
    if (!GetParam().presses.empty()) EXPECT_EQ(state.labels[state.lastPressedWord - 1].style, LabelStyle::Released);
}

INSTANTIATE_TEST_SUITE_P(Orders, Checking,
                         ::testing::Values(CheckCase{"right", {2, 3, 1}, true},
                                           CheckCase{"letterCaseCounts", {1, 3, 2}, false},
                                           CheckCase{"aWordTwice", {2, 3, 3}, false},
                                           CheckCase{"tooFew", {2, 3}, false},
                                           CheckCase{"nothingPressedComparesThePrompt", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Puzzle, AfterACheckTheNextPressStartsANewLine) {
    dealt({"apple pears"}, 1, {1});
    puzzle.press(2);
    puzzle.check();
    puzzle.press(1);
    EXPECT_EQ(state.arrangedLine, " apple");
    EXPECT_EQ(state.labels[1].width, 97);  // a check leaves the width as it is
}

TEST_F(Puzzle, RedoStartsAgainAndTheAnswerDoesNotCountAsAPress) {
    dealt({"apple pears"}, 1, {1});
    puzzle.press(1);
    puzzle.redo();
    EXPECT_EQ(state.arrangedLine, wordorder::kStartAgain);
    EXPECT_TRUE(state.lineGrey);
    EXPECT_EQ(state.wordOrderPressCount, 0);
    puzzle.press(2);
    puzzle.showAnswer();
    EXPECT_EQ(state.arrangedLine, "apple pears");
    EXPECT_FALSE(state.lineGrey);
    puzzle.press(1);  // the count ran on: the word is added to the shown answer
    EXPECT_EQ(state.arrangedLine, "apple pears apple");
}

TEST_F(Puzzle, WithoutAPuzzleNothingIsRight) {
    puzzle.open(items({"$"}));
    ASSERT_EQ(puzzle.drawSentence(random, 0), Draw::NoPuzzle);
    puzzle.showAnswer();
    EXPECT_EQ(state.arrangedLine, "");
    EXPECT_FALSE(puzzle.check());
}

TEST(UsableSentence, DesignPlaces) {
    EXPECT_EQ(wordorder::designLeft(1), 10);
    EXPECT_EQ(wordorder::designLeft(2), 79);
    EXPECT_EQ(wordorder::designWidth(1), 103);
    EXPECT_EQ(wordorder::designWidth(2), 104);
}

}  // namespace
