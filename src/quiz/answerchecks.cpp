// Judging the tick and answer boxes, with their marks.
#include "quiz/answerchecks.h"

#include "content/content.h"
#include "reading/names.h"
#include "core/text.h"

namespace quiz {

using ui::Role;

namespace {
// A tick mark stands just right of its 15-pixel box; an answer mark 5 pixels
// past the box's right end, 20 above its top (the mark's own height).
constexpr int kTickMarkOffset = 20;
constexpr int kAnswerMarkGap = 5;
constexpr int kAnswerMarkRise = 20;
}  // namespace

AnswerChecks::AnswerChecks(reading::Context& ctx, QuizState& state) : ctx_(ctx), s_(state) {}

void AnswerChecks::designTickBox(int page, int k, ui::DesignNode& box) {
    const std::vector<int> keys = content::tickKeys(page);
    if (k < 1 || k > static_cast<int>(keys.size())) return;
    const int expected = keys[static_cast<std::size_t>(k - 1)];
    box.on(ui::EventKind::Clicked, [this, expected](const ui::Event&) { checkTickBox(expected); });
}

void AnswerChecks::designAnswerBox(int page, int k, ui::DesignNode& box) {
    const std::vector<ui::Text> keys = content::answerKeys(page);
    if (k < 1 || k > static_cast<int>(keys.size())) return;
    const ui::Text expected = keys[static_cast<std::size_t>(k - 1)];
    box.on(ui::EventKind::ContentChanged, [this, expected](const ui::Event&) { checkAnswerBox(expected); });
}

bool AnswerChecks::makeMark() {
    const auto mark = ctx_.rt.copyComponent(ctx_.named(reading::names::kMarkTemplate));
    if (!mark) return false;
    s_.currentMark = *mark;
    ctx_.g.feedbackMarksShown = 1;
    ctx_.rt.writeProperty(*mark, Role::Tag, ui::Text(kMarkTag));
    return true;
}

void AnswerChecks::checkTickBox(int expected) {
    ui::Runtime& rt = ctx_.rt;
    const ui::ComponentRef box = rt.eventComponent();
    if (!makeMark()) return;
    const ui::ComponentRef mark = s_.currentMark;
    const bool ticked = rt.readInt(box, Role::Checked) != 0;
    const bool right = ticked ? expected == 1 : expected == 0;
    rt.writeProperty(mark, Role::Picture, right ? content::tickPicture() : content::crossPicture());
    rt.writeProperty(mark, Role::Visible, true);
    // The box's place on its page picture serves as the mark's place in the
    // window: the pages lie at the window's top left.
    rt.writeProperty(mark, Role::Left, rt.readInt(box, Role::Left) + kTickMarkOffset);
    rt.writeProperty(mark, Role::Top, rt.readInt(box, Role::Top));
}

void AnswerChecks::placeAnswerMark(ui::ComponentRef box) {
    ui::Runtime& rt = ctx_.rt;
    const ui::ComponentRef mark = s_.currentMark;
    rt.writeProperty(mark, Role::Top, rt.readInt(box, Role::Top) - kAnswerMarkRise);
    rt.writeProperty(mark, Role::Left, rt.readInt(box, Role::Left) + rt.readInt(box, Role::Width) + kAnswerMarkGap);
    rt.writeProperty(mark, Role::Visible, true);
}

void AnswerChecks::checkAnswerBox(const ui::Text& expected) {
    ui::Runtime& rt = ctx_.rt;
    const ui::ComponentRef box = rt.eventComponent();
    const int expectedLength = ui::textLength(expected);
    const ui::Text typed = rt.readText(box, Role::Caption);
    const int typedLength = ui::textLength(typed);
    if (typedLength < expectedLength) return;  // still typing
    if (!makeMark()) return;

    if (typedLength > expectedLength) {
        // Already wrong: the cross is seen while the question is open.
        placeAnswerMark(box);
        rt.writeProperty(s_.currentMark, Role::Picture, content::crossPicture());
        // Yes writes the answer, which raises the content change again: that
        // nested run shows the tick in front of this cross.
        if (rt.askYesNo(kWrongAnswerQuestion, kWrongAnswerTitle)) rt.writeProperty(box, Role::Caption, expected);
        return;
    }

    if (typed == expected) {
        rt.writeProperty(s_.currentMark, Role::Picture, content::tickPicture());
    } else {
        rt.writeProperty(s_.currentMark, Role::Picture, content::crossPicture());
        if (rt.askYesNo(kWrongAnswerQuestion, kWrongAnswerTitle)) rt.writeProperty(box, Role::Caption, expected);
    }
    // After a Yes, currentMark is the nested run's tick: it is placed again
    // and this run's cross is never shown.
    placeAnswerMark(box);
}

}  // namespace quiz
