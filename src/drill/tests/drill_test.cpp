// The word drill through the pupil's hands: opening the drill page, a run
// from Start to the message after its last word, answers and skips, both
// orders, the meaning switch, the combo boxes mid-run, leaving and coming
// back, and the tool bar on the drill page.
#include <algorithm>
#include <map>
#include <set>

#include "drill/tests/drillfixture.h"

namespace drilltest {
namespace {

// These tests act as the pupil through the fixture's helpers, then compare what the page shows and
// plays with the DrillState behind it. GoogleTest builds a new fixture for each test, and SetUp
// opens the window, so no run carries over from one test to the next. Counts of plays and stops
// are taken just before the action under test, so that only their difference matters. Two
// numberings meet here: the state's lists, wordIndex and the Clip hashes count from 1, while the
// vectors in LessonText count from 0, so word k is words[k - 1].
class Drill : public DrillFixture {
protected:
    void SetUp() override {
        DrillFixture::SetUp();
        open();
    }
    // Starts lesson 1 on the drill page, as a pupil does right after start-up.
    void startLessonOne() {
        openDrill();
        start();
    }
};

TEST_F(Drill, StartAtProgramStartDrillsLessonOneInTextbookOrderAndPlaysTheFirstWordAtOnce) {
    openDrill();
    // Counted after the page has opened, so the one extra play below can only come from Start.
    const int playsBefore = sound.playCount();
    start();

    ASSERT_EQ(sound.playCount(), playsBefore + 1);
    EXPECT_EQ(lastPlayedHash(), lessonClipHash(1, 1));
    EXPECT_EQ(text(kCounter), runningCounter("Unit 1", 13, 0));
    const LessonText lesson = lessonText(1);
    EXPECT_EQ(text(kMeaning), lesson.meanings[0]);
    EXPECT_EQ(state.answerWord, lesson.words[0]);
    // Both counts matter: the counter label shows meaningCount, but presentNext ends the run by
    // wordCount. If the two lists of a lesson differed in length, the label would promise one
    // number and the run would stop at another.
    EXPECT_EQ(state.wordCount, 13);
    EXPECT_EQ(state.meaningCount, 13);

    // Running: Start is off, the answer controls are on, the word box has the focus.
    EXPECT_TRUE(disabled(kStart));
    for (const char* name : {kConfirm, kReplay, kSkip}) EXPECT_FALSE(disabled(name)) << name;
    EXPECT_TRUE(visible(kWordBox));
    EXPECT_FALSE(disabled(kWordBox));
    EXPECT_FALSE(visible(kErrorRecord));
    EXPECT_EQ(rt.focused(), c(kWordBox));
    EXPECT_EQ(rt.readProperty(c(kWordBox), Role::Font).toFont(), (ui::Font{"宋体", 22, false}));

    // Textbook order: the next answer brings word 2.
    answer(lesson.words[0]);
    // Answering raised wordIndex from 1 to 2, and in textbook order that index is itself the word
    // number.
    EXPECT_EQ(lastPlayedHash(), lessonClipHash(1, 2));
    EXPECT_EQ(text(kMeaning), lesson.meanings[1]);
}

struct AnswerCase {
    const char* name;
    const char* typed;  // what the pupil types for lesson 1's first word, "library"
    bool right;
};
// GoogleTest finds this overload by argument type and prints the row's name in a failure message
// instead of the raw bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class DrillAnswers : public Drill, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DrillAnswers, TheTypedTextIsComparedExactly) {
    startLessonOne();
    // The rows are spelled for this one word. If the lesson data began with another, every row
    // would be judged against the wrong text, so the test stops here.
    ASSERT_EQ(state.answerWord, "library");
    const int stopsBefore = sound.stopCount();
    answer(GetParam().typed);

