/*
 * Builds the fill-in window as a tree of design nodes and carries the child's clicks and keys to
 * the question. Opening hands over the page items; creation then reads the two switches and sets
 * up the first question. A right answer and the next-question button both lead back to
 * setUpQuestion, but only the button reads the switches again. The nodes' callbacks hold the
 * address of the FillIn, which must therefore outlive the window.
 */
#include "fillin/fillinwindow.h"

#include <utility>

#include "content/content.h"
#include "exercisekit/faces.h"
#include "exercisekit/feedback.h"
#include "exercisekit/keys.h"

namespace fillin {

using ui::DesignNode;
using ui::EventKind;
using ui::Kind;
using ui::Role;
using namespace names;

// --- Design ---------------------------------------------------------------------

namespace {

DesignNode superButton(const char* name, int left, int width, const char* caption, std::function<void()> action) {
    DesignNode node = exercisekit::faceButton(name, left, 475, width, 40, caption, caption);
    node.on(EventKind::Clicked, [action = std::move(action)](const ui::Event&) { action(); });
    return node;
}

DesignNode textLabel(const char* name, int left, int top, int width) {
    DesignNode node(Kind::TransparentLabel, name, left, top, width, 36);
    node.font("宋体", 16);
    node.props.textColor = ui::Color{0, 0, 0};
    return node;
}

DesignNode checkBox(const char* name, int left, int top, int width, const char* caption) {
    DesignNode node(Kind::CheckBox, name, left, top, width, 28);
    node.caption(caption);
    node.props.checked = 1;
    return node;
}

// A switch clicked between two calls has no effect yet, neither on the current question nor on one
// that follows a right answer.
void readSwitches(FillIn& f) {
    f.s.fillInReadAloud = f.checked(kReadAloudSwitch);
    f.s.fillInShowHint = f.checked(kHintSwitch);
}

// Needs an asked question, since the clip is that of the item at fillInIndex: setUpQuestion comes
// here only after Asked, checkFillIn only while questionShown is true.
void readAsked(FillIn& f) {
    if (f.s.fillInReadAloud) exercisekit::play(f.rt, f.question.asked().clip);
}

}  // namespace

DesignNode fillInWindowDesign(FillIn& f) {
    FillIn* p = &f;
    DesignNode window(Kind::Window, kDesignName, 50, 50, 800, 600);
    window.caption("填一填");
    window.on(EventKind::Created, [p](const ui::Event&) { onWindowCreated(*p); });

    DesignNode background(Kind::PictureBox, kBackground, 0, 0, 800, 600);
    background.picture(content::fillInBackground());
    background.add(checkBox(kHintSwitch, 136, 428, 124, "是否显示汉语翻译"));
    background.add(checkBox(kReadAloudSwitch, 270, 427, 92, "是否读音"));
    background.add(superButton(kNextQuestion, 128, 104, "下一题", [p] { onNextQuestion(*p); }));
    background.add(superButton(kShowAnswer, 282, 60, "答案", [p] { onShowAnswer(*p); }));
    background.add(superButton(kConfirm, 392, 60, "确定", [p] { checkFillIn(*p); }));
    background.add(superButton(kClose, 504, 40, "返回", [p] { onClose(*p); }).control());
    window.add(std::move(background));

    window.add(textLabel(kQuestion, kQuestionLeft, 154, kQuestionWidth));
    // The edit box lies in front of the question label, over the missing word.
    DesignNode box(Kind::EditBox, kAnswerBox, kQuestionLeft, 154, 15, 36);
    box.font("宋体", 16);
    box.on(EventKind::KeyPressed, [p](const ui::Event& e) { onAnswerKey(*p, e.key); });
    window.add(std::move(box));
    window.add(textLabel(kHint, 190, 224, kHintWidth));
    // The caption is filled with each question while the label is hidden, so the answer button has
    // only to make it visible.
    window.add(textLabel(kAnswerShown, 188, 354, 378).hidden());

    // Never shown: it carries the set-up of a question, which the window calls itself.
    DesignNode start(Kind::Button, kStart, 652, 548, 100, 36);
    start.caption("开始").hidden();
    start.on(EventKind::Clicked, [p](const ui::Event&) { setUpQuestion(*p); });
    window.add(std::move(start));
    return window;
}

// --- Handlers -------------------------------------------------------------------

void openFillInWindow(FillIn& f, const reading::PageItems& items) {
    // Must come before the window opens: the created handler draws from these items. It also
    // clears a questionShown left from an earlier window.
    f.question.open(items);
    f.rt.openWindow(fillInWindowDesign(f), true);
}

void onWindowCreated(FillIn& f) {
    // Before setUpQuestion, which goes by these two values when it reads the sentence aloud and
    // shows the hint.
    readSwitches(f);
    setUpQuestion(f);
    // A child types the word straight away: the box has the focus from the start.
    f.rt.setFocus(f.named(kAnswerBox));
}

void setUpQuestion(FillIn& f) {
    const FillInQuestion::SetUp outcome = f.question.setUp(f.random);
    // The box is emptied and back at the question label's left whatever comes.
    const int questionLeft = f.rt.readInt(f.named(kQuestion), Role::Left);
    f.write(kAnswerBox, Role::Caption, ui::Text());
    switch (outcome) {
        case FillInQuestion::SetUp::PartsDiffer:
            f.write(kAnswerBox, Role::Left, questionLeft);
            f.rt.messageBox(kCountsDiffer);
            return;
        case FillInQuestion::SetUp::NoQuestion:
            f.write(kAnswerBox, Role::Left, questionLeft);
            f.write(kQuestion, Role::Width, kQuestionWidth);
            f.write(kQuestion, Role::Caption, ui::Text(kNoQuestion));
            // No box is left to type in; the next question asked gives it a real width again.
            f.write(kAnswerBox, Role::Width, 0);
            f.write(kHint, Role::Caption, ui::Text());
            f.write(kAnswerShown, Role::Caption, ui::Text());
            return;
        case FillInQuestion::SetUp::Asked:
            break;
    }
    readAsked(f);
    const reading::PageItem& item = f.question.asked();
    f.write(kQuestion, Role::Width, labelWidthFor(item.sentence, kQuestionWidth));
    f.write(kQuestion, Role::Caption, item.sentence);
    // For "down" in "Sit down." the width is 12 * 4 = 48, and the word starts at byte 5, so the
    // left becomes 190 + 11 * 4 = 234.
    f.write(kAnswerBox, Role::Width, f.question.boxWidth());
    f.write(kAnswerBox, Role::Left, f.question.boxLeft(questionLeft));
    f.write(kHint, Role::Visible, f.s.fillInShowHint);
    f.write(kHint, Role::Width, labelWidthFor(item.translation, kHintWidth));
    f.write(kHint, Role::Caption, item.translation);
    f.write(kAnswerShown, Role::Caption, f.s.fillInAnswer);
}

// Enter and the confirm button both end here. A right answer brings praise and a new question; a
// wrong one brings the try-again, the sentence once more and an empty box, with the question
// unchanged.
void checkFillIn(FillIn& f) {
    const ui::ComponentRef box = f.named(kAnswerBox);
    f.write(kAnswerShown, Role::Visible, false);
    // Without a question on show there is nothing to judge.
    if (f.s.questionShown) {
        const auto feedback = exercisekit::Feedback::draw(f.random, exercisekit::kFillInFeedback);
        if (f.question.isRight(f.rt.readText(box, Role::Caption))) {
            feedback.praise(f.rt);
            setUpQuestion(f);
        } else {
            feedback.tryAgain(f.rt);
            readAsked(f);
            f.rt.writeProperty(box, Role::Caption, ui::Text());
        }
    }
    f.rt.setFocus(box);
}

void onAnswerKey(FillIn& f, int keyCode) {
    if (keyCode == exercisekit::kKeyEnter) checkFillIn(f);
}

void onNextQuestion(FillIn& f) {
    f.rt.setFocus(f.named(kAnswerBox));
    f.write(kAnswerShown, Role::Visible, false);
    // Before setUpQuestion, which may start the new sentence's clip: stopping afterwards would cut
    // that off.
    f.rt.stopSound();
    readSwitches(f);
    setUpQuestion(f);
}

void onShowAnswer(FillIn& f) { f.write(kAnswerShown, Role::Visible, true); }

// The question stays in the FillInState; the next opening replaces the items and clears
// questionShown.
void onClose(FillIn& f) { f.rt.destroyWindow(f.window()); }

}  // namespace fillin
