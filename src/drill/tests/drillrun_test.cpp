// The drill's rules on the model alone, without the run time: a lesson's
// words in textbook and in random order, the end of a run, the verdicts and
// the error record, and the counter text.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/content.h"
#include "drill/drillrun.h"
#include "exercisekit/tests/fakerandom.h"
#include "core/text.h"

namespace {

using drill::DrillRun;
using exercisekittest::FakeRandom;

class Run : public ::testing::Test {
protected:
    drill::DrillState state;
    DrillRun run{state};
    FakeRandom random;

    // Presents words until the run ends; the meanings in the order heard.
    std::vector<ui::Text> presentAll(int order) {
        std::vector<ui::Text> meanings;
        while (auto word = run.presentNext(order, random)) meanings.push_back(word->meaning);
        return meanings;
    }
};

TEST_F(Run, StartLoadsTheLessonsWordsMeaningsAndClips) {
    run.start(6);
    const content::LinePairs lesson = content::splitLinePairs(content::drillLesson(6).words);
    EXPECT_EQ(state.wordCount, 19);
    EXPECT_EQ(state.meaningCount, 19);
    EXPECT_EQ(state.lessonClips.count(), 20);  // the last is never played
    EXPECT_EQ(state.drillWords.items(), lesson.first);
    EXPECT_EQ(state.drillMeanings.items(), lesson.second);
    EXPECT_EQ(state.wordPool.count(), 19);
    EXPECT_EQ(state.wordIndex, 0);
    EXPECT_EQ(state.lessonClips[1].data(), content::drillLesson(6).clips[0].data());  // a view, not a copy
}

TEST_F(Run, TextbookOrderPresentsEveryWordInItsPlaceThenEnds) {
    run.start(1);
    random.log.clear();
    const std::vector<ui::Text> heard = presentAll(drill::kTextbookOrderValue);
    EXPECT_EQ(heard, state.drillMeanings.items());
    // A reseed for every word and one at the end, and no draw at all.
    EXPECT_EQ(random.log, std::vector<std::string>(14, "reseed"));
    EXPECT_EQ(state.wordIndex, 14);
}

TEST_F(Run, RandomOrderDrawsFromThePoolSoEveryWordComesOnce) {
    run.start(1);
    // Always the last of the pool: the words come in reverse.
    for (int left = 13; left >= 1; --left) random.then({left});
    const std::vector<ui::Text> heard = presentAll(2);
    std::vector<ui::Text> reversed(state.drillMeanings.items().rbegin(), state.drillMeanings.items().rend());
    EXPECT_EQ(heard, reversed);
    EXPECT_EQ(random.log[1], "draw 1..13");
    EXPECT_EQ(random.log[3], "draw 1..12");
    EXPECT_TRUE(state.wordPool.empty());
}

TEST_F(Run, TheOrderIsReadForEveryWord) {
    run.start(2);
    random.then({2});
    ASSERT_TRUE(run.presentNext(2, random));  // random: word 2 of the pool
    EXPECT_EQ(state.answerWord, state.drillWords[2]);
    ASSERT_TRUE(run.presentNext(drill::kTextbookOrderValue, random));  // textbook: the second word
    EXPECT_EQ(state.answerWord, state.drillWords[2]);
    EXPECT_EQ(state.replayClip.data(), state.lessonClips[2].data());
}

TEST_F(Run, ALessonOutsideTheItemsLoadsNothingAndEndsAtOnce) {
    run.start(3);
    const int clips = state.lessonClips.count();
    run.start(7);
    EXPECT_EQ(state.wordCount, 0);
    EXPECT_EQ(state.lessonClips.count(), clips);  // kept as it was
    EXPECT_FALSE(run.presentNext(1, random));
    EXPECT_EQ(run.errorRecord(), "");
}

TEST_F(Run, WrongAndSkippedWordsAreRecordedInOrder) {
    run.start(1);
    ASSERT_TRUE(run.presentNext(1, random));
    const ui::Text first = ui::concat({state.drillWords[1], state.drillMeanings[1], "\r\n"});
    EXPECT_TRUE(run.confirm(state.drillWords[1]));
    ASSERT_TRUE(run.presentNext(1, random));
    EXPECT_FALSE(run.confirm("nothing like it"));
    ASSERT_TRUE(run.presentNext(1, random));
    run.skip();
    const ui::Text second = ui::concat({state.drillWords[2], state.drillMeanings[2], "\r\n"});
    const ui::Text third = ui::concat({state.drillWords[3], state.drillMeanings[3], "\r\n"});
    EXPECT_EQ(state.errorList, (ui::List<ui::Text>{second, third}));
    // One missed word a line, an empty line after each.
    EXPECT_EQ(run.errorRecord(), ui::concat({second, "\r\n", third, "\r\n"}));
    EXPECT_NE(first, second);
    run.resetChoices();
    EXPECT_EQ(run.errorRecord(), "");
    EXPECT_EQ(state.wordIndex, 3);  // the run goes on
}

struct CounterCase {
    const char* name;
    const char* item;
    int meanings, errors;
    bool finished;
    const char* text;
};
void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

class Counter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(Counter, SixPartsWithNothingBetween) {
    const CounterCase& c = GetParam();
    drill::DrillState state;
    state.meaningCount = c.meanings;
    for (int i = 0; i < c.errors; ++i) state.errorList.append("x\r\n");
    EXPECT_EQ(DrillRun(state).counterText(c.item, c.finished), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Counter,
    ::testing::Values(CounterCase{"startOfLessonOne", "Unit 1", 13, 0, false, "Unit 1共13个单词。目前错误0个"},
                      CounterCase{"runningWithErrors", "Unit 6", 19, 4, false, "Unit 6共19个单词。目前错误4个"},
                      CounterCase{"finished", "Unit 3", 22, 22, true, "Unit 3共22个单词。共错误22个"},
                      CounterCase{"noLesson", "", 0, 0, true, "共0个单词。共错误0个"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
