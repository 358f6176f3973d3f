// Tick boxes and answer boxes: when a verdict is shown, which mark, where,
// in front of which, the Yes/No question and its nested judgement, and how
// page turns and running quizzes meet the boxes.
#include <algorithm>

#include "quiz/tests/quizfixture.h"

namespace quiztest {
namespace {

// One mark as read back from the window at the moment of the call; a later judgement or page turn
// is not reflected in it.
struct Mark {
    ComponentRef ref;
    bool tick = false, cross = false, shown = false;
    int left = 0, top = 0;
};

// Reads the marks back from the run time instead of from the judging code, so the tests see what
// the child would see: which marks exist, which are shown and which one lies in front.
class Boxes : public QuizFixture {
protected:
    // Every mark, oldest first (the later in front).
    std::vector<Mark> marks() const {
        ui::FindCriteria cr;
        cr.lowestTag = 90;
        cr.highestTag = 90;
        std::vector<Mark> out;
        for (ComponentRef r : h.rt.findComponents(win, cr)) {
            // The tag alone does not settle it, so a component with tag 90 under another name is
            // left out.
            if (h.rt.nameOf(r) != "图片框_正确") continue;
            const ui::ByteView pic = h.rt.readProperty(r, Role::Picture).toBytes();
            // Compares the addresses of the picture bytes, not their content. This works as long
            // as the property hands back the very bytes it was given; a copy would be neither tick
            // nor cross.
            out.push_back({r, pic.data() == content::tickPicture().data(), pic.data() == content::crossPicture().data(),
                           h.rt.readInt(r, Role::Visible) != 0, h.rt.readInt(r, Role::Left), h.rt.readInt(r, Role::Top)});
        }
        return out;
    }
    // The mark seen at a place: the front-most shown one there.
    const char* seenAt(int left, int top) const {
        // Walks from the newest mark back, because a later one covers an earlier one at the same
        // place. Hidden marks are passed over, so an old shown mark can still be the one seen.
        const std::vector<Mark> all = marks();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->shown && it->left == left && it->top == top) return it->tick ? "tick" : it->cross ? "cross" : "?";
        return "none";
    }
    int shownMarks() const {
        int n = 0;
        for (const Mark& m : marks()) n += m.shown;
        return n;
    }
    // Where an answer box's marks go.
    std::pair<int, int> answerMarkPlace(const Text& box) const {
        // For a box at left 100, top 200 and width 60 the mark belongs at 165, 180. The box is
        // read at the time of the call, so full-screen scaling is already in these numbers.
        return {num(box, Role::Left) + num(box, Role::Width) + 5, num(box, Role::Top) - 20};
    }
    std::pair<int, int> tickMarkPlace(const Text& box) const { return {num(box, Role::Left) + 20, num(box, Role::Top)}; }
    const char* seenBeside(const Text& box) const {
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with 选择框; other names are taken as answer boxes.
        const auto [l, t] = box.rfind("选择框", 0) == 0 ? tickMarkPlace(box) : answerMarkPlace(box);
        return seenAt(l, t);
    }
    // Replaces the whole content in one change, unlike typing, which arrives character by
    // character. Tests use it where one judgement of the full text is wanted.
    void setContent(const Text& box, const Text& content) { h.rt.userSetContent(c(box), content); }
    int questionsAsked() const {
        int n = 0;
        for (const auto& m : h.messages.log) n += m.yesNo;
        return n;
    }
};

// An answer box on textbook page 16 that expects "nurse". The tests reach it with goTo(7): page
// indexes start at textbook page 2 and each covers two, so index 7 is 2 * 7 + 2 = 16.
const char* const kNurse = "编辑框16_3";

TEST_F(Boxes, FourLettersOfNurseShowNothingTheFifthShowsTheTick) {
    openBuild(0);
    goTo(7);
    h.type(c(kNurse), "nurs");
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(g.marks.feedbackMarksShown);
    h.type(c(kNurse), "e");
    // An assertion that stops the test, because marks()[0] is read below.
    ASSERT_EQ(marks().size(), 1u);
    EXPECT_STREQ(seenBeside(kNurse), "tick");
    EXPECT_EQ(h.rt.readText(marks()[0].ref, Role::Tag), "90");
    EXPECT_EQ(g.marks.currentMark, marks()[0].ref);
    EXPECT_TRUE(g.marks.feedbackMarksShown);
    EXPECT_EQ(messagesShown(), 0);
}

struct AnswerCase {
    const char* name;
    const char* typed;
    bool yes;
    const char* content;  // afterwards
    const char* seen;     // beside the box afterwards
    int marks;            // made in all
    bool crossShown;      // this run's cross was placed beside the box
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// Types a wrong answer and replies Yes or No to the question that follows. The box's text, the
// mark in front and the fate of the cross are all checked against the case.
class WrongAnswers : public Boxes, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(WrongAnswers, AskOnceAndYesEndsWithTheAnswerAndTheTickInFront) {
    const AnswerCase& p = GetParam();
    openBuild(0);
    goTo(7);
    // Four characters typed judge nothing; the rest arrives at once (typed
    // or pasted).
    h.type(c(kNurse), Text(p.typed, 4));
    // Has to be set before the content changes, since the question is asked and answered inside
    // that call.
    h.messages.script({p.yes});
    setContent(kNurse, p.typed);
    ASSERT_EQ(questionsAsked(), 1);
    EXPECT_EQ(h.messages.log.back().text, "答案填写不正确！是否提示正确答案？");
    EXPECT_EQ(h.messages.log.back().title, "答案不正确！");
    EXPECT_EQ(text(kNurse, Role::Caption), p.content);
    EXPECT_STREQ(seenBeside(kNurse), p.seen);
    const std::vector<Mark> all = marks();
    ASSERT_EQ(static_cast<int>(all.size()), p.marks);
    // The oldest mark is the cross in all cases; with Yes, the tick for the filled-in answer comes
    // second.
    EXPECT_TRUE(all[0].cross);
    EXPECT_EQ(all[0].shown, p.crossShown);
    EXPECT_TRUE(g.marks.feedbackMarksShown);
}

// "Nurse" has the right length, and after Yes its cross ends up hidden. "nursee" is one character
// too long, and its cross stays shown behind the tick. With No the typed text stays and the cross
// is the one mark made.
INSTANTIATE_TEST_SUITE_P(
    Nurse, WrongAnswers,
    ::testing::Values(AnswerCase{"capitalNYes", "Nurse", true, "nurse", "tick", 2, false},
                      AnswerCase{"capitalNNo", "Nurse", false, "Nurse", "cross", 1, true},
                      AnswerCase{"sixthCharacterYes", "nursee", true, "nurse", "tick", 2, true},
                      AnswerCase{"sixthCharacterNo", "nursee", false, "nursee", "cross", 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Boxes, LongerThanTheAnswerAsksAtEveryKeystrokeAndFiveCharactersAreJudgedAgain) {
    openBuild(0);
    goTo(7);
    // No reply is scripted, and the question counts as answered No: the text is kept, as the check
    // for "nursess" shows. The fifth letter has already made a tick, which the cross now covers.
    h.type(c(kNurse), "nurses");  // the sixth asks; No
    EXPECT_EQ(questionsAsked(), 1);
    EXPECT_STREQ(seenBeside(kNurse), "cross");
    h.type(c(kNurse), "s");
    EXPECT_EQ(questionsAsked(), 2);
    EXPECT_EQ(text(kNurse, Role::Caption), "nursess");
    // Deleting back to five characters judges the text again.
    setContent(kNurse, "nurse");
    EXPECT_EQ(questionsAsked(), 2);
    EXPECT_STREQ(seenBeside(kNurse), "tick");
    // Shorter than the answer: the marks stay as they are.
    const int shown = shownMarks();
    // Three characters are fewer than the five expected, so no judgement runs and the tick from
    // "nurse" remains although the text no longer matches.
    setContent(kNurse, "nur");
    EXPECT_EQ(shownMarks(), shown);
    EXPECT_STREQ(seenBeside(kNurse), "tick");
}

TEST_F(Boxes, TheCrossOfALongerAnswerStaysBehindTheTickAfterYes) {
    openBuild(0);
    goTo(7);
    h.type(c(kNurse), "nurse");
    h.messages.script({true});
    h.type(c(kNurse), "x");
    const std::vector<Mark> all = marks();
    // In order of making: the tick for "nurse", the cross for "nursex", and the tick after Yes put
    // the answer back.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[1].cross && all[1].shown);
    EXPECT_TRUE(all[2].tick && all[2].shown);
    EXPECT_EQ(all[1].left, all[2].left);
    EXPECT_EQ(all[1].top, all[2].top);
    EXPECT_EQ(g.marks.currentMark, all[2].ref);
}

TEST_F(Boxes, AChineseCharacterInAOneDigitBoxIsTooLong) {
    openBuild(0);
    goTo(4);  // textbook page 10: one-digit answers
    // One character on screen, but more than one byte, so it is longer than the one-digit answer.
    h.type(c("编辑框10_1"), "一");
    EXPECT_EQ(questionsAsked(), 1);
    EXPECT_STREQ(seenBeside("编辑框10_1"), "cross");
    h.messages.script({true});
    setContent("编辑框10_1", "二");
    EXPECT_EQ(text("编辑框10_1", Role::Caption), "1");
    EXPECT_STREQ(seenBeside("编辑框10_1"), "tick");
}

TEST_F(Boxes, TwoBoxesWithTheSameAnswerAreJudgedIndependently) {
    openBuild(0);
    goTo(12);  // textbook page 26: 编辑框26_11 and 26_12 both expect "arm"
    h.type(c("编辑框26_11"), "arm");
    // "art" is as long as "arm" and is therefore judged, which accounts for the single question.
    // The tick beside the first box must survive it.
    h.type(c("编辑框26_12"), "art");
    EXPECT_STREQ(seenBeside("编辑框26_11"), "tick");
    EXPECT_STREQ(seenBeside("编辑框26_12"), "cross");
    EXPECT_EQ(questionsAsked(), 1);
}

struct TickCase {
    const char* name;
    int fullScreen;
    const char* box;
    const char* first;   // after ticking
    const char* second;  // after unticking
};
void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

// Clicks one tick box twice and expects a verdict after each click, without any message.
class TickBoxes : public Boxes, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickBoxes, TickingAndUntickingAreEachJudgedTheNewestMarkInFront) {
    const TickCase& p = GetParam();
    openBuild(p.fullScreen);
    goTo(14);  // textbook page 30: expected 1 0 0 1 1 0 1 0
    h.click(c(p.box));
    EXPECT_EQ(num(p.box, Role::Checked), 1);
    EXPECT_STREQ(seenBeside(p.box), p.first);
    h.click(c(p.box));
    EXPECT_EQ(num(p.box, Role::Checked), 0);
    EXPECT_STREQ(seenBeside(p.box), p.second);
    const std::vector<Mark> all = marks();
    // The second click adds a mark and leaves the first one shown beneath it.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0].shown && all[1].shown);
    // The last child of the window is drawn in front, so the newest mark has to be there.
    EXPECT_EQ(h.rt.childrenOf(h.rt.windowRef(win)).back(), all[1].ref);
    EXPECT_EQ(messagesShown(), 0);
    EXPECT_TRUE(g.marks.feedbackMarksShown);
}

// Box 30_2 expects 0, so ticking it earns a cross and unticking it a tick; box 30_1 expects 1 and
// gives the reverse.
INSTANTIATE_TEST_SUITE_P(Boxes, TickBoxes,
                         ::testing::Values(TickCase{"expectedZero", 0, "选择框打钩30_2", "cross", "tick"},
                                           TickCase{"expectedOne", 0, "选择框打钩30_1", "tick", "cross"},
                                           TickCase{"expectedZeroFullScreen", 1, "选择框打钩30_3", "cross", "tick"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Boxes, MarksInFullScreenSitBesideTheScaledBoxes) {
    openBuild(1);
    goTo(7);
    h.type(c(kNurse), "nurse");
    // The place is worked out from the box as scaled, while the offsets of 5 and 20 stay unscaled.
    const auto [l, t] = answerMarkPlace(kNurse);
    EXPECT_EQ(marks()[0].left, l);
    EXPECT_EQ(marks()[0].top, t);
    EXPECT_EQ(h.rt.readInt(marks()[0].ref, Role::Width), num("图片框_正确", Role::Width));
}

TEST_F(Boxes, APageTurnHidesEveryMarkAndTurningBackDoesNotShowThem) {
    openBuild(0);
    goTo(14);
    h.click(c("选择框打钩30_1"));
    h.click(c("选择框打钩30_2"));
    ASSERT_EQ(shownMarks(), 2);
    clickTool("超级按钮_下一页");
    EXPECT_EQ(shownMarks(), 0);
    clickTool("超级按钮_上一页");
    EXPECT_EQ(page(), 14);
    EXPECT_EQ(shownMarks(), 0);
    // Turning the page hides the marks without removing them, so both are still found.
    EXPECT_EQ(marks().size(), 2u);
    // The ticks stay in their boxes; judging again shows a new mark.
    EXPECT_EQ(num("选择框打钩30_1", Role::Checked), 1);
    // This click unticks a box that expects 1. The two old marks stay hidden, so the new one alone
    // is counted.
    h.click(c("选择框打钩30_1"));
    EXPECT_EQ(shownMarks(), 1);
}

TEST_F(Boxes, WithoutATemplateNothingIsJudged) {
    g.fullScreenSwitch = false;
    open([](ui::DesignNode& design) {
        auto& kids = design.children;
        // Takes the template out of the design before the window is built from it.
        kids.erase(std::remove_if(kids.begin(), kids.end(), [](const ui::DesignNode& n) { return n.name == "图片框_正确"; }),
                   kids.end());
    });
    goTo(7);
    h.type(c(kNurse), "Nurse");
    h.click(c("选择框打钩30_1"));
    goTo(14);
    h.click(c("选择框打钩30_1"));
    EXPECT_FALSE(g.marks.feedbackMarksShown);
    EXPECT_EQ(messagesShown(), 0);
    EXPECT_FALSE(g.marks.currentMark.isSet());
}

// --- Boxes under a running quiz ---------------------------------------------

TEST_F(Boxes, WhileAQuizRunsTheOverlayTakesPressesOnTheBoxes) {
    openBuild(0);
    goTo(14);
    clickTool("超级按钮_练一练");
    const ComponentRef box = c("选择框打钩30_1");
    const std::size_t before = playCount();
    // Aimed at the tick box, but the enabled overlay lies over it and receives the press.
    h.press(box);
    EXPECT_EQ(num("选择框打钩30_1", Role::Checked), 0);
    EXPECT_TRUE(marks().empty());
    const std::vector<std::string> after = playsFrom(before);
    ASSERT_FALSE(after.empty());
    // The question is drawn at random, so the box's place may or may not lie on the asked hot
    // spot. Either clip proves that the quiz judged the press.
    EXPECT_TRUE(isPraise(after[0]) || isTryAgain(after[0]));
}

// The child clicked into a box and typed part of the word, then started the
// quiz: what is typed during the introduction and afterwards goes nowhere,
// the box keeps what it had, and after the quiz it takes the rest again.
TEST_F(Boxes, ABoxFocusedBeforeTheQuizTakesNoTypingUntilTheQuizEnds) {
    openBuild(0);
    goTo(7);
    h.focus(c(kNurse));
    h.type(c(kNurse), "nur");
    // Runs inside the introduction's wait, when the quiz has started but no question is pending
    // yet.
    h.waiter.during = [&](int) { h.type(c(kNurse), "se"); };
    clickTool("超级按钮_找一找");
    h.waiter.during = nullptr;
    ASSERT_TRUE(overlaysEnabled());
    EXPECT_FALSE(h.rt.focused().isSet());
    h.type(c(kNurse), "se");
    h.key(c(kNurse), 13);
    EXPECT_EQ(text(kNurse, Role::Caption), "nur");
    EXPECT_TRUE(marks().empty());
    EXPECT_TRUE(qs.questionPending);

    // Turning away and back abandons the quiz and returns to the same box.
    clickTool("超级按钮_下一页");
    clickTool("超级按钮_上一页");
    ASSERT_FALSE(overlaysEnabled());
    h.focus(c(kNurse));
    // The tick appears only if the box still held "nur", since "se" alone is too short to be
    // judged.
    h.type(c(kNurse), "se");
    EXPECT_STREQ(seenBeside(kNurse), "tick");
}

}  // namespace
}  // namespace quiztest
