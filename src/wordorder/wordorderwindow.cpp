// The WordOrderWindow's design and handlers.
#include "wordorder/wordorderwindow.h"

#include "content/content.h"
#include "exercisekit/faces.h"
#include "exercisekit/feedback.h"
#include "core/text.h"

namespace wordorder {

using ui::ComponentRef;
using ui::DesignNode;
using ui::EventKind;
using ui::Kind;
using ui::Role;
using ui::Text;
using namespace names;

namespace {

const ui::Font kWordFont{"宋体", 14, false};
const ui::Font kHighlightFont{"宋体", 20, false};

template <typename Fn>
ui::Handler bind(WordOrder* w, Fn fn) {
    // The lambda copies the pointer, not the object, so the WordOrder must outlive each window
    // built from the design. The event itself is dropped; a handler that needs its sender asks the
    // run time, as pressWord does.
    return [w, fn](const ui::Event&) { fn(*w); };
}

DesignNode line(const char* name, int left, int top, int width, int height, bool shown) {
    DesignNode node(Kind::GroupBox, name, left, top, width, height);
    if (!shown) node.hidden();
    return node;
}

DesignNode button(WordOrder* w, const char* name, int left, const char* caption, const char* face,
                  void (*action)(WordOrder&)) {
    // The faces of the fill-in window's buttons, stretched to 64 x 40, so the
    // buttons look pressable.
    DesignNode node = exercisekit::faceButton(name, left, 448, 64, 40, caption, face);
    node.font("宋体", 15);
    node.on(EventKind::Clicked, bind(w, action));
    return node;
}

DesignNode checkBox(WordOrder* w, const char* name, int left, const char* caption, void (*action)(WordOrder&)) {
    DesignNode node(Kind::CheckBox, name, left, 409, 88, 24);
    node.caption(caption);
    // Starts ticked to agree with the caption passed in, which is the checked wording; afterwards
    // the switch handlers keep the two in step.
    node.props.checked = 1;
    node.on(EventKind::Clicked, bind(w, action));
    return node;
}

ComponentRef wordLabel(const WordOrder& w, int k) { return w.rt.componentByTag(w.window(), kWordLabelTagBase + k); }

void writeLine(WordOrder& w) {
    const ComponentRef arranged = w.named(kArranged);
    w.rt.writeProperty(arranged, Role::Caption, w.s.arrangedLine);
    w.rt.writeProperty(arranged, Role::TextColor, w.s.lineGrey ? kGrey : kBlack);
}

// Label k's font and colour as its style says, and its width.
void writeStyle(WordOrder& w, int k) {
    const WordLabel& label = w.s.labels[k - 1];
    const ComponentRef ref = wordLabel(w, k);
    w.rt.writeProperty(ref, Role::Font, label.style == LabelStyle::Pressed ? kHighlightFont : kWordFont);
    const ui::Color colour = label.style == LabelStyle::Pressed    ? kBlue
                             : label.style == LabelStyle::Released ? kNavy
                                                                   : kBlack;
    w.rt.writeProperty(ref, Role::TextColor, colour);
}

void writeWidth(WordOrder& w, int k) { w.rt.writeProperty(wordLabel(w, k), Role::Width, w.s.labels[k - 1].width); }

void writeLastPressedStyle(WordOrder& w) {
    if (w.s.lastPressedWord >= 1) writeStyle(w, w.s.lastPressedWord);
}

// The deal: every label shown or hidden, the dealt ones with their words
// laid out; the translation with its frame as the switch says.
void writePuzzle(WordOrder& w, bool dealt) {
    // All labels are visited because the last puzzle may have shown more: after 9 words, a 4-word
    // sentence must hide labels 5 to 9. A hidden label keeps its old caption and place until it is
    // dealt again.
    for (int k = 1; k <= kWordLabels; ++k) {
        const WordLabel& label = w.s.labels[k - 1];
        const ComponentRef ref = wordLabel(w, k);
        w.rt.writeProperty(ref, Role::Visible, label.shown);
        if (!label.shown) continue;
        writeStyle(w, k);
        w.rt.writeProperty(ref, Role::Caption, label.word);
        writeWidth(w, k);
        w.rt.writeProperty(ref, Role::Left, label.left);
    }
    writeLine(w);
    // Testing dealt first matters: askedItem is 0 without a puzzle, and items are numbered from 1.
    // The tick is read here only, so changing it shows or hides the translation from the next
    // puzzle on.
    const bool translation = dealt && w.checked(kTranslationSwitch);
    if (translation)
        w.rt.writeProperty(w.named(kTranslation), Role::Caption, w.s.exerciseItems[w.s.askedItem].translation);
    for (const char* name : {kLine3, kLine4, kUpright3, kUpright4, kTranslation})
        w.rt.writeProperty(w.named(name), Role::Visible, translation);
}

}  // namespace

DesignNode wordOrderWindowDesign(WordOrder& state) {
    WordOrder* w = &state;
    DesignNode window(Kind::Window, kDesignName, 50, 50, 800, 600);
    window.caption("排序题");
    // The first puzzle comes from the window's own creation; later ones come from 下一题, bound to
    // the same function.
    window.on(EventKind::Created, bind(w, setUpPuzzle));

    DesignNode background(Kind::PictureBox, kBackground, 0, -2, 800, 600);
    background.picture(content::wordOrderBackground());

    DesignNode group(Kind::GroupBox, kWordGroup, 16, 154, 768, 55);
    for (int k = 1; k <= kWordLabels; ++k) {
        // 40 high at 8 rather than 30 at 13, about the same middle: a word in
        // the 20-point highlight needs that height for its descenders with
        // the half-width-Latin CJK face (its lines are taller than 宋体's).
        DesignNode label(Kind::TransparentLabel, ui::concat({kWordLabelPrefix, ui::intToText(k)}), designLeft(k),
                         kWordLabelTop, designWidth(k), kWordLabelHeight);
        label.tag(ui::intToText(kWordLabelTagBase + k)).font("宋体", 14);
        label.on(EventKind::Pressed, bind(w, pressWord));
        group.add(std::move(label));
    }
    background.add(std::move(group));

    DesignNode translation(Kind::TransparentLabel, kTranslation, 32, 244, 736, 49);
    translation.hidden().font("宋体", 16);
    translation.props.textColor = kBlue;
    background.add(std::move(translation));

    DesignNode arranged(Kind::TransparentLabel, kArranged, 25, 324, 768, 49);
    arranged.caption(kPrompt).font("宋体", 16);
    background.add(std::move(arranged));

    background.add(line(kLine4, 16, 236, 768, 2, false));
    background.add(line(kLine3, 18, 297, 768, 2, false));
    background.add(line(kUpright4, 16, 238, 2, 60, false));
    background.add(line(kUpright3, 782, 237, 2, 60, false));
    background.add(line(kLine1, 18, 318, 768, 2, true));
    background.add(line(kLine2, 20, 376, 768, 2, true));
    background.add(line(kUpright1, 18, 318, 2, 60, true));
    background.add(line(kUpright2, 784, 319, 2, 60, true));

    background.add(checkBox(w, kReadAloudSwitch, 127, kReadAloudChecked, onReadAloudSwitch));
    background.add(checkBox(w, kTranslationSwitch, 240, kTranslationChecked, onTranslationSwitch));

    background.add(button(w, kNext, 120, "下一题", "下一题", setUpPuzzle));
    // 重做 shares the orange face of 答案.
    DesignNode redo = button(w, kRedo, 222, "重做", "答案", redoWordOrder);
    // Hidden until pressWord reveals it; no handler hides it again while the window is open.
    background.add(std::move(redo.hidden()));
    background.add(button(w, kCheck, 324, "确定", "确定", checkWordOrder));
    background.add(button(w, kAnswer, 426, "答案", "答案", showWordOrderAnswer));
    background.add(button(w, kBack, 712, "返回", "返回", closeWordOrderWindow).control());

    window.add(std::move(background));
    return window;
}

void openWordOrderWindow(WordOrder& w, const reading::PageItems& items) {
    // The puzzle must take its copy of the items first, since the Created handler draws from that
    // copy and rewrites the labels reset here.
    w.puzzle.open(items);
    w.rt.openWindow(wordOrderWindowDesign(w), true);
}

// Repeats drawSentence until it deals a puzzle or reports that none is possible, then shows the
// outcome and plays the clip. Each attempt counts as a round, so one redraw in the run's first
// set-up already gives round 2 and the grey prompt instead of the design's black one.
void setUpPuzzle(WordOrder& w) {
    WordOrderPuzzle::Draw draw = WordOrderPuzzle::Draw::Redraw;
    // A sentence no arrangement can match is drawn again, like one of the
    // wrong length; the kit's bound makes the drawing end.
    for (int misses = 0; draw == WordOrderPuzzle::Draw::Redraw; ++misses) {
        w.rt.stopSound();
        draw = w.puzzle.drawSentence(w.random, misses);
    }
    const bool dealt = draw == WordOrderPuzzle::Draw::Dealt;
    writePuzzle(w, dealt);
    if (dealt && w.checked(kReadAloudSwitch)) exercisekit::play(w.rt, w.s.exerciseItems[w.s.askedItem].clip);
}

// Takes the sender's tag minus the base as k, lets the puzzle change the state, then copies to the
// screen what changed: the old label, the new one and the line.
void pressWord(WordOrder& w) {
    const int k = ui::tagNumber(w.rt.readText(w.rt.eventComponent(), Role::Tag)) - kWordLabelTagBase;
    const int released = w.puzzle.press(k);
    if (k < 1 || k > kWordLabels) return;
    w.rt.writeProperty(w.named(kRedo), Role::Visible, true);
    // Pressing the same label twice shrinks and regrows it in the state, so the writes for k below
    // cover it. Widths are cut to whole pixels: 39 becomes 58 when pressed, 38 when released, and
    // 57 if pressed again.
    if (released >= 1 && released != k) {
        writeStyle(w, released);
        writeWidth(w, released);
    }
    writeStyle(w, k);
    writeWidth(w, k);
    writeLine(w);
}

void checkWordOrder(WordOrder& w) {
    w.rt.stopSound();
    // Drawn before the verdict is known, so one draw serves either outcome.
    const auto feedback = exercisekit::Feedback::draw(w.random, exercisekit::kWordOrderFeedback);
    const bool right = w.puzzle.check();
    writeLastPressedStyle(w);
    if (right) {
        // The arranged line keeps the pupil's words; no new puzzle is drawn.
        feedback.praise(w.rt);
        return;
    }
    feedback.tryAgain(w.rt);
    // Only a wrong answer needs this: check() has replaced the line with the grey prompt to start
    // again.
    writeLine(w);
}

// The labels keep their shuffled places and widths; only the last pressed one changes style. With
// the press count back at 0, the next press starts a fresh line.
void redoWordOrder(WordOrder& w) {
    w.rt.stopSound();
    w.puzzle.redo();
    writeLastPressedStyle(w);
    writeLine(w);
}

// Without a puzzle the sentence is empty, so the line goes blank.
void showWordOrderAnswer(WordOrder& w) {
    w.puzzle.showAnswer();
    writeLine(w);
}

// Destroys only the window; the WordOrder and its state stay, so the round count and last pressed
// label carry over to the next opening.
void closeWordOrderWindow(WordOrder& w) { w.rt.destroyWindow(w.window()); }

// Changes the caption alone: the tick is next read by setUpPuzzle, so a clip is neither started
// nor stopped here.
void onReadAloudSwitch(WordOrder& w) {
    const ComponentRef box = w.named(kReadAloudSwitch);
    w.rt.writeProperty(box, Role::Caption, w.checked(kReadAloudSwitch) ? kReadAloudChecked : kReadAloudUnchecked);
}

void onTranslationSwitch(WordOrder& w) {
    const ComponentRef box = w.named(kTranslationSwitch);
    w.rt.writeProperty(box, Role::Caption,
                       w.checked(kTranslationSwitch) ? kTranslationChecked : kTranslationUnchecked);
}

}  // namespace wordorder
