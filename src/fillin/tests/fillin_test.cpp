// The FillInWindow, opened from the reading window's tool bar on the headless
// run time: its design, the set-up of a question, judging, next question,
// the answer, the switches, the three-list check, the redraws and closing.
#include <set>

#include "fillinfixture.h"

namespace fillintest {
namespace {

using ui::Kind;

// --- Design ---------------------------------------------------------------------

struct ControlCase {
    // Becomes the last part of the test's name and the text printed on failure.
    const char* row;
    const char* name;
    Kind kind;
    int left, top, width, height;
    bool visible;
    // nullptr: not checked; "" demands an empty caption.
    const char* caption;
    int fontSize;  // 0: not checked
};
// Found by GoogleTest through the argument's type, so that a failure names the row instead of
// dumping the struct's bytes.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.row; }

// One row for each control of the window. Names and numbers are written out rather than taken from
// the window's header, so a change of a constant there fails here.
const ControlCase kControls[] = {
    {"background", "图片框填一填的背景", Kind::PictureBox, 0, 0, 800, 600, true, "", 0},
    {"question", "透明标签_填一填的题目", Kind::TransparentLabel, 190, 154, 464, 36, true, nullptr, 16},
    {"answerBox", "编辑框_要填入内容的", Kind::EditBox, 190, 154, 15, 36, true, "", 16},
    {"hint", "透明标签_填一填的汉语提示", Kind::TransparentLabel, 190, 224, 378, 36, true, nullptr, 16},
    {"answerShown", "透明标签_填一填的答案提示", Kind::TransparentLabel, 188, 354, 378, 36, false, nullptr, 16},
    {"hintSwitch", "选择框汉语提示", Kind::CheckBox, 136, 428, 124, 28, true, "是否显示汉语翻译", 0},
    {"readAloudSwitch", "选择框是否读音", Kind::CheckBox, 270, 427, 92, 28, true, "是否读音", 0},
    {"nextQuestion", "超级按钮_下一题", Kind::SuperButton, 128, 475, 104, 40, true, "下一题", 0},
    {"showAnswer", "超级按钮_答案", Kind::SuperButton, 282, 475, 60, 40, true, "答案", 0},
    {"confirm", "超级按钮_确定", Kind::SuperButton, 392, 475, 60, 40, true, "确定", 0},
    {"close", "超级按钮_退出", Kind::SuperButton, 504, 475, 40, 40, true, "返回", 0},
    {"start", "按钮开始", Kind::Button, 652, 548, 100, 36, false, "开始", 0},
};

// The design as built, before any handler ran on it.
class FillInDesign : public ::testing::TestWithParam<ControlCase> {
protected:
    // The order matters: fillIn is built on h.rt and s, and members are initialised from top to
    // bottom.
    ui::Headless h;
    fillin::FillInState s;
    fillin::FillIn fillIn{h.rt, s};
};

// Searches depth first and returns a pointer into the given tree, good only as long as that tree
// lives, or nullptr when no node bears the name.
const ui::DesignNode* findIn(const ui::DesignNode& node, const Text& name) {
    if (node.name == name) return &node;
    for (const auto& child : node.children)
        if (const auto* hit = findIn(child, name)) return hit;
    return nullptr;
}

TEST_P(FillInDesign, ControlHasItsPlaceSizeAndStartState) {
    const ControlCase& c = GetParam();
    // Held in a local for the whole test, because node points into it.
    const ui::DesignNode design = fillin::fillInWindowDesign(fillIn);
    const ui::DesignNode* node = findIn(design, c.name);
    // Stops the test here, as the lines below dereference node.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, c.kind);
    EXPECT_EQ(node->props.left, c.left);
    EXPECT_EQ(node->props.top, c.top);
    EXPECT_EQ(node->props.width, c.width);
    EXPECT_EQ(node->props.height, c.height);
    EXPECT_EQ(node->props.visible, c.visible);
    if (c.caption) {
        EXPECT_EQ(node->props.caption, c.caption);
    }
    if (c.fontSize) {
        EXPECT_EQ(node->props.font, (ui::Font{"宋体", c.fontSize, false}));
    }
    if (c.kind == Kind::CheckBox) {
        EXPECT_EQ(node->props.checked, 1);
    }
    if (c.kind == Kind::TransparentLabel) {
        EXPECT_EQ(node->props.textColor, (ui::Color{0, 0, 0}));
    }
    if (c.kind == Kind::SuperButton) {
        EXPECT_FALSE(node->props.picture.empty()) << "no button face";
    }
    // The buttons and switches lie on the background picture.
    const bool onBackground = c.kind == Kind::CheckBox || c.kind == Kind::SuperButton;
    // The window's first child is the background picture, so a look through its direct children
    // tells what lies on it. The background's own row expects false, as it is no child of itself.
    bool onPicture = false;
    for (const auto& child : design.children.front().children) onPicture = onPicture || child.name == c.name;
    EXPECT_EQ(onPicture, onBackground);
}

INSTANTIATE_TEST_SUITE_P(Controls, FillInDesign, ::testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.row); });

