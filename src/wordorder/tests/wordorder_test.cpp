// The WordOrderWindow through the headless run time: opening and set-up,
// word presses and their label styles, judging, redo, answer, the switches,
// and the sentences that are never offered.
#include <set>

#include "wordorder/tests/wordorderfixture.h"

namespace wordordertest {
namespace {

// The shortest sentence that can be a puzzle: a single word leaves nothing to arrange, so this
// pair marks the lower limit.
const Item kTwoWords{"Thank you.", "谢谢你。"};
// Five different words, so labelOf and pressWord can find a label by its word without ambiguity.
// The question mark belongs to the last word, which makes "hiding?" 7 bytes long.
const Item kFive{"Where is the cat hiding?", "猫藏在哪里？"};

// --- Opening and set-up ------------------------------------------------------

TEST_F(WordOrderFixture, OpeningCopiesThePageAndSetsUpAPuzzleAtOnce) {
    // With one sentence on the page the draw has a single outcome, so the test can name the
    // sentence, clip and translation although the deal is random.
    page({kFive});
    // The state starts with someone else's item, so the comparison below passes only if opening
    // replaces what is there and does not merely fill an empty list.
    s.exerciseItems = reading::PageItems::fromItems({{"left by another window", "别的", {}, 1}});
    open();
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(h.rt.activeWindow(), win());
    EXPECT_EQ(s.exerciseItems, pageItems);
    // Placed and sized as designed.
    const ComponentRef window = h.rt.windowRef(win());
    EXPECT_EQ(num(window, Role::Left), 50);
    EXPECT_EQ(num(window, Role::Top), 50);
    EXPECT_EQ(num(window, Role::Width), 800);
    EXPECT_EQ(num(window, Role::Height), 600);

    // The sentence is heard and its translation shown with its frame.
    EXPECT_EQ(s.wordOrderSentence, kFive.sentence);
    // Comparing the whole list of plays since the start also proves that nothing else was played
    // while the window opened.
    EXPECT_EQ(playsSince(0), std::vector<std::uint64_t>{ui::clipHash(clip(1))});
    EXPECT_TRUE(visible(kTranslation));
    EXPECT_EQ(text(kTranslation), kFive.translation);
    for (const char* frame : {kLine3, kLine4, kUpright3, kUpright4}) EXPECT_TRUE(visible(frame)) << frame;
    // The words, shuffled, one per label.
    std::vector<Text> words = shownWords();
    // The order of the labels is random, so the words are compared as multisets. That ignores
    // order but would still notice a word dealt twice or left out.
    std::multiset<Text> dealt(words.begin(), words.end());
    auto expected = ui::splitText(kFive.sentence, " ");
    EXPECT_EQ(dealt, std::multiset<Text>(expected.begin(), expected.end()));
    // Start states of the design.
    EXPECT_FALSE(visible(kRedo));
    // A checked box means the sentence is read on set-up, yet its caption says 关: the caption
    // names what the next click will do, not the present state. The translation switch works the
    // same way.
    EXPECT_EQ(num(kReadAloudSwitch, Role::Checked), 1);
    EXPECT_EQ(text(kReadAloudSwitch), "读音关");
    EXPECT_EQ(num(kTranslationSwitch, Role::Checked), 1);
    EXPECT_EQ(text(kTranslationSwitch), "汉语翻译关");
    // The first set-up of the run keeps the design's prompt in black.
    EXPECT_EQ(s.wordOrderRoundCount, 1);
    EXPECT_EQ(line(), kPrompt);
    EXPECT_EQ(colour(kArranged), kBlackText);
}

// Searches depth first, the node itself before its children, and returns the first match or
// nullptr. The pointer leads into the tree passed in, so it is good only while that tree lives and
// its child lists stay unchanged.
ui::DesignNode* findNode(ui::DesignNode& node, const Text& name) {
    if (node.name == name) return &node;
    for (auto& child : node.children)
        if (auto* hit = findNode(child, name)) return hit;
    return nullptr;
}

TEST_F(WordOrderFixture, TheWordLabelsAreChildrenOfTheGroupBoxAtTheirDesignPlaces) {
    // Looks at the design tree itself without opening a window. The tree is kept in a local
    // because group points into it.
    ui::DesignNode design = wordOrderWindowDesign(w);
    ui::DesignNode* group = findNode(design, kWordGroup);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->children.size(), 10u);
    // Written out as a table because the steps are uneven: 69 after the first label, then 70, and
    // 65 before the last. No single formula with a fixed step gives these places.
    const int lefts[] = {10, 79, 149, 219, 289, 359, 429, 499, 569, 634};
    for (int k = 1; k <= 10; ++k) {
        const ui::DesignNode& label = group->children[k - 1];
        EXPECT_EQ(label.name, ui::concat({kWordLabelPrefix, ui::intToText(k)}));
        EXPECT_EQ(label.kind, ui::Kind::TransparentLabel);
        EXPECT_EQ(label.props.tag, ui::intToText(100 + k));
        EXPECT_EQ(label.props.left, lefts[k - 1]);
        EXPECT_EQ(label.props.width, k == 1 ? 103 : 104);
        // Tall enough for the highlight, about the middle of a 30-high label at 13.
        EXPECT_EQ(label.props.top + label.props.height / 2, 13 + 30 / 2) << k;
        EXPECT_LE(label.props.top + label.props.height, group->props.height) << k;
        // One handler per label, so that a press is taken once; a second one could add the word to
        // the line twice.
        EXPECT_EQ(label.handlers.size(), 1u);
    }
}

TEST_F(WordOrderFixture, ATwoWordSentenceFillsLabelsOneAndTwoOnly) {
    page({kTwoWords});
    open();
    ASSERT_EQ(shownCount(), 2);
    EXPECT_TRUE(visible(label(1)));
    EXPECT_TRUE(visible(label(2)));
    for (int k = 3; k <= kWordLabels; ++k) EXPECT_FALSE(visible(label(k))) << k;
    // 13 pixels per byte, 20-pixel gaps, label 1 at its design left.
    const int width1 = 13 * ui::textLength(text(label(1)));
    EXPECT_EQ(num(label(1), Role::Width), width1);
    EXPECT_EQ(num(label(2), Role::Width), 13 * ui::textLength(text(label(2))));
    EXPECT_EQ(num(label(1), Role::Left), 10);
    EXPECT_EQ(num(label(2), Role::Left), 10 + width1 + 20);
    EXPECT_EQ(font(label(1)), (ui::Font{"宋体", 14, false}));
    EXPECT_EQ(colour(label(2)), kBlackText);
}

TEST_F(WordOrderFixture, NineWordsAreLaidOutLeftToRightWithGaps) {
    // Nine words is the most a puzzle may have. They hold 31 bytes, so the row ends at 10 + 31 *
    // 13 + 8 * 20 = 573 in whatever order they are dealt.
    page({{"I can see one two three big red apples.", "我能看见一二三个大红苹果。"}});
    open();
    ASSERT_EQ(shownCount(), 9);
    // Starts at 2 because each label is measured against its left neighbour, and label 1 has none.
    for (int k = 2; k <= 9; ++k)
        EXPECT_EQ(num(label(k), Role::Left), num(label(k - 1), Role::Left) + num(label(k - 1), Role::Width) + 20) << k;
    EXPECT_FALSE(visible(label(10)));
    // The last word ends inside the group box.
    EXPECT_LE(num(label(9), Role::Left) + num(label(9), Role::Width), num(kWordGroup, Role::Width));
}

TEST_F(WordOrderFixture, TheNextSetUpWritesThePromptInGreyAndDealsAgain) {
    page({kFive});
    open();
    // Leaves a count of 1, a word in the line and an enlarged blue label behind, so that the
    // set-up after it has something to clear in all three.
    pressWord("cat");
    click(kNext);
    EXPECT_EQ(s.wordOrderRoundCount, 2);
    EXPECT_EQ(s.wordOrderPressCount, 0);
    EXPECT_EQ(line(), kPrompt);
    EXPECT_EQ(colour(kArranged), kGreyText);
    EXPECT_EQ(shownCount(), 5);
    // Includes the label that was blue a moment ago: dealing gives the labels their plain style
    // again, where a check or a redo would leave the last one navy.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(colour(label(k)), kBlackText) << k;
    EXPECT_TRUE(visible(kRedo));  // stays once shown
}

TEST_F(WordOrderFixture, ThePressCountAndRoundCountOutliveTheWindow) {
    page({kFive});
    open();
    click(kBack);
    EXPECT_FALSE(isOpen());
    open();
    // The count lives in the state s and not in the window, so closing and opening again makes
    // this the second round and not a new first one.
    EXPECT_EQ(s.wordOrderRoundCount, 2);
    // A new window from its design: the prompt again, in grey from the second set-up on.
    EXPECT_EQ(colour(kArranged), kGreyText);
    EXPECT_FALSE(visible(kRedo));
}

TEST_F(WordOrderFixture, ThreeListsOfDifferentLengthsShowNothingAndSayNothing) {
    // Two sentences but one clip: the parts no longer match item for item, so no sentence may be
    // drawn, even though both would be usable by themselves.
    pageWithClips({kFive, kTwoWords}, 1);
    open();
    EXPECT_EQ(shownCount(), 0);
    EXPECT_FALSE(visible(kTranslation));
    EXPECT_TRUE(h.messages.log.empty());
    EXPECT_EQ(playsSince(0).size(), 0u);
    click(kNext);
    EXPECT_EQ(shownCount(), 0);
    // A set-up that yields no puzzle still counts as a round: one for opening and one for 下一题.
    EXPECT_EQ(s.wordOrderRoundCount, 2);
}

// A puzzle was set; then the lists no longer agree: 下一题 sets none, and
// the sentence of the one before is no longer there to be praised.
TEST_F(WordOrderFixture, ListsThatStopAgreeingLeaveNoSentenceToPraise) {
    page({kFive, kTwoWords});
    open();
    ASSERT_FALSE(s.wordOrderSentence.empty());
    // The window's copy of the items loses a Clip (a pack whose lists stop agreeing).
    pageWithClips({kFive, kTwoWords}, 1);
    // Opening copied the page's items into s, and the open window draws from that copy, so the
    // shortened list has to be put there as well for 下一题 to meet it.
    s.exerciseItems = pageItems;
    click(kNext);
    EXPECT_EQ(shownCount(), 0);
    // Writes the stored sentence into the line. As that sentence was cleared, line and sentence
    // are now both empty, and a bare comparison in the check would call them equal.
    click(kAnswer);
    const std::size_t from = h.sound.log.size();
    click(kCheck);
    const auto plays = playsSince(from);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(isOneOf(plays[0], content::wrongAnswerClips()));
    // The wait belongs to praise, so an empty list confirms from a second side that the answer was
    // not taken as right.
    EXPECT_TRUE(h.waiter.waits.empty());
}

// --- Pressing words and judging ------------------------------------------------

TEST_F(WordOrderFixture, TheRightOrderIsPraisedAfterWhichTheLineStays) {
    page({kFive});
    open();
    // Kept in label order, so the comparison after the check would notice a new shuffle of the
    // same words as well as a new sentence.
    const std::vector<Text> dealt = shownWords();
    // A press adds a space and then the word, so the finished line begins with a space. The check
    // trims it before comparing, which is why this line still counts as right.
    pressInOrder(kFive.sentence);
    EXPECT_EQ(line(), " Where is the cat hiding?");
    EXPECT_EQ(colour(kArranged), kBlackText);
    EXPECT_TRUE(visible(kRedo));

    // Taken after the presses, so that the list below holds just what the check itself plays and
    // not the reading of the sentence at opening.
    const std::size_t from = h.sound.log.size();
    click(kCheck);
    const auto plays = playsSince(from);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(isOneOf(plays[0], content::rightAnswerClips()));
    EXPECT_EQ(h.waiter.waits, std::vector<int>{4000});
    EXPECT_EQ(line(), " Where is the cat hiding?");
    EXPECT_EQ(shownWords(), dealt);  // no new puzzle
    EXPECT_EQ(s.wordOrderRoundCount, 1);
    EXPECT_EQ(s.wordOrderPressCount, 0);
    // The last word goes back to the normal font in navy, still wide.
    const ComponentRef last = labelOf("hiding?");
    EXPECT_EQ(colour(last), kNavyText);
    EXPECT_EQ(font(last), (ui::Font{"宋体", 14, false}));
    // "hiding?" is dealt 13 * 7 = 91 wide and enlarged to 136.5, cut to 136. The check gives back
    // font and colour but leaves this width alone.
    EXPECT_EQ(num(last, Role::Width), static_cast<int>(13 * 7 * 1.5));
}

struct WrongCase {
    const char* name;
    std::vector<Text> presses;
};
void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.name; }