    EXPECT_EQ(sound.stopCount(), stopsBefore + 1);
    EXPECT_EQ(text(kMark), GetParam().right ? kRight : kWrong);
    if (GetParam().right) {
        EXPECT_TRUE(state.errorList.empty());
    } else {
        ASSERT_EQ(state.errorList.count(), 1);
        // An entry is word, meaning and one CR LF with no separator between them. The second CR LF
        // seen in the record is added by errorRecord, not stored here.
        EXPECT_EQ(state.errorList[1], ui::concat({"library", lessonText(1).meanings[0], "\r\n"}));
    }
    // The box is emptied and keeps the focus for the next word.
    EXPECT_EQ(text(kWordBox), "");
    EXPECT_EQ(rt.focused(), c(kWordBox));
    // Right or wrong, one answer moves the run on by one word; there is no second try.
    EXPECT_EQ(state.wordIndex, 2);
}

// Only the stored word is ever trimmed. "library" is stored without a space at its end, so
// "library " fails the exact comparison and the second one is not tried. The function passed last
// turns each row into part of the test's name, which GoogleTest wants unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Answers, DrillAnswers,
                         ::testing::Values(AnswerCase{"exact", "library", true},
                                           AnswerCase{"capitalised", "Library", false},
                                           AnswerCase{"upperCase", "LIBRARY", false},
                                           AnswerCase{"spaceBefore", " library", false},
                                           AnswerCase{"spaceAfter", "library ", false},
                                           AnswerCase{"empty", "", false},
                                           AnswerCase{"letterMissing", "librar", false},
                                           AnswerCase{"fullWidthSpaceAfter", "library\xA1\xA1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MatchCase {
    const char* name;
    const char* typed;
    const char* stored;
    bool matches;
};
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class AnswerMatches : public ::testing::TestWithParam<MatchCase> {};

// Calls the rule directly, without the drill page, so stored words can be tried that lesson 1 does
// not offer.
TEST_P(AnswerMatches, TheStoredWordMatchesWithAndWithoutItsTrailingSpaces) {
    EXPECT_EQ(drill::answerMatches(GetParam().typed, GetParam().stored), GetParam().matches);
}

// A stored word matches in full or with all its trailing spaces gone, nothing in between. "first
// floor  " has 13 characters and is cut to 11, so "first floor " with 12 equals neither. For a
// stored "  " the cut runs down to length 0, where the check on end stops it, and the empty answer
// then matches. Leading and inner spaces are never cut.
INSTANTIATE_TEST_SUITE_P(
    Rows, AnswerMatches,
    ::testing::Values(MatchCase{"storedSpaceTypedWithout", "gym", "gym ", true},
                      MatchCase{"storedSpacesTypedWithout", "first floor", "first floor  ", true},
                      MatchCase{"storedSpaceTypedWith", "gym ", "gym ", true},
                      MatchCase{"storedSpacesTypedInPart", "first floor ", "first floor  ", false},
                      MatchCase{"moreSpacesThanStored", "gym  ", "gym ", false},
                      MatchCase{"plainWordTypedWithSpace", "gym ", "gym", false},
                      MatchCase{"leadingSpaceOfStoredCounts", "gym", " gym", false},
                      MatchCase{"innerSpaceCounts", "firstfloor", "first floor", false},
                      MatchCase{"caseCounts", "Gym", "gym ", false},
                      MatchCase{"emptyAgainstSpaces", "", "  ", true},
                      MatchCase{"emptyAgainstWord", "", "gym ", false},
                      MatchCase{"apostrophe", "teachers' office", "teachers' office", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Writing to answerWord is enough to set this up, because confirm judges against that copy of the
// current word and does not look into drillWords again.
TEST_F(Drill, AStoredWordWithATrailingSpaceIsMatchedByTheWordWithoutIt) {
    startLessonOne();
    // GIVEN the current word as stored ends in a space the pupil cannot see
    state.answerWord = "library ";
    // WHEN the pupil types the word
    answer("library");
    // THEN it is right, and nothing is recorded
    EXPECT_EQ(text(kMark), kRight);
    EXPECT_TRUE(state.errorList.empty());
}

TEST_F(Drill, TheCounterIsWrittenBeforeEachWordWithTheErrorsUpToTheAnswerJustGiven) {
    startLessonOne();
    const LessonText lesson = lessonText(1);
    answer("wrong");
    EXPECT_EQ(text(kCounter), runningCounter("Unit 1", 13, 1));
    click(kSkip);
    EXPECT_EQ(text(kCounter), runningCounter("Unit 1", 13, 2));
    // The wrong answer used up word 1 and the skip word 2, so the third word is the one now asked.
    // Being right, it leaves the count at 2.
    answer(lesson.words[2]);
    EXPECT_EQ(text(kMark), kRight);
    EXPECT_EQ(text(kCounter), runningCounter("Unit 1", 13, 2));
}

TEST_F(Drill, SkipRecordsTheWordWithoutChangingTheMark) {
    startLessonOne();
    const LessonText lesson = lessonText(1);
    answer(lesson.words[0]);
    ASSERT_EQ(text(kMark), kRight);
    // Text left in the box must be thrown away by a skip, not judged: the mark stays as word 1
    // left it and the box ends up empty.
    rt.userSetContent(c(kWordBox), "half typed");
    const int stopsBefore = sound.stopCount();

    click(kSkip);

    EXPECT_EQ(sound.stopCount(), stopsBefore + 1);
    EXPECT_EQ(text(kMark), kRight);
    EXPECT_EQ(text(kWordBox), "");
    ASSERT_EQ(state.errorList.count(), 1);
    // The recorded word is the second, since the right answer to the first had already moved the
    // run on before the skip.
    EXPECT_EQ(state.errorList[1], ui::concat({lesson.words[1], lesson.meanings[1], "\r\n"}));
    EXPECT_EQ(lastPlayedHash(), lessonClipHash(1, 3));
    EXPECT_FALSE(disabled(kSkip));
}

TEST_F(Drill, ReplayStopsAndPlaysTheCurrentWordAgain) {
    startLessonOne();
    answer("x");
    // Taken after the answer, which itself stops one Clip and plays the next; otherwise those
    // would be counted as part of the replay.
    const int plays = sound.playCount(), stops = sound.stopCount();
    click(kReplay);
    EXPECT_EQ(sound.playCount(), plays + 1);
    EXPECT_EQ(sound.stopCount(), stops + 1);
    EXPECT_TRUE(sound.log.back().hash == lessonClipHash(1, 2));
    // A replay uses the Clip kept in replayClip and does not ask for the next word, so the run
    // stays at word 2.
    EXPECT_EQ(state.wordIndex, 2);
}

TEST_F(Drill, TheEndOfARunShowsTheMessageThenTheFinalCounterAndTheRecord) {
    const LessonText lesson = lessonText(1);
    Text counterWhileOpen, recordWhileOpen;
    // Starts as true so that the check for false below fails if the callback never runs.
    bool recordShownWhileOpen = true;
    // The labels have changed again by the time the last answer returns, so their state during the
    // message has to be copied from inside it.
    messages.whileOpen = [&] {
        counterWhileOpen = text(kCounter);
        recordWhileOpen = text(kErrorRecord);
        recordShownWhileOpen = visible(kErrorRecord);
    };
    startLessonOne();
    // Word 2 wrong, word 5 skipped, word 13 wrong; the rest right.
    for (int k = 1; k <= 13; ++k) {
        // Adding an "s" to the stored word makes an answer that cannot match, since the comparison
        // is exact and only spaces are ever cut from the stored side.
        if (k == 2 || k == 13)
            answer(ui::concat({lesson.words[k - 1], "s"}));
        else if (k == 5)
            click(kSkip);
        else
            answer(lesson.words[k - 1]);
        // The message must come after the thirteenth answer and not sooner, so the log is checked
        // after each of the first twelve.
        if (k < 13) {
            EXPECT_TRUE(messages.log.empty()) << "word " << k;
        }
    }

    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, kLastWord);
    EXPECT_EQ(messages.log[0].title, "信息：");
    EXPECT_FALSE(messages.log[0].yesNo);
    // While the box is open: the running counter with the final count, no record yet.
    EXPECT_EQ(counterWhileOpen, runningCounter("Unit 1", 13, 3));
    EXPECT_FALSE(recordShownWhileOpen);
    EXPECT_EQ(recordWhileOpen, "");

    // After OK: the final counter and one entry a line, an empty line after each.
    EXPECT_EQ(text(kCounter), finalCounter("Unit 1", 13, 3));
    // Entries stand in the order the words were missed: 2, 5 and 13. Each has two CR LF pairs
    // behind it, one from the entry and one from errorRecord, and the last entry has them too.
    const Text expected = ui::concat({lesson.words[1], lesson.meanings[1], "\r\n\r\n", lesson.words[4],
                                      lesson.meanings[4], "\r\n\r\n", lesson.words[12], lesson.meanings[12],
                                      "\r\n\r\n"});
    EXPECT_EQ(text(kErrorRecord), expected);
    EXPECT_TRUE(visible(kErrorRecord));
    EXPECT_FALSE(visible(kWordBox));
    EXPECT_FALSE(disabled(kStart));
    for (const char* name : {kConfirm, kReplay, kSkip}) EXPECT_TRUE(disabled(name)) << name;
    // The mark and the meaning keep the last texts.
    EXPECT_EQ(text(kMark), kWrong);
    // The request for a fourteenth word returns before it touches the current word or its meaning,
    // so those of word 13 remain. For the same reason nothing is played, and the play count stays
    // at 13.
    EXPECT_EQ(text(kMeaning), lesson.meanings[12]);
    EXPECT_EQ(sound.playCount(), 13);
}

TEST_F(Drill, ARunWithoutErrorsStillEndsWithTheMessageAndLeavesTheRecordEmpty) {
    const LessonText lesson = lessonText(1);
    startLessonOne();
    // Going through the lesson's list from front to back gives right answers only because the run
    // is in textbook order.
    for (const Text& word : lesson.words) answer(word);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(text(kCounter), finalCounter("Unit 1", 13, 0));
    EXPECT_EQ(text(kErrorRecord), "");
    EXPECT_TRUE(visible(kErrorRecord));
}

TEST_F(Drill, TheRecordOfAFinishedRunLiesInFrontOfTheMeaningItKeeps) {
    startLessonOne();
    for (int k = 1; k <= 13; ++k) click(kSkip);
    // Without a visible, filled meaning label underneath, the hit test below would say nothing
    // about which of the two lies in front.
    ASSERT_FALSE(text(kMeaning).empty());
    ASSERT_TRUE(visible(kMeaning));
    // A point of the meaning label inside the record.
    const auto [left, top] = rt.windowPosition(c(kMeaning));
    EXPECT_EQ(rt.hitTest(win, left + 20, top + 10), c(kErrorRecord));
}

TEST_F(Drill, StartAfterARunBeginsANewOneWithAnEmptyHiddenRecord) {
    startLessonOne();
    for (int k = 1; k <= 13; ++k) click(kSkip);
    // Makes sure there is an old record to clear; an empty one would let the checks after the new
    // start pass for nothing.
    ASSERT_FALSE(text(kErrorRecord).empty());
    start();
    EXPECT_EQ(text(kErrorRecord), "");
    EXPECT_FALSE(visible(kErrorRecord));
    EXPECT_TRUE(visible(kWordBox));
    EXPECT_TRUE(state.errorList.empty());
    // Start first sets the index to 0 and empties the error list, then presenting the first word
    // raises the index to 1.
    EXPECT_EQ(state.wordIndex, 1);
    EXPECT_EQ(text(kCounter), runningCounter("Unit 1", 13, 0));
    EXPECT_EQ(lastPlayedHash(), lessonClipHash(1, 1));
}

struct RunCase {
    int lesson;
    bool random;
    int words;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << "lesson" << c.lesson << (c.random ? "Random" : "Textbook"); }

class DrillRuns : public Drill, public ::testing::WithParamInterface<RunCase> {};

// A run presents exactly the lesson's words, each once: in textbook order in
// their order, in random order in any; the extra Clip of lesson 6 never sounds.
TEST_P(DrillRuns, ARunPresentsEveryWordOfTheLessonOnce) {
    const RunCase& run = GetParam();
    openDrill();
    chooseLesson(run.lesson);
    if (run.random) chooseRandomOrder();
    start();

    const LessonText lesson = lessonText(run.lesson);
    // The expected counts are written out in runCases, so a lesson that loses or gains a word
    // fails here first.
    ASSERT_EQ(static_cast<int>(lesson.words.size()), run.words);
    // Leads back from the sound heard to the word's number, which a random run gives no other way
    // to predict. It relies on the Clips of a lesson being distinct: two equal ones would share a
    // key and the later number would win.
    std::map<std::uint64_t, int> clipOfWord;
    for (int k = 1; k <= run.words; ++k) clipOfWord[lessonClipHash(run.lesson, k)] = k;

    std::vector<int> presented;
    // Bounded by the number of words as well as by the message, so a run that never ends cannot
    // hang the test, and one that ends early is caught by the size check below.
    for (int step = 0; step < run.words && messages.log.empty(); ++step) {
        const auto it = clipOfWord.find(lastPlayedHash());
        ASSERT_NE(it, clipOfWord.end()) << "a Clip that is no word of the lesson";
        const int k = it->second;
        presented.push_back(k);
        // The meaning and the expected word belong to the Clip heard.
        EXPECT_EQ(text(kMeaning), lesson.meanings[k - 1]);
        EXPECT_EQ(state.answerWord, lesson.words[k - 1]);
        // The answer is chosen from the Clip heard, not from the state. A right mark therefore
        // shows that sound, meaning and expected word were taken with the same number.
        answer(lesson.words[k - 1]);
        EXPECT_EQ(text(kMark), kRight);
    }
    EXPECT_EQ(static_cast<int>(presented.size()), run.words);
    EXPECT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(sound.playCount(), run.words);
    EXPECT_EQ(text(kCounter), finalCounter(ui::concat({"Unit ", ui::intToText(run.lesson)}).c_str(), run.words, 0));

    std::vector<int> sorted = presented;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(run.words);
    for (int k = 1; k <= run.words; ++k) all[k - 1] = k;
    // Once sorted, the numbers must be exactly 1 to n: a word drawn twice or left out would show
    // as a repeat or a gap. The order itself is fixed for textbook runs only, which is checked
    // next.
    EXPECT_EQ(sorted, all);
    if (!run.random) {
        EXPECT_EQ(presented, all);
    }

    // This lesson has 20 Clips for 19 words. The word pool is filled from the number of words, so
    // number 20 can never be drawn, and textbook order stops at 19.
    if (run.lesson == 6) {
        ASSERT_EQ(content::drillLesson(6).clips.size(), 20u);
        for (const auto& e : sound.plays()) EXPECT_NE(e.hash, lessonClipHash(6, 20));
    }
}

// Gives twelve cases, each lesson in both orders. The array counts from 0 and lessons from 1, so
// lesson 3 takes the second index and gets 22.
std::vector<RunCase> runCases() {
    const int words[] = {13, 18, 22, 16, 16, 19};
    std::vector<RunCase> out;
    for (int lesson = 1; lesson <= 6; ++lesson)
        for (bool random : {false, true}) out.push_back({lesson, random, words[lesson - 1]});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Lessons, DrillRuns, ::testing::ValuesIn(runCases()), [](const auto& info) {
    return std::string("lesson") + std::to_string(info.param.lesson) + (info.param.random ? "Random" : "Textbook");
});

TEST_F(Drill, RandomOrderDrawsDifferentSequencesOnDifferentRuns) {
    openDrill();
    chooseLesson(3);
    chooseRandomOrder();
    std::set<std::vector<std::uint64_t>> sequences;
    for (int run = 0; run < 4; ++run) {
        // Both logs are emptied for each run. The loop below waits for the message, so one left
        // from the run before would end it at once, and old plays would lengthen the sequence.
        sound.log.clear();
        messages.log.clear();
        start();
        while (messages.log.empty()) click(kSkip);
        std::vector<std::uint64_t> heard;
        for (const auto& e : sound.plays()) heard.push_back(e.hash);
        EXPECT_EQ(heard.size(), 22u);
        // A set keeps equal sequences once, so its size is the number of different orders heard in
        // the four runs.
        sequences.insert(heard);
        // presentNext reseeds before every word, so time is moved on between runs to keep a seed
        // taken from the clock from repeating.
        clock.advance(1);
    }
    // 22 words: four equal shuffles in a row would mean the generator is not reseeded.
    EXPECT_GT(sequences.size(), 1u);
}

TEST_F(Drill, TheOrderIsReadAgainForEveryWordOfARunThatGoesOn) {
    startLessonOne();
    chooseRandomOrder();
    // The run goes on through Enter; every word still comes from the lesson.
    std::set<std::uint64_t> heard{lastPlayedHash()};
    // Textbook order does not take words out of the pool, so after the switch it still holds all
    // 13, word 1 included. The 12 draws that follow can bring word 1 a second time, which is why
    // the test asks only that each Clip belongs to the lesson and not that all 13 differ.
    for (int k = 2; k <= 13; ++k) {
        // After the switch the next word cannot be foreseen, so the answer is read from the state.
        answer(state.answerWord);
        heard.insert(lastPlayedHash());
    }
    answer(state.answerWord);
    EXPECT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(sound.playCount(), 13);
    for (std::uint64_t h : heard) {
        bool ofLesson = false;
        for (int k = 1; k <= 13; ++k) ofLesson = ofLesson || h == lessonClipHash(1, k);
        EXPECT_TRUE(ofLesson);
    }
    // The mode is stored again with each word presented. Any value other than kTextbookOrderValue,
    // which is 1, draws at random.
    EXPECT_EQ(state.orderMode, 2);
}

TEST_F(Drill, TheMeaningSwitchHidesTheMeaningForTheFollowingWordsUntilCheckedAgain) {
    startLessonOne();
    const LessonText lesson = lessonText(1);
    ASSERT_TRUE(visible(kMeaning));
    click(kMeaningSwitch);
    EXPECT_EQ(num(kMeaningSwitch, Role::Checked), 0);
    EXPECT_FALSE(visible(kMeaning));

    answer(lesson.words[0]);
    click(kSkip);
    EXPECT_FALSE(visible(kMeaning));
    // One answer and one skip have led from word 1 to word 3, which is index 2 here.
    EXPECT_EQ(text(kMeaning), lesson.meanings[2]);  // written into the hidden label

    click(kMeaningSwitch);
    EXPECT_TRUE(visible(kMeaning));
    EXPECT_EQ(text(kMeaning), lesson.meanings[2]);
}

// One choice made in a combo box while a run is going on; index is the item's position in the
// list, counted from 0.
struct ComboCase {
    const char* name;
    bool lessonCombo;
    int index;
};
void PrintTo(const ComboCase& c, std::ostream* os) { *os << c.name; }

class DrillComboMidRun : public Drill, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(DrillComboMidRun, DisablesTheAnswerButtonsButEnterStillChecksTheCurrentWord) {
    startLessonOne();
    const LessonText lesson = lessonText(1);
    answer("wrong");
    ASSERT_EQ(state.errorList.count(), 1);
    const Text current = state.answerWord;
    const Text counter = text(kCounter);

    rt.userSelectItem(c(GetParam().lessonCombo ? kLessonCombo : kOrderCombo), GetParam().index);

    EXPECT_FALSE(disabled(kStart));
    for (const char* name : {kConfirm, kReplay, kSkip}) EXPECT_TRUE(disabled(name)) << name;
    EXPECT_TRUE(visible(kWordBox));
    EXPECT_FALSE(disabled(kWordBox));
    EXPECT_FALSE(visible(kErrorRecord));
    // Choosing an item clears the errors alone. The word list, the index and the current word
    // stay, and so Enter can still be judged against the old run.
    EXPECT_TRUE(state.errorList.empty());
    EXPECT_EQ(state.answerWord, current);
    EXPECT_EQ(state.wordIndex, 2);
    // The label still counts one error although the list is already empty; it is rewritten with
    // the next word.
    EXPECT_EQ(text(kCounter), counter);  // labels keep their texts
    EXPECT_EQ(text(kMark), kWrong);

    // Enter in the word box checks against the run's word and goes on.
    answer(lesson.words[1]);
    EXPECT_EQ(text(kMark), kRight);
    EXPECT_EQ(state.wordIndex, 3);
    // Going on to the next word turns Skip back on, while Confirm stays off.
    EXPECT_FALSE(disabled(kSkip));
    EXPECT_TRUE(disabled(kConfirm));
    EXPECT_EQ(state.drillWords.count(), 13);  // the new lesson waits for Start
}

// The second row picks the item already selected: choosing the same lesson again resets the errors
// just as a different one does.
INSTANTIATE_TEST_SUITE_P(Combos, DrillComboMidRun,
                         ::testing::Values(ComboCase{"lessonChanged", true, 3}, ComboCase{"lessonSame", true, 0},
                                           ComboCase{"orderTextbook", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drill, ALessonChosenMidRunIsDrilledFromTheNextStart) {
    startLessonOne();
    chooseLesson(4);
    start();
    // Start empties the old lists before loading, so the count is lesson 4's 16 alone and not
    // added to the 13 of lesson 1.
    EXPECT_EQ(state.wordCount, 16);
    EXPECT_EQ(text(kCounter), runningCounter("Unit 4", 16, 0));
    EXPECT_EQ(lastPlayedHash(), lessonClipHash(4, 1));
}

TEST_F(Drill, OpeningTheDrillPageTidiesTheReadingPageAndLeavesTheDrillAlone) {
    click("超级按钮_下一页");
    click("超级按钮_下一页");  // page 2
    // The overlays are switched on first, so that finding them disabled afterwards is the work of
    // opening the drill page.
    reading::setQuizOverlays(ctx, reading::OverlayState::Enabled);
    rt.playClip(ui::toByteSet(g.pageItems[1].clip));
    const int stops = sound.stopCount();

    openDrill();

    EXPECT_EQ(page(), content::kDrillPage);
    EXPECT_EQ(sound.stopCount(), stops + 1);
    // The drill page is shown without becoming the current page: the index keeps the page the
    // pupil came from, and paging back starts from there.
    EXPECT_EQ(g.currentPageIndex, 2);
    EXPECT_TRUE(g.pageItems.empty());
    ui::FindCriteria overlays;
    overlays.namePrefix = Text("透明标签练一练是否错误");
    const ui::FoundList found = rt.findComponents(win, overlays);
    // With no overlay found, the loop that follows would pass without checking anything.
    ASSERT_FALSE(found.empty());
    for (ComponentRef overlay : found) EXPECT_TRUE(rt.readInt(overlay, Role::Disabled));
    for (const char* name : {"超级按钮_排序", "超级按钮_找一找", "超级按钮_练一练", "超级按钮_填一填",
                             "超级按钮_中文提示", "超级按钮_下一页"})
        EXPECT_TRUE(disabled(name)) << name;
    EXPECT_FALSE(disabled("超级按钮_上一页"));
    EXPECT_FALSE(disabled("组合框课程选择"));
    // The panel is in its start state.
    EXPECT_FALSE(disabled(kStart));
    EXPECT_TRUE(disabled(kWordBox));
    // Opening the page loads no lesson; the words arrive with Start.
    EXPECT_EQ(state.wordIndex, 0);
    EXPECT_TRUE(state.drillWords.empty());
}

TEST_F(Drill, OpeningTheDrillPageAgainWhileOnItKeepsItShown) {
    startLessonOne();
    openDrill();
    EXPECT_EQ(page(), content::kDrillPage);
    // Opening the page again does not ask for another word, so the run stays at its first.
    EXPECT_EQ(state.wordIndex, 1);
    EXPECT_FALSE(disabled(kConfirm));
}

TEST_F(Drill, LeavingAndReturningKeepsTheRunTheMarkAndTheCounter) {
    click("超级按钮_下一页");  // page 1
    startLessonOne();
    const LessonText lesson = lessonText(1);
    answer("wrong");
    const Text counter = text(kCounter);
    const int stops = sound.stopCount();

    click(kLeave);
    EXPECT_EQ(page(), 1);
    // Opening the drill page emptied this list, so its full count shows that page 1 was set up
    // anew on the way back.
    EXPECT_EQ(g.pageItems.count(), static_cast<int>(content::pageContent(1)->clips.size()));
    EXPECT_EQ(sound.stopCount(), stops);  // the word's Clip plays on

    openDrill();
    EXPECT_EQ(text(kCounter), counter);
    EXPECT_EQ(text(kMark), kWrong);
    EXPECT_EQ(text(kMeaning), lesson.meanings[1]);
    EXPECT_FALSE(disabled(kConfirm));
    EXPECT_TRUE(disabled(kStart));
    answer(lesson.words[1]);
    EXPECT_EQ(text(kMark), kRight);
    EXPECT_EQ(state.wordIndex, 3);
    // The one error made before leaving is still there, and the right answer after the return adds
    // none.
    EXPECT_EQ(state.errorList.count(), 1);
}

TEST_F(Drill, LeavingAFinishedRunHidesAndEmptiesTheRecord) {
    startLessonOne();
    for (int k = 1; k <= 13; ++k) click(kSkip);
    ASSERT_TRUE(visible(kErrorRecord));
    click(kLeave);
    EXPECT_EQ(page(), 0);
    EXPECT_FALSE(visible(kErrorRecord));
    EXPECT_EQ(text(kErrorRecord), "");
    openDrill();
    // Neither edit box shows until Start or a combo box change.
    EXPECT_FALSE(visible(kErrorRecord));
    EXPECT_FALSE(visible(kWordBox));
    // Leaving empties the record box but not the counter, which still shows all 13 words as
    // missed.
    EXPECT_EQ(text(kCounter), finalCounter("Unit 1", 13, 13));
    chooseTextbookOrder();
    EXPECT_TRUE(visible(kWordBox));
}

TEST_F(Drill, PreviousPageOnTheDrillPageTurnsFromThePageThePupilCameFrom) {
    chooseUnit(2);  // Unit 3: page 10
    for (int i = 0; i < 2; ++i) click("超级按钮_下一页");  // page 12
    startLessonOne();
    click("超级按钮_上一页");
    // Two steps on from page 10 give page 12, so one step back is 11. Counting from the drill
    // page's own number would lead elsewhere.
    EXPECT_EQ(page(), 11);
    EXPECT_EQ(g.currentPageIndex, 11);
    // The run waits on the drill page.
    openDrill();
    EXPECT_EQ(state.wordIndex, 1);
}

TEST_F(Drill, PreviousPageOnTheDrillPageOpenedFromPageZeroShowsTheMessageAndStays) {
    openDrill();
    click("超级按钮_上一页");
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "已经第一页了！");
    EXPECT_EQ(page(), content::kDrillPage);
    EXPECT_EQ(g.currentPageIndex, 0);
}

TEST_F(Drill, TheUnitBoxOnTheDrillPageShowsTheUnitsFirstPage) {
    startLessonOne();
    chooseUnit(5);  // Unit 5: page 22
    EXPECT_EQ(page(), 22);
    EXPECT_EQ(g.currentPageIndex, 22);
    // The list is empty while the drill page is shown, so items here mean the unit's page was
    // really set up and not just brought to the front.
    EXPECT_FALSE(g.pageItems.empty());
}

TEST_F(Drill, KeysOtherThanEnterInTheWordBoxDoNothing) {
    startLessonOne();
    rt.userSetContent(c(kWordBox), "libr");
    for (int key : {exercisekit::kKeyPageUp, exercisekit::kKeyPageDown, 10, 32, 65}) rt.userKey(c(kWordBox), key);
    EXPECT_EQ(page(), content::kDrillPage);
    EXPECT_EQ(state.wordIndex, 1);
    EXPECT_EQ(text(kWordBox), "libr");
    // An empty mark shows that none of the keys led to a judgement; a wrong answer would have
    // written one.
    EXPECT_EQ(text(kMark), "");
}

TEST_F(Drill, PageKeysWhileTheWordBoxHasTheFocusStayOnTheDrillPage) {
    click("超级按钮_下一页");  // from page 1: 上一页 would turn to page 0
    startLessonOne();
    ASSERT_EQ(rt.focused(), c(kWordBox));
    // The keys go to the window and not to the word box, so it is the window's own paging that
    // must hold back while the box has the focus.
    for (int key : {exercisekit::kKeyPageUp, exercisekit::kKeyPageDown}) rt.userKey(rt.windowRef(win), key);
    EXPECT_EQ(page(), content::kDrillPage);
    EXPECT_EQ(state.wordIndex, 1);
    // Once the run is over the box is hidden, and PageUp turns pages again.
    for (int k = 1; k <= 13; ++k) click(kSkip);
    rt.userKey(rt.windowRef(win), exercisekit::kKeyPageUp);
    EXPECT_EQ(page(), 0);
}

TEST_F(Drill, AFullScreenRebuildDuringARunStartsThePanelOverAndKeepsTheDrillState) {
    startLessonOne();
    answer("wrong");
    click("超级按钮_全屏");
    EXPECT_EQ(page(), 0);
    // The rebuild makes new components, but the index and the errors live in DrillState, which
    // outlasts the window. The labels do not, so the counter is empty when the page is opened
    // again.
    EXPECT_EQ(state.wordIndex, 2);
    EXPECT_EQ(state.errorList.count(), 1);
    openDrill();
    EXPECT_FALSE(disabled(kStart));
    EXPECT_TRUE(disabled(kConfirm));
    EXPECT_TRUE(disabled(kWordBox));
    EXPECT_EQ(text(kCounter), "");
    start();
    EXPECT_EQ(state.wordIndex, 1);
    EXPECT_TRUE(state.errorList.empty());
    EXPECT_EQ(text(kCounter), runningCounter("Unit 1", 13, 0));
}

TEST_F(Drill, InputDuringTheEndOfRunMessageIsHandledAfterItClosed) {
    startLessonOne();
    // Twelve skips leave word 13 as the current one, so the next skip is what brings up the
    // message.
    for (int k = 1; k <= 12; ++k) click(kSkip);
    // The pupil presses Start and Enter while the box is open.
    messages.whileOpen = [&] {
        rt.userClick(c(kStart));
        rt.userKey(c(kWordBox), exercisekit::kKeyEnter);
    };
    click(kSkip);
    // Removed so that a later message could not send the same click and key again.
    messages.whileOpen = nullptr;
    ASSERT_EQ(messages.log.size(), 1u);
    // In order, after the box: Start began a new run, then Enter checked its
    // first word against the empty box.
    EXPECT_EQ(state.wordIndex, 2);
    // The thirteen skips had filled the list, and the new run emptied it. The one entry is the
    // first word, missed by the empty answer, so Start must have been handled before Enter.
    EXPECT_EQ(state.errorList.count(), 1);
    EXPECT_EQ(text(kMark), kWrong);
    EXPECT_TRUE(disabled(kStart));
    EXPECT_TRUE(visible(kWordBox));
}

}  // namespace
}  // namespace drilltest