// Covers the window node, for which the control table has no row, and the order of its children.
TEST(FillInWindowDesign, IsAnEightHundredBySixHundredWindowAtFiftyFifty) {
    ui::Headless h;
    fillin::FillInState s;
    fillin::FillIn fillIn{h.rt, s};
    const ui::DesignNode design = fillin::fillInWindowDesign(fillIn);
    EXPECT_EQ(design.kind, Kind::Window);
    EXPECT_EQ(design.name, fillin::kDesignName);
    EXPECT_EQ((std::vector<int>{design.props.left, design.props.top, design.props.width, design.props.height}),
              (std::vector<int>{50, 50, 800, 600}));
    EXPECT_EQ(design.children.front().name, n::kBackground);
    EXPECT_FALSE(design.children.front().props.picture.empty());
    // The edit box lies in front of the question label it covers.
    int label = -1, box = -1;
    for (int i = 0; i < static_cast<int>(design.children.size()); ++i) {
        if (design.children[i].name == n::kQuestion) label = i;
        if (design.children[i].name == n::kAnswerBox) box = i;
    }
    // Children added later lie further in front. The two checks also prove that both controls were
    // found: a label still at -1 fails the second one, a box still at -1 fails one of the two. The
    // background holds index 0, so the label starts at 1 or later.
    EXPECT_GT(box, label);
    EXPECT_GE(label, 1);
}

// --- Pure rules -------------------------------------------------------------------

