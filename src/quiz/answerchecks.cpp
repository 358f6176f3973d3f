// Judging the tick and answer boxes, with their marks.
#include "quiz/answerchecks.h"

#include "content/content.h"
#include "core/text.h"

namespace quiz {

using ui::Role;

namespace {
// Measured from the box's left edge, so it already includes the box's own width; the answer mark's
// gap is counted from the right edge.
constexpr int kTickMarkOffset = 20;
constexpr int kAnswerMarkGap = 5;
constexpr int kAnswerMarkRise = 20;
}  // namespace

// An expected value other than 0 or 1 makes both states wrong.
bool tickIsRight(bool ticked, int expected) { return ticked ? expected == 1 : expected == 0; }

// Length decides before content: "dog" against "apple" is still being typed although no letter
// fits, and "apples" is too long at once. An emptied box is therefore not judged unless the
// expected answer is empty too.
AnswerVerdict judgeAnswer(const ui::Text& typed, const ui::Text& expected) {
    const int typedLength = ui::textLength(typed), expectedLength = ui::textLength(expected);
    if (typedLength < expectedLength) return AnswerVerdict::StillTyping;
    if (typedLength > expectedLength) return AnswerVerdict::TooLong;
    return typed == expected ? AnswerVerdict::Right : AnswerVerdict::Wrong;
}

std::pair<int, int> tickMarkPlace(int boxLeft, int boxTop) { return {boxLeft + kTickMarkOffset, boxTop}; }

// A box at 100, 200 that is 80 wide gets its mark at 185, 180.
std::pair<int, int> answerMarkPlace(int boxLeft, int boxTop, int boxWidth) {
    return {boxLeft + boxWidth + kAnswerMarkGap, boxTop - kAnswerMarkRise};
}

AnswerChecks::AnswerChecks(reading::ReadingHost& host) : host_(host), rt_(host.runtime()) {}

void AnswerChecks::designTickBox(int page, int k, ui::DesignNode& box) {
    const std::vector<int> keys = content::tickKeys(page);
    // k counts from one. A box without a key gets no handler, so using it adds no mark.
    if (k < 1 || k > static_cast<int>(keys.size())) return;
    const int expected = keys[static_cast<std::size_t>(k - 1)];
    // The key is captured by value because the list is local to this call; the handler also holds
    // this object, which must outlive the box's events.
    box.on(ui::EventKind::Clicked, [this, expected](const ui::Event&) { checkTickBox(expected); });
}

void AnswerChecks::designAnswerBox(int page, int k, ui::DesignNode& box) {
    const std::vector<ui::Text> keys = content::answerKeys(page);
    if (k < 1 || k > static_cast<int>(keys.size())) return;
    const ui::Text expected = keys[static_cast<std::size_t>(k - 1)];
    // Runs on each change of the text, including the one checkAnswerBox makes itself when it
    // writes the right answer.
    box.on(ui::EventKind::ContentChanged, [this, expected](const ui::Event&) { checkAnswerBox(expected); });
}

void AnswerChecks::checkTickBox(int expected) {
    const ui::ComponentRef box = rt_.eventComponent();
    const bool right = tickIsRight(rt_.readInt(box, Role::Checked) != 0, expected);
    // The mark must be added before it is placed, since showNewest works on the latest one. When
    // add refuses, nothing is moved or shown.
    if (!host_.marks().add(right ? reading::Mark::Tick : reading::Mark::Cross)) return;
    const auto [left, top] = tickMarkPlace(rt_.readInt(box, Role::Left), rt_.readInt(box, Role::Top));
    host_.marks().showNewest(left, top);
}

void AnswerChecks::showBeside(ui::ComponentRef box) {
    const auto [left, top] =
        answerMarkPlace(rt_.readInt(box, Role::Left), rt_.readInt(box, Role::Top), rt_.readInt(box, Role::Width));
    host_.marks().showNewest(left, top);
}

void AnswerChecks::checkAnswerBox(const ui::Text& expected) {
    // Kept in a local so that the writing and placing after the question still mean this box.
    const ui::ComponentRef box = rt_.eventComponent();
    const AnswerVerdict verdict = judgeAnswer(rt_.readText(box, Role::Caption), expected);
    if (verdict == AnswerVerdict::StillTyping) return;
    // Added before the question is asked, so a tick from the nested run comes after this cross and
    // counts as the newest.
    if (!host_.marks().add(verdict == AnswerVerdict::Right ? reading::Mark::Tick : reading::Mark::Cross)) return;
    if (verdict == AnswerVerdict::TooLong) {
        // The cross is seen while the question is open. Yes writes the
        // answer, which raises the content change again: that nested run
        // shows the tick in front of this cross.
        showBeside(box);
        // The nesting stops after one level: the text written equals the key, so that run is
        // judged Right and asks nothing.
        if (rt_.askYesNo(kWrongAnswerQuestion, kWrongAnswerTitle)) rt_.writeProperty(box, Role::Caption, expected);
        return;
    }
    // A right answer skips the question. For a wrong one of full length, such as "cot" for "cat",
    // the cross stays unplaced while the question is open and appears only after a No.
    if (verdict == AnswerVerdict::Wrong && rt_.askYesNo(kWrongAnswerQuestion, kWrongAnswerTitle))
        rt_.writeProperty(box, Role::Caption, expected);
    // After a Yes the newest mark is the nested run's tick: it is placed
    // again, and this run's cross is never shown.
    showBeside(box);
}

}  // namespace quiz