class WrongOrders : public WordOrderFixture, public ::testing::WithParamInterface<WrongCase> {};

// The four cases fail for different reasons: the untouched line still holds the prompt, two words
// are exchanged, one word is there twice, and the last is a correct beginning that stops a word
// short. A match of the beginning is not enough.
TEST_P(WrongOrders, AreToldToStartAgainWithoutAWait) {
    page({kFive});
    open();
    // For beforeAnyPress the list is empty and the loop does nothing, so the check meets the line
    // as the set-up left it.
    for (const Text& word : GetParam().presses) pressWord(word);
    const std::size_t from = h.sound.log.size();
    click(kCheck);
    const auto plays = playsSince(from);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(isOneOf(plays[0], content::wrongAnswerClips()));
    EXPECT_TRUE(h.waiter.waits.empty());
    EXPECT_EQ(line(), "重新开始吧！");
    EXPECT_EQ(colour(kArranged), kGreyText);
    EXPECT_EQ(s.wordOrderPressCount, 0);
    EXPECT_EQ(shownCount(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrongOrders,
    ::testing::Values(WrongCase{"beforeAnyPress", {}},
                      WrongCase{"swappedWords", {"Where", "is", "cat", "the", "hiding?"}},
                      WrongCase{"aWordPressedTwice", {"Where", "is", "the", "the", "cat", "hiding?"}},
                      WrongCase{"wordsMissing", {"Where", "is", "the", "cat"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pressed label is not used up: it stays in place and can be pressed again, and each press adds
// its word and counts. Repeats are caught at the check and not at the press.
TEST_F(WordOrderFixture, AWordPressedTwiceShowsTwiceInTheLine) {
    page({kFive});
    open();
    pressWord("the");
    pressWord("the");
    EXPECT_EQ(line(), " the the");
    EXPECT_EQ(s.wordOrderPressCount, 2);
}

TEST_F(WordOrderFixture, LetterCaseMatters) {
    page({{"Go go", "走吧"}});
    open();
    pressWord("go");
    pressWord("Go");
    click(kCheck);
    // back() picks the latest recording, which is the answer to the check just made; earlier plays
    // in the list do not matter.
    EXPECT_TRUE(isOneOf(playsSince(1).back(), content::wrongAnswerClips()));
    // The wrong check set the press count to 0, so this press begins a new line. Without that
    // reset the line would read " go Go Go go" and the second check would fail too.
    pressWord("Go");
    pressWord("go");
    click(kCheck);
    EXPECT_TRUE(isOneOf(playsSince(1).back(), content::rightAnswerClips()));
}

// Enlarging multiplies the present width by 1.5 and releasing divides it by 1.5, both cutting the
// fraction. The way there and back therefore loses a pixel, 65 to 97 to 64, and the dealt width is
// not restored.
TEST_F(WordOrderFixture, LabelStylesFollowThePresses) {
    page({{"apple pears", "苹果 梨"}});
    open();
    const ComponentRef apple = labelOf("apple");
    const ComponentRef pears = labelOf("pears");
    EXPECT_EQ(num(apple, Role::Width), 65);

    pressWord("apple");
    EXPECT_EQ(num(apple, Role::Width), 97);  // 97.5 truncated
    EXPECT_EQ(font(apple), (ui::Font{"宋体", 20, false}));
    EXPECT_EQ(colour(apple), kBlueText);

    pressWord("pears");
    EXPECT_EQ(num(apple, Role::Width), 64);  // 64.67 truncated
    EXPECT_EQ(font(apple), (ui::Font{"宋体", 14, false}));
    EXPECT_EQ(colour(apple), kNavyText);
    EXPECT_EQ(num(pears, Role::Width), 97);
    EXPECT_EQ(colour(pears), kBlueText);
    // The state remembers the number of the label, not the component, so label() turns it back
    // into a component of the open window.
    EXPECT_EQ(label(s.lastPressedWord), pears);
}

// The second press first releases the label and then enlarges it. Without the release the width
// would grow from 97 to 145 instead of coming to 96, and further presses would keep widening the
// label.
TEST_F(WordOrderFixture, TheSameLabelPressedTwiceInARowIsReleasedAndHighlightedAgain) {
    page({{"apple pears", "苹果 梨"}});
    open();
    pressWord("apple");
    pressWord("apple");
    const ComponentRef apple = labelOf("apple");
    EXPECT_EQ(num(apple, Role::Width), 96);  // 65 -> 97 -> 64 -> 96
    EXPECT_EQ(colour(apple), kBlueText);
    EXPECT_EQ(line(), " apple apple");
}

TEST_F(WordOrderFixture, RedoStartsTheLineAgainWithTheSameWords) {
    page({kFive});
    open();
    const std::vector<Text> dealt = shownWords();
    pressWord("Where");
    pressWord("cat");
    // Read after the press: "cat" is dealt 39 wide and enlarged to 58.5, cut to 58. Redo changes
    // font and colour but must keep this width.
    const int wide = num(labelOf("cat"), Role::Width);
    const std::size_t stopsBefore = h.sound.stopCount();
    click(kRedo);
    // Redo silences a recording that may still be playing, with exactly one stop.
    EXPECT_EQ(h.sound.stopCount(), stopsBefore + 1);
    EXPECT_EQ(line(), "重新开始吧！");
    EXPECT_EQ(colour(kArranged), kGreyText);
    EXPECT_EQ(s.wordOrderPressCount, 0);
    EXPECT_EQ(colour(labelOf("cat")), kNavyText);
    EXPECT_EQ(font(labelOf("cat")), (ui::Font{"宋体", 14, false}));
    EXPECT_EQ(num(labelOf("cat"), Role::Width), wide);
    EXPECT_TRUE(visible(kRedo));
    EXPECT_EQ(shownWords(), dealt);
    // The count went back to 0, so the first press after a redo replaces the 重新开始吧！ text and is
    // not added behind it.
    pressWord("is");
    EXPECT_EQ(line(), " is");
}

struct AfterAnswerCase {
    const char* name;
    const char* before;  // a button pressed after the first word, or ""
    const char* expectedLine;
};
void PrintTo(const AfterAnswerCase& c, std::ostream* os) { *os << c.name; }

class AnswerAndPressCount : public WordOrderFixture, public ::testing::WithParamInterface<AfterAnswerCase> {};

// Showing the answer writes the line but leaves the press count alone, and the count decides what
// the next press does: above 0 the word is appended, at 0 it starts a new line. After "Where" the
// count is 1, so " cat" goes behind the answer; a check or redo in between makes it 0, and the
// line becomes just " cat".
TEST_P(AnswerAndPressCount, TheNextPressAddsToTheAnswerOnlyWhileTheCountRuns) {
    page({kFive});
    open();
    pressWord("Where");
    // Tests the first character, so the empty string means no button. The field must point to a
    // string; nullptr may not be used here.
    if (*GetParam().before) click(GetParam().before);
    const int count = s.wordOrderPressCount;
    click(kAnswer);
    EXPECT_EQ(line(), kFive.sentence);
    EXPECT_EQ(colour(kArranged), kBlackText);
    EXPECT_EQ(s.wordOrderPressCount, count);
    pressWord("cat");
    EXPECT_EQ(line(), GetParam().expectedLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerAndPressCount,
    ::testing::Values(AfterAnswerCase{"whileArranging", "", "Where is the cat hiding? cat"},
                      AfterAnswerCase{"afterCheck", kCheck, " cat"},
                      AfterAnswerCase{"afterRedo", kRedo, " cat"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WordOrderFixture, BeforeAnyPressCheckAndRedoLeaveTheMissingLabelAlone) {
    page({kFive});
    open();
    // Labels are numbered from 1, so 0 means that none has been pressed yet. Check and redo must
    // then skip giving a last label its normal style, as there is no label 0.
    ASSERT_EQ(s.lastPressedWord, 0);
    click(kCheck);
    EXPECT_EQ(line(), "重新开始吧！");
    click(kRedo);  // hidden before any press: nothing happens
    EXPECT_FALSE(visible(kRedo));
    // Called directly because the hidden button passes on no click; this is the way to reach redo
    // with no last label.
    redoWordOrder(w);
    EXPECT_EQ(line(), "重新开始吧！");
    // Had check or redo restyled some label in place of the missing one, it would be navy here.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(colour(label(k)), kBlackText) << k;
}

// After reopening, the remembered number stands for a label of the new window. That label may hold
// another word, as the words are dealt anew, and it is restyled by the check although nobody
// pressed it in this window.
TEST_F(WordOrderFixture, TheLastPressedLabelIsTheSameNamedOneAfterReopening) {
    page({kFive});
    open();
    pressWord("cat");
    // The name is taken as text before closing, because a component of the closed window could not
    // be used to find its counterpart in the new one.
    const Text pressedName = h.rt.nameOf(labelOf("cat"));
    click(kBack);
    open();
    click(kCheck);
    const ComponentRef again = c(pressedName);
    EXPECT_EQ(colour(again), kNavyText);
    EXPECT_EQ(font(again), (ui::Font{"宋体", 14, false}));
}

TEST_F(WordOrderFixture, PressesDuringThePraiseWaitAreHandledAfterIt) {
    page({kFive});
    open();
    pressInOrder(kFive.sentence);
    const ComponentRef cat = labelOf("cat");
    // Runs inside the wait that the check makes, as a pupil pressing during the praise would. The
    // callback holds cat by reference, so cat has to live until the click has returned.
    h.waiter.during = [&](int) { h.rt.userPress(cat, 1, 1); };
    click(kCheck);
    // The press starts a new line with a count of 1, which shows that it was handled after the
    // check had reset the count. Taken before the reset, it would have been added to the finished
    // sentence.
    EXPECT_EQ(line(), " cat");
    EXPECT_EQ(s.wordOrderPressCount, 1);
}

// --- The switches --------------------------------------------------------------

struct SwitchCase {
    const char* name;
    const char* box;
    const char* uncheckedCaption;
    const char* checkedCaption;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class Switches : public WordOrderFixture, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // Builds a Text so that the names are compared by content and not by the address of the
    // characters.
    bool readAloud() const { return Text(GetParam().box) == kReadAloudSwitch; }
    // True if there was exactly one play since from and it was the sentence's clip. Silence and an
    // additional recording both make it false.
    bool heardOnly(std::size_t from) const { return playsSince(from) == std::vector<std::uint64_t>{ui::clipHash(clip(1))}; }
};

// One body serves both switches. In the readAloud row 下一题 must be silent and still show the
// translation; in the translation row it must read the sentence and hide the translation with its
// frame. Checking both effects in both rows shows that neither switch touches the other's.
TEST_P(Switches, CaptionChangesAtOnceAndTheStateCountsAtTheNextSetUp) {
    page({kFive});
    open();
    click(GetParam().box);
    EXPECT_EQ(num(GetParam().box, Role::Checked), 0);
    EXPECT_EQ(text(GetParam().box), GetParam().uncheckedCaption);
    // Nothing else changes until "下一题".
    EXPECT_TRUE(visible(kTranslation));
    // The one play is that of the opening: the click on the switch neither repeats nor adds a
    // recording.
    EXPECT_EQ(h.sound.playCount(), 1);

    std::size_t from = h.sound.log.size();
    click(kNext);
    EXPECT_EQ(heardOnly(from), !readAloud());
    EXPECT_EQ(visible(kTranslation), readAloud());
    for (const char* frame : {kLine3, kLine4, kUpright3, kUpright4}) EXPECT_EQ(visible(frame), readAloud()) << frame;
    // A wrong answer does not read the sentence again either way.
    from = h.sound.log.size();
    click(kCheck);
    EXPECT_EQ(playsSince(from).size(), 1u);

    click(GetParam().box);
    EXPECT_EQ(text(GetParam().box), GetParam().checkedCaption);
    from = h.sound.log.size();
    click(kNext);
    EXPECT_TRUE(heardOnly(from));
    EXPECT_TRUE(visible(kTranslation));
}

INSTANTIATE_TEST_SUITE_P(Cases, Switches,
                         ::testing::Values(SwitchCase{"readAloud", kReadAloudSwitch, "读音开", "读音关"},
                                           SwitchCase{"translation", kTranslationSwitch, "汉语翻译开", "汉语翻译关"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Sentences never offered --------------------------------------------------

struct SentenceCase {
    const char* name;
    const char* sentence;
    bool usable;
};
void PrintTo(const SentenceCase& c, std::ostream* os) { *os << c.name; }

class Sentences : public ::testing::TestWithParam<SentenceCase> {};

// A sentence is usable if pressing its labels can rebuild it exactly: two to nine words parted by
// single spaces. The line is trimmed before it is compared, so a space at either end, full-width
// included, could never match. A full-width space inside does not part words, so that case has
// three: the first two stay joined. Ten words are refused even though the window has ten labels.
TEST_P(Sentences, AreUsableOnlyWhenSomeArrangementMatches) {
    EXPECT_EQ(isUsableSentence(GetParam().sentence), GetParam().usable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Sentences,
    ::testing::Values(SentenceCase{"twoWords", "Thank you.", true},
                      SentenceCase{"nineWords", "a b c d e f g h i", true},
                      SentenceCase{"chineseWords", "你好 朋友", true},
                      SentenceCase{"oneWord", "Hello!", false},
                      SentenceCase{"placeholder", "$", false},
                      SentenceCase{"empty", "", false},
                      SentenceCase{"tenWords", "a b c d e f g h i j", false},
                      SentenceCase{"twoSpacesInARow", "I go home at  four thirty.", false},
                      SentenceCase{"spaceAtTheEnd", "What time is it, Mum? ", false},
                      SentenceCase{"spaceAtTheStart", " What time is it?", false},
                      SentenceCase{"fullWidthSpaceAtTheEnd", "What time is it?\xA1\xA1", false},
                      SentenceCase{"fullWidthSpaceInside", "What\xA1\xA1time is it?", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WordOrderFixture, OnlyUsableSentencesAreOfferedAndRedrawsCount) {
    // Five items break one rule each and the usable one stands sixth, hence clip(6) below. The
    // thirty rounds make it very likely that unusable items are drawn on the way.
    page({{"$", "$"},
          {"Hello!", "你好！"},
          {"What time is it, Mum? ", "妈妈，几点了？"},
          {"I go home at  four thirty.", "我四点半回家。"},
          {"a b c d e f g h i j", "十个词"},
          kFive});
    for (int round = 0; round < 30; ++round) {
        const int before = s.wordOrderRoundCount;
        const std::size_t from = h.sound.log.size();
        if (round == 0) open(); else click(kNext);
        ASSERT_EQ(s.wordOrderSentence, kFive.sentence);
        EXPECT_EQ(shownCount(), 5);
        // At least one more, not exactly one: a draw that hits an unusable sentence counts as a
        // round too and is followed by another.
        EXPECT_GE(s.wordOrderRoundCount, before + 1);
        // One clip however many draws the round took, so a rejected sentence is not heard before
        // the usable one.
        EXPECT_EQ(playsSince(from), std::vector<std::uint64_t>{ui::clipHash(clip(6))});
        h.clock.advance(7);
    }
}

TEST_F(WordOrderFixture, APageWithOneUsableSentenceAmongManyStillYieldsAPuzzle) {
    // A random draw finds the usable item once in 401 tries, so redrawing alone could go on for
    // long. After kMaxRandomDraws redraws the draw is made among the usable sentences alone, which
    // ends it.
    std::vector<Item> items(400, Item{"$", "$"});
    items.push_back(kTwoWords);
    page(items);
    open();
    EXPECT_EQ(s.wordOrderSentence, kTwoWords.sentence);
    EXPECT_EQ(shownCount(), 2);
    // The bound is reached when all the random draws fail and the last one, among the usable
    // sentences, succeeds.
    EXPECT_LE(s.wordOrderRoundCount, exercisekit::kMaxRandomDraws + 1);
}

struct NoSentenceCase {
    const char* name;
    std::vector<Item> items;
};
void PrintTo(const NoSentenceCase& c, std::ostream* os) { *os << c.name; }

class PagesWithoutAPuzzle : public WordOrderFixture, public ::testing::WithParamInterface<NoSentenceCase> {};

TEST_P(PagesWithoutAPuzzle, ShowTheWindowWithoutAQuestionAndSaySo) {
    // A leftover that opening has to clear. If it stayed, 确定 or the answer button could still work
    // with a sentence that is not on this page.
    s.wordOrderSentence = "left from before";
    page(GetParam().items);
    open();
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(shownCount(), 0);
    EXPECT_FALSE(visible(kTranslation));
    EXPECT_EQ(line(), kNoSentence);
    EXPECT_EQ(colour(kArranged), kGreyText);
    // With nothing usable on the page the set-up gives up at its first draw, so it counts one
    // round and not a run of redraws.
    EXPECT_EQ(s.wordOrderRoundCount, 1);
    EXPECT_EQ(h.sound.playCount(), 0);
    // The stored sentence is empty, so showing it empties the line and wipes out the message. This
    // prepares the case of an empty line checked against an empty sentence.
    click(kAnswer);
    EXPECT_EQ(line(), "");
    // An empty line is no right answer to an empty sentence.
    click(kCheck);
    EXPECT_EQ(line(), "重新开始吧！");
    EXPECT_TRUE(h.waiter.waits.empty());
    // The window stays usable: a further set-up comes to the same result and puts the message back
    // in place of the text left by the check.
    click(kNext);
    EXPECT_EQ(line(), kNoSentence);
    click(kBack);
    EXPECT_FALSE(isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PagesWithoutAPuzzle,
    ::testing::Values(NoSentenceCase{"emptyLists", {}},
                      NoSentenceCase{"onlyPlaceholdersAndUnmatchable",
                                     {{"$", "$"}, {"Hi!", "嗨！"}, {"I go  home.", "我回家。"}, {"Sit down. ", "坐下。"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wordordertest