struct MarkCase {
    const char* name;
    const char* word;
    // The word after one trailing mark is taken off; may be empty.
    const char* answer;
    // Judged on the stripped answer, not on the word as it stands in the sentence.
    bool usable;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

// Just one mark goes: "Hmm..." becomes "Hmm..", still usable for its letters, while "..." becomes
// "..", which has no letter or digit, and "!" leaves nothing. In the Chinese row each lead byte
// from 0x81 up makes the check skip the byte after it as well, so no half of a character can pass
// for a letter.
const MarkCase kMarks[] = {
    {"comma", "Hello,", "Hello", true},
    {"exclamation", "Hi!", "Hi", true},
    {"fullStop", "Yes.", "Yes", true},
    {"question", "What?", "What", true},
    {"ellipsisLosesOneStop", "Hmm...", "Hmm..", true},
    {"colon", "talk:", "talk", true},
    {"semicolon", "fine;", "fine", true},
    {"onlyOneMarkGoes", "Yes!?", "Yes!", true},
    {"innerMarksStay", "don't", "don't", true},
    {"plainWord", "apple", "apple", true},
    {"placeholder", "$", "$", false},
    {"empty", "", "", false},
    {"bareNumber", "16", "16", true},
    {"numberedHeading", "1.", "1", true},
    {"priceWithComma", "60,", "60", true},
    {"slash", "/", "/", false},
    {"ellipsisAlone", "...", "..", false},
    {"aloneMark", "!", "", false},
    {"chineseOnly", "你好", "你好", false},
};

class TrailingMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(TrailingMarks, LoseOneMarkAndNeedALetterOrDigit) {
    const MarkCase& c = GetParam();
    EXPECT_EQ(fillin::stripTrailingMark(c.word), c.answer);
    // Strips before it judges, in the order in which a question is drawn.
    EXPECT_EQ(fillin::isUsableAnswer(fillin::stripTrailingMark(c.word)), c.usable);
}

INSTANTIATE_TEST_SUITE_P(Words, TrailingMarks, ::testing::ValuesIn(kMarks),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Opening -----------------------------------------------------------------------

using FillIn = FillInFixture;

TEST_F(FillIn, OpeningSetsUpAQuestionAtOnceWithReadAloudAndHintOn) {
    // Leaves only the opening's own sounds to be compared below.
    h.sound.log.clear();
    openFillIn();
    EXPECT_EQ(h.rt.activeWindow(), fw);
    EXPECT_EQ(s.exerciseItems, g.pageItems);
    EXPECT_TRUE(s.fillInReadAloud);
    EXPECT_TRUE(s.fillInShowHint);

    const int k = s.fillInIndex;
    // The draw is random, so the index is merely bounded here and everything expected further down
    // is derived from it. The asserts keep item(k) within the list.
    ASSERT_GE(k, 1);
    ASSERT_LE(k, s.exerciseItems.count());
    EXPECT_EQ(takePlays(), std::vector<ui::ByteSet>{clipOf(k)});  // the sentence is heard
    EXPECT_EQ(question(), item(k).sentence);
    EXPECT_TRUE(fvisible(n::kHint));
    EXPECT_EQ(ftext(n::kHint, Role::Caption), item(k).translation);
    EXPECT_FALSE(fvisible(n::kAnswerShown));
    EXPECT_EQ(ftext(n::kAnswerShown, Role::Caption), s.fillInAnswer);
    EXPECT_EQ(box(), "");
    // Works out the box from the sentence on show: a five-byte word makes it 60 wide, and a word
    // found at byte 1 puts it at 190 exactly.
    EXPECT_EQ(boxWidth(), 12 * ui::textLength(s.fillInAnswer));
    const int p = ui::findText(question(), s.fillInAnswer, 1, true);
    EXPECT_EQ(boxLeft(), 190 + 11 * (p - 1));
    EXPECT_EQ(fnum(n::kAnswerBox, Role::Top), 154);
    EXPECT_EQ(h.rt.focused(), f(n::kAnswerBox));  // typing straight away fills the box
}

TEST_F(FillIn, TheReadingWindowTakesNoInputWhileItIsOpen) {
    openFillIn();
    // The window is modal, so this click must not reach the reading window; otherwise the page
    // would become 1.
    clickTool("超级按钮_下一页");
    EXPECT_EQ(page(), 0);
}

TEST_F(FillIn, OpeningTakesThePageItemsWhateverWasTakenBefore) {
    // Stale items lie in the state before the opening. They must be replaced, not added to, hence
    // the count of 1 below.
    s.exerciseItems = reading::PageItems::fromItems({{"left by another window", "别的", {}, 1}});
    usePage({"One apple"}, {"一个苹果"});
    openFillIn();
    ASSERT_EQ(s.exerciseItems.count(), 1);
    EXPECT_EQ(item(1).sentence, "One apple");
    EXPECT_EQ(item(1).translation, "一个苹果");
    EXPECT_EQ(question(), "One apple");
    // A copy: the page's own items are untouched by what the window keeps.
    s.exerciseItems[1].sentence = "changed";
    EXPECT_EQ(g.pageItems[1].sentence, "One apple");
}

// --- Judging ---------------------------------------------------------------------------

struct ConfirmCase {
    const char* name;
    // true: Enter in the edit box; false: a click on the confirm button.
    bool byEnter;
};
void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.name; }

class FillInConfirm : public FillInFixture, public ::testing::WithParamInterface<ConfirmCase> {
protected:
    // Types into the box and then confirms in the way the parameter names, so each test below
    // holds for both ways.
    void confirm(const Text& typed) {
        h.type(f(n::kAnswerBox), typed);
        if (GetParam().byEnter) h.key(f(n::kAnswerBox), exercisekit::kKeyEnter);
        else clickIn(n::kConfirm);
    }
};

TEST_P(FillInConfirm, RightAnswerPraisesWaitsAndSetsUpANewQuestion) {
    openFillIn();
    takePlays();
    h.waiter.waits.clear();
    // Two confirmations: the question after the first is a fresh one too.
    for (int round = 0; round < 2; ++round) {
        // Stays -1 if no wait takes place, which the check for more than 0 then reports.
        int boxDuringWait = -1;
        // Runs in the middle of the feedback's wait and notes how many bytes the box holds at that
        // moment.
        h.waiter.during = [&](int) { boxDuringWait = static_cast<int>(box().size()); };
        // Read afresh in each round, because the right answer of the round before has replaced the
        // question.
        confirm(s.fillInAnswer);
        const std::vector<ui::ByteSet> plays = takePlays();
        ASSERT_EQ(plays.size(), 2u);
        EXPECT_TRUE(isOneOf(plays[0], content::rightAnswerClips()));  // one praise
        // By now fillInIndex belongs to the question set up after the praise, so this is the clip
        // of the new sentence, not of the one just answered.
        EXPECT_EQ(plays[1], clipOf(s.fillInIndex));          // the new sentence
        EXPECT_GT(boxDuringWait, 0) << "the box is emptied by the new question, after the wait";
        EXPECT_EQ(question(), item(s.fillInIndex).sentence);
        EXPECT_EQ(box(), "");
        EXPECT_EQ(h.rt.focused(), f(n::kAnswerBox));
    }
    // One wait for each confirmation: setting up the next question adds none.
    EXPECT_EQ(h.waiter.waits, (std::vector<int>{4000, 4000}));
}

TEST_P(FillInConfirm, WrongAnswerSaysTryAgainReadsAgainAndKeepsTheQuestion) {
    usePage({"I like apples.", "We are friends."});
    openFillIn();
    takePlays();
    // Index, word and box are kept for comparison, as a wrong answer must change none of them.
    const int k = s.fillInIndex;
    const Text answer = s.fillInAnswer;
    const int left = boxLeft(), width = boxWidth();
    // A word of neither sentence, so it is wrong whichever question was drawn.
    confirm("zzz");
    const std::vector<ui::ByteSet> plays = takePlays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(isOneOf(plays[0], content::wrongAnswerClips()));
    EXPECT_EQ(plays[1], fakeClip(k));  // the sentence again
    EXPECT_EQ(h.waiter.waits, std::vector<int>{4000});
    EXPECT_EQ(box(), "");
    EXPECT_EQ(s.fillInIndex, k);
    EXPECT_EQ(s.fillInAnswer, answer);
    EXPECT_EQ((std::vector<int>{boxLeft(), boxWidth()}), (std::vector<int>{left, width}));
    EXPECT_EQ(h.rt.focused(), f(n::kAnswerBox));
    // And it can still be got right.
    confirm(answer);
    EXPECT_TRUE(isOneOf(takePlays().front(), content::rightAnswerClips()));
}

INSTANTIATE_TEST_SUITE_P(Ways, FillInConfirm,
                         ::testing::Values(ConfirmCase{"enterKey", true}, ConfirmCase{"confirmButton", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WrongCase {
    const char* name;
    const char* typed;  // "%" stands for the right word
};
void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.name; }

class FillInAlmostRight : public FillInFixture, public ::testing::WithParamInterface<WrongCase> {};

TEST_P(FillInAlmostRight, IsWrong) {
    usePage({"Look at my kite."});
    openFillIn();
    // Which word comes up is random, so the test moves on through the questions until "kite" is
    // the one asked.
    ASSERT_TRUE(nextUntil("kite"));
    takePlays();
    Text typed = GetParam().typed;
    // Puts the right word in place of "%", so "%." is typed as "kite."; a row without "%" is typed
    // as it stands.
    if (auto at = typed.find('%'); at != Text::npos) typed.replace(at, 1, s.fillInAnswer);
    answer(typed);
    ASSERT_FALSE(takePlays().empty());
    EXPECT_EQ(s.fillInAnswer, "kite") << "the question stays";
    EXPECT_EQ(h.waiter.waits.back(), 4000);
    EXPECT_EQ(box(), "");
}

// The comparison is byte for byte: letter case, a space on either side, a full-width space, the
// sentence's full stop or an empty box is each enough to make the answer wrong.
INSTANTIATE_TEST_SUITE_P(Typed, FillInAlmostRight,
                         ::testing::Values(WrongCase{"capitalFirstLetter", "Kite"}, WrongCase{"allCapitals", "KITE"},
                                           WrongCase{"trailingSpace", "% "}, WrongCase{"leadingSpace", " %"},
                                           WrongCase{"withTheFullStop", "%."}, WrongCase{"emptyBox", ""},
                                           WrongCase{"fullWidthSpaceAfter", "%　"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FillIn, EveryWrongAnswerIsWrongTheSameWay) {
    usePage({"Look at my kite."});
    openFillIn();
    ASSERT_TRUE(nextUntil("kite"));
    for (const char* typed : {"Kite", "kite "}) {
        // Drops the sounds of the opening, or of the previous word, so that the two counted below
        // come from this answer.
        takePlays();
        answer(typed);
        const auto plays = takePlays();
        ASSERT_EQ(plays.size(), 2u) << typed;
        EXPECT_TRUE(isOneOf(plays[0], content::wrongAnswerClips())) << typed;
    }
    EXPECT_EQ(s.fillInAnswer, "kite");
}

// --- Placing the box ---------------------------------------------------------------

struct PlaceCase {
    const char* name;
    const char* sentence;
    // The answer to wait for, its trailing mark already gone.
    const char* word;
    int left;  // 190 + 11 x (first occurrence - 1)
    // 12 x the bytes of the word: "Hello" gives 60.
    int width;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

// The last three rows hold the box to the first match in the sentence even where that is not the
// word drawn. For "can" in "Scan the can." the match is at byte 2, inside "Scan", so the left is
// 190 + 11 = 201. Letter case is ignored in the search, so "CANDY" at byte 1 matches "can" and the
// left is 190.
const PlaceCase kPlaces[] = {
    {"commaStripped", "Hello, Amy", "Hello", 190, 60},
    {"fullStopStripped", "Sit down.", "down", 190 + 11 * 4, 48},
    {"questionStripped", "Is it red?", "red", 190 + 11 * 6, 36},
    {"exclamationStripped", "Oh no!", "no", 190 + 11 * 3, 24},
    {"ellipsisKeepsTwoStops", "Err...", "Err..", 190, 60},
    {"colonStripped", "Let's talk: colours", "talk", 190 + 11 * 6, 48},
    {"semicolonStripped", "Good; bad", "Good", 190, 48},
    {"insideAnEarlierWord", "Scan the can.", "can", 190 + 11 * 1, 36},
    {"insideAnEarlierWordAnyCase", "CANDY or can.", "can", 190, 36},
    {"firstWordAnyCase", "Two or two", "two", 190, 36},
};

class BoxPlacement : public FillInFixture, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BoxPlacement, CoversTheFirstOccurrenceOfTheWord) {
    const PlaceCase& c = GetParam();
    usePage({c.sentence});
    openFillIn();
    // The word is compared with its case, so "Two or two" goes on until the second one is drawn,
    // though the box is then placed over the first.
    ASSERT_TRUE(nextUntil(c.word)) << "never drew " << c.word;
    EXPECT_EQ(question(), c.sentence);
    EXPECT_EQ(boxLeft(), c.left);
    EXPECT_EQ(boxWidth(), c.width);
    EXPECT_EQ(ftext(n::kAnswerShown, Role::Caption), c.word);
}

INSTANTIATE_TEST_SUITE_P(Sentences, BoxPlacement, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FillIn, AWordWithAColonIsAskedWithoutIt) {
    usePage({"Let's talk: colours"});
    openFillIn();
    std::set<Text> drawn;
    // Notes the current answer before it moves on, so the question of the opening counts too.
    // Sixty rounds give each of the three words ample chance to come up.
    for (int i = 0; i < 60; ++i, next()) drawn.insert(s.fillInAnswer);
    EXPECT_EQ(drawn, (std::set<Text>{"Let's", "talk", "colours"}));
}

// --- Switches and the answer -------------------------------------------------------

TEST_F(FillIn, ReadAloudSwitchTakesEffectOnlyAtNextQuestion) {
    usePage({"I like apples.", "We are friends."});
    openFillIn();
    // Changes the check box alone; s.fillInReadAloud keeps its value until the next-question
    // handler reads the switch.
    clickIn(n::kReadAloudSwitch);
    EXPECT_EQ(fnum(n::kReadAloudSwitch, Role::Checked), 0);
    takePlays();
    // Two sounds are due: the try-again and the sentence read once more.
    answer("wrong");
    EXPECT_EQ(takePlays().size(), 2u) << "still read aloud until 下一题";
    answer(s.fillInAnswer);
    EXPECT_EQ(takePlays().size(), 2u) << "the new question after a right answer is still read";

    next();
    // With reading aloud off, a new question makes no sound at all.
    EXPECT_TRUE(takePlays().empty());
    EXPECT_FALSE(s.fillInReadAloud);
    answer("wrong");
    const auto plays = takePlays();
    ASSERT_EQ(plays.size(), 1u) << "only the try-again";
    EXPECT_TRUE(isOneOf(plays[0], content::wrongAnswerClips()));
    // The question after this right answer is silent too, since it goes by the value stored at the
    // last next().
    answer(s.fillInAnswer);
    EXPECT_EQ(takePlays().size(), 1u) << "only the praise";

    // Switched on again, it takes next() once more before a sentence is heard, and then just the
    // sentence.
    clickIn(n::kReadAloudSwitch);
    next();
    EXPECT_EQ(takePlays(), std::vector<ui::ByteSet>{fakeClip(s.fillInIndex)});
}

TEST_F(FillIn, HintSwitchTakesEffectOnlyAtNextQuestionAndLasts) {
    usePage({"I like apples.", "We are friends."});
    openFillIn();
    clickIn(n::kHintSwitch);
    answer(s.fillInAnswer);
    EXPECT_TRUE(fvisible(n::kHint)) << "a right answer does not read the switch";
    next();
    EXPECT_FALSE(fvisible(n::kHint));
    // The hint is hidden, not emptied: its text still follows the question.
    EXPECT_EQ(ftext(n::kHint, Role::Caption), item(s.fillInIndex).translation);
    answer(s.fillInAnswer);
    // The question set up by a right answer keeps the hint hidden, because the stored value lasts.
    EXPECT_FALSE(fvisible(n::kHint));
    next();
    EXPECT_FALSE(fvisible(n::kHint));
    // Ticking the box shows nothing by itself; like unticking, it waits for next().
    clickIn(n::kHintSwitch);
    EXPECT_FALSE(fvisible(n::kHint));
    next();
    EXPECT_TRUE(fvisible(n::kHint));
}

TEST_F(FillIn, NextQuestionStopsTheSoundFirstAndFocusesTheBox) {
    openFillIn();
    h.sound.log.clear();
    next();
    // Two entries are needed for the indexes below: the stop, then the clip of the new sentence.
    ASSERT_GE(h.sound.log.size(), 2u);
    EXPECT_TRUE(h.sound.log[0].stop);
    EXPECT_FALSE(h.sound.log[1].stop);
    EXPECT_EQ(h.rt.focused(), f(n::kAnswerBox));
}

struct HideCase {
    const char* name;
    // The button that has to hide the answer label again.
    const char* button;
};
void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }

class AnswerLabel : public FillInFixture, public ::testing::WithParamInterface<HideCase> {};

TEST_P(AnswerLabel, ShownByAnswerHiddenAgain) {
    openFillIn();
    clickIn(n::kShowAnswer);
    EXPECT_TRUE(fvisible(n::kAnswerShown));
    EXPECT_EQ(ftext(n::kAnswerShown, Role::Caption), s.fillInAnswer);
    // For the confirm button the box is still empty, so the answer is wrong and the question
    // stays; the other button draws a new one. Either way the hidden label must hold the current
    // word.
    clickIn(GetParam().button);
    EXPECT_FALSE(fvisible(n::kAnswerShown));
    EXPECT_EQ(ftext(n::kAnswerShown, Role::Caption), s.fillInAnswer);
}

INSTANTIATE_TEST_SUITE_P(Buttons, AnswerLabel,
                         ::testing::Values(HideCase{"confirm", n::kConfirm}, HideCase{"nextQuestion", n::kNextQuestion}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Three lists -------------------------------------------------------------------

TEST_F(FillIn, ListsOfDifferentLengthsShowTheMessageEachTime) {
    // Two sentences against a clip count of 1, so the items' parts disagree and no question can be
    // asked.
    usePageWithClips({"I like apples.", "We are friends."}, 1);
    openFillIn();
    // An assert, since log[0] is read next.
    ASSERT_EQ(messagesShown(), 1);
    EXPECT_EQ(h.messages.log[0].text, n::kCountsDiffer);
    EXPECT_EQ(h.messages.log[0].title, "信息：");
    EXPECT_FALSE(h.messages.log[0].yesNo);
    // This outcome leaves the question label alone, so it is still as empty as the design made it.
    EXPECT_EQ(question(), "");
    EXPECT_EQ(boxLeft(), 190);
    h.sound.log.clear();

    // Tries to set up a question again, and the message comes a second time.
    next();
    EXPECT_EQ(messagesShown(), 2);
    // Nothing to judge: no praise, no try-again, no sentence from a list too short.
    answer("");
    answer("apples");
    // While questionShown is false, checkFillIn gives no feedback; nor does an answer bring up the
    // message again.
    EXPECT_TRUE(h.sound.plays().empty());
    EXPECT_EQ(messagesShown(), 2);
    EXPECT_TRUE(fillInOpen());
}

// --- Redraws -----------------------------------------------------------------------

struct RedrawCase {
    const char* name;
    std::vector<Text> sentences;
    std::set<Text> answers;  // every answer that may come up
};
void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.name; }

class Redraws : public FillInFixture, public ::testing::WithParamInterface<RedrawCase> {};

// Collects the answers of many questions on one page and compares them with the full set that may
// be asked.
TEST_P(Redraws, OnlyWordsToTypeComeUp) {
    usePage(GetParam().sentences);
    openFillIn();
    std::set<Text> drawn;
    // The first round records the question of the opening; each next() runs after the checks.
    for (int i = 0; i < 80; ++i, next()) {
        drawn.insert(s.fillInAnswer);
        EXPECT_EQ(question(), item(s.fillInIndex).sentence);
        EXPECT_EQ(boxWidth(), 12 * ui::textLength(s.fillInAnswer));
    }
    // Equal sets work both ways: nothing without a letter or digit came up, and no word that can
    // be typed was left out.
    EXPECT_EQ(drawn, GetParam().answers);
}

// Two spaces in a row leave an empty word between them, which is drawn again. "1." is asked as
// "1", while "/" and "-" hold no letter or digit. "!" and "?" strip to nothing, and an empty line
// has no words at all, so another sentence is drawn.
INSTANTIATE_TEST_SUITE_P(
    Pages, Redraws,
    ::testing::Values(RedrawCase{"placeholderItems", {"$", "Hi", "$"}, {"Hi"}},
                      RedrawCase{"twoSpacesInARow", {"Good  morning"}, {"Good", "morning"}},
                      RedrawCase{"spaceAtTheStart", {" Hello"}, {"Hello"}},
                      RedrawCase{"numbersAreAskedSignsAreNot", {"1. Look", "6 / 7"}, {"1", "6", "7", "Look"}},
                      RedrawCase{"marksAlone", {"Hmm ... / -", "Yes"}, {"Hmm", "Yes"}},
                      RedrawCase{"emptyLine", {"", "Yes"}, {"Yes"}},
                      RedrawCase{"stripsToNothing", {"! ? Wow"}, {"Wow"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoQuestionCase {
    const char* name;
    std::vector<Text> sentences;
};
void PrintTo(const NoQuestionCase& c, std::ostream* os) { *os << c.name; }

class NoUsableSentence : public FillInFixture, public ::testing::WithParamInterface<NoQuestionCase> {};

TEST_P(NoUsableSentence, ShowsTheWindowWithoutAQuestionAndSaysSo) {
    usePage(GetParam().sentences);
    // Emptied before the opening, so that the check for no plays covers the opening as well.
    h.sound.log.clear();
    openFillIn();
    EXPECT_EQ(question(), n::kNoQuestion);
    EXPECT_EQ(ftext(n::kHint, Role::Caption), "");
    EXPECT_EQ(ftext(n::kAnswerShown, Role::Caption), "");
    EXPECT_EQ(boxWidth(), 0);
    // The message box is kept for parts that disagree; here the question label carries the notice.
    EXPECT_EQ(messagesShown(), 0);
    EXPECT_TRUE(h.sound.plays().empty());
    // Every button stays harmless.
    answer("");
    answer("x");
    next();
    clickIn(n::kShowAnswer);
    clickIn(n::kConfirm);
    EXPECT_TRUE(h.sound.plays().empty());
    // Feedback comes with a wait, so an empty list shows that none was given.
    EXPECT_TRUE(h.waiter.waits.empty());
    // next() has tried to set up a question again and come to the same end.
    EXPECT_EQ(question(), n::kNoQuestion);
    clickIn(n::kClose);
    EXPECT_FALSE(fillInOpen());
}

// The rows reach the same end in different ways: words without a letter or digit, empty words
// between spaces, lines with no words, and no sentences at all, where the drawing stops at once.
INSTANTIATE_TEST_SUITE_P(Pages, NoUsableSentence,
                         ::testing::Values(NoQuestionCase{"allPlaceholders", {"$", "$", "$"}},
                                           NoQuestionCase{"signsAlone", {"/ ...", "- !", "$"}},
                                           NoQuestionCase{"onlySpaces", {"  ", " "}},
                                           NoQuestionCase{"emptyLines", {"", ""}},
                                           NoQuestionCase{"emptyLists", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FillIn, OneUsableWordAmongManyPlaceholdersStillYieldsAQuestion) {
    // With 39 of 40 items unusable, random draws mostly miss. After the kit's bound the question
    // is drawn from the usable words alone, which must still find this one.
    std::vector<Text> sentences(40, "$");
    // Index 26 of the vector is item 27, as items count from 1.
    sentences[26] = "OK";
    usePage(sentences);
    openFillIn();
    for (int i = 0; i < 5; ++i, next()) {
        EXPECT_EQ(s.fillInIndex, 27);
        EXPECT_EQ(s.fillInAnswer, "OK");
        EXPECT_EQ(question(), "OK");
    }
}

// --- Fit on the screen --------------------------------------------------------------

TEST_F(FillIn, LabelsReachToTheRightEdgeOnlyForLongTexts) {
    // At 11 px per byte the sentence needs 583 px, more than 464, and the hint 418 px, more than
    // 378, so both labels become 600 wide. The short item needs 77 and 110 px and keeps the design
    // widths.
    const Text longSentence = "That's the music room. Miss Cat is our music teacher.";  // 53 bytes
    const Text longHint = "那是音乐教室。猫老师是我们的音乐老师。";                     // 38 bytes
    usePage({"Hi, Sam", longSentence}, {"你好，萨姆", longHint});
    openFillIn();
    for (int i = 0; i < 40; ++i, next()) {
        const bool isLong = s.fillInIndex == 2;
        EXPECT_EQ(fnum(n::kQuestion, Role::Width), isLong ? 600 : 464);
        EXPECT_EQ(fnum(n::kHint, Role::Width), isLong ? 600 : 378);
        // 790 is the right edge of the wide label, 190 + 600. For "teacher", with 45 bytes before
        // it, the box ends at 190 + 495 + 84 = 769.
        EXPECT_LE(boxLeft() + boxWidth(), 790);
    }
}

// Every sentence and translation of the built-in content fits its label.
TEST_F(FillIn, EveryBuiltInSentenceAndTranslationFitsItsLabel) {
    for (int page = 0; page < content::kScriptPages; ++page) {
        for (const reading::PageItem& it : reading::PageItems::ofPage(page)) {
            // The width is either 464 or 600, so this fails only for a text of more than 600 px:
            // 54 bytes need 594 and fit, 55 need 605 and do not.
            EXPECT_LE(11 * ui::textLength(it.sentence), fillin::labelWidthFor(it.sentence, 464))
                << "page " << page << ": " << it.sentence;
            // Up to 34 bytes, or 374 px, stay within the hint's design width; from 35 on the wide
            // label is used.
            EXPECT_LE(11 * ui::textLength(it.translation), fillin::labelWidthFor(it.translation, 378)) << "page " << page;
        }
    }
}

// Each page of the built-in content yields questions whose box lies over a
// word of letters inside the question label.
TEST_F(FillIn, EveryBuiltInPageYieldsQuestionsToType) {
    for (int page = 0; page < content::kScriptPages; ++page) {
        setPage(page);
        openFillIn();
        for (int i = 0; i < 10; ++i, next()) {
            // An assert, because back() below must not be called on an empty answer.
            ASSERT_TRUE(fillin::isUsableAnswer(s.fillInAnswer)) << "page " << page;
            EXPECT_NE(s.fillInAnswer.back(), ':') << "page " << page;
            const int right = boxLeft() + boxWidth();
            // The box has 12 px per byte and the text 11, so a box over the last word sticks out
            // by one pixel for each byte of it; the 12 allows for that.
            EXPECT_LE(right, 190 + fnum(n::kQuestion, Role::Width) + 12) << "page " << page;
        }
        // No message on any page means that sentences, translations and clips agree in number
        // throughout the content.
        EXPECT_EQ(messagesShown(), 0);
        // Closed before the next round, since a page's items are taken when the window opens.
        clickIn(n::kClose);
        ASSERT_FALSE(fillInOpen());
    }
}

// --- Closing -------------------------------------------------------------------------

TEST_F(FillIn, ReturnClosesBackToTheReadingWindowOnTheSamePage) {
    // Goes to page 2 first, so that a fall back to page 0 on closing would be noticed.
    clickTool("超级按钮_下一页");
    clickTool("超级按钮_下一页");
    openFillIn();
    const int k = s.fillInIndex;
    const Text word = s.fillInAnswer;
    // This and the next click leave the window changed, so that anything carried over to the
    // second opening would show.
    clickIn(n::kShowAnswer);
    clickIn(n::kReadAloudSwitch);
    clickIn(n::kClose);
    EXPECT_FALSE(fillInOpen());
    EXPECT_EQ(h.rt.activeWindow(), win);
    EXPECT_EQ(page(), 2);
    // The question lives in the state, not in the window, and closing leaves it as it was.
    EXPECT_EQ((std::pair<int, Text>{s.fillInIndex, s.fillInAnswer}), (std::pair<int, Text>{k, word}));
    // The reading window takes input again.
    clickTool("超级按钮_下一页");
    EXPECT_EQ(page(), 3);

    // Built anew: the switches are checked and the answer hidden again.
    openFillIn();
    EXPECT_EQ(fnum(n::kReadAloudSwitch, Role::Checked), 1);
    EXPECT_FALSE(fvisible(n::kAnswerShown));
    // Follows from the fresh check box, which the created handler reads into the state.
    EXPECT_TRUE(s.fillInReadAloud);
    EXPECT_EQ(s.exerciseItems, g.pageItems);
}

TEST_F(FillIn, ReturnPressedDuringTheWaitClosesAfterTheFeedback) {
    openFillIn();
    // The click arrives inside the praise, while checkFillIn has still to set up the next question
    // and focus the box. The window must nevertheless end up closed, with the reading window
    // active.
    h.waiter.during = [&](int) { clickIn(n::kClose); };
    answer(s.fillInAnswer);
    EXPECT_FALSE(fillInOpen());
    EXPECT_EQ(h.rt.activeWindow(), win);
    EXPECT_EQ(h.waiter.waits, std::vector<int>{4000});
}

TEST_F(FillIn, TheCloseBoxAlsoLeavesTheReadingWindowUsable) {
    openFillIn();
    // Closes the window without its own button, on which onClose hangs, so the reading window must
    // come free without that handler.
    h.close(fw);
    EXPECT_FALSE(fillInOpen());
    EXPECT_TRUE(h.rt.isOpen(win));
    // Turns the page only if the modal window no longer holds back the input.
    clickTool("超级按钮_下一页");
    EXPECT_EQ(page(), 1);
}

}  // namespace
}  // namespace fillintest
