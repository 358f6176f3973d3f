// The WordOrderWindow's design and handlers. Widths count bytes of the
// program's text encoding; every width rule truncates toward zero.
#include "wordorder/wordorderwindow.h"

#include <string_view>
#include <vector>

#include "content/content.h"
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

// Design places of the word labels inside their group box (left, width).
struct LabelPlace {
    int left, width;
};
constexpr LabelPlace kLabelPlaces[kWordLabels] = {{10, 103}, {79, 104}, {149, 104}, {219, 104}, {289, 104},
                                                  {359, 104}, {429, 104}, {499, 104}, {569, 104}, {634, 104}};

template <typename Fn>
ui::Handler bind(WordOrder* w, Fn fn) {
    return [w, fn](const ui::Event&) { fn(*w); };
}

DesignNode line(const char* name, int left, int top, int width, int height, bool shown) {
    DesignNode node(Kind::GroupBox, name, left, top, width, height);
    if (!shown) node.hidden();
    return node;
}

DesignNode button(WordOrder* w, const char* name, int left, const char* caption, void (*action)(WordOrder&)) {
    DesignNode node(Kind::SuperButton, name, left, 448, 64, 40);
    // The faces of the fill-in window's buttons, stretched to 64 x 40, so the
    // buttons look pressable; 重做 shares the orange face of 答案.
    const bool redo = std::string_view(caption) == "重做";
    node.caption(caption).font("宋体", 15).picture(content::buttonFace(redo ? "答案" : caption));
    node.on(EventKind::Clicked, bind(w, action));
    return node;
}

DesignNode checkBox(WordOrder* w, const char* name, int left, const char* caption, void (*action)(WordOrder&)) {
    DesignNode node(Kind::CheckBox, name, left, 409, 88, 24);
    node.caption(caption);
    node.props.checked = 1;
    node.on(EventKind::Clicked, bind(w, action));
    return node;
}

ComponentRef wordLabel(const WordOrder& w, int k) { return w.rt.componentByTag(w.window(), kWordLabelTagBase + k); }

void setLineText(WordOrder& w, const Text& text, ui::Color colour) {
    const ComponentRef arranged = w.named(kArranged);
    w.rt.writeProperty(arranged, Role::Caption, text);
    w.rt.writeProperty(arranged, Role::TextColor, colour);
}

void showTranslation(WordOrder& w, bool shown) {
    for (const char* name : {kLine3, kLine4, kUpright3, kUpright4, kTranslation})
        w.rt.writeProperty(w.named(name), Role::Visible, shown);
}

// The label pressed last goes back to the normal font in navy; its width is
// left as it is (only a following word press shrinks it).
void calmLastPressed(WordOrder& w) {
    w.rt.writeProperty(w.s.lastPressedWord, Role::TextColor, kNavy);
    w.rt.writeProperty(w.s.lastPressedWord, Role::Font, kWordFont);
}

std::vector<int> usableSentences(const reading::ReadingState& g) {
    std::vector<int> usable;
    for (int r = 1; r <= g.exerciseSentences.count(); ++r)
        if (isUsableSentence(g.exerciseSentences[r])) usable.push_back(r);
    return usable;
}

// Deals the words in a random order into labels 1, 2, ..., laid out left to
// right with fixed gaps; label 1 keeps its design left.
void dealWords(WordOrder& w, std::vector<Text> words) {
    for (int k = 1; !words.empty(); ++k) {
        const int j = w.rt.randomInt(1, static_cast<int>(words.size()));
        const Text& word = words[j - 1];
        const ComponentRef label = wordLabel(w, k);
        w.rt.writeProperty(label, Role::Visible, true);
        w.rt.writeProperty(label, Role::Font, kWordFont);
        w.rt.writeProperty(label, Role::TextColor, kBlack);
        w.rt.writeProperty(label, Role::Caption, word);
        w.rt.writeProperty(label, Role::Width, kPixelsPerByte * ui::textLength(word));
        if (k > 1) {
            const ComponentRef before = wordLabel(w, k - 1);
            w.rt.writeProperty(label, Role::Left,
                               w.rt.readInt(before, Role::Left) + w.rt.readInt(before, Role::Width) + kWordGap);
        }
        words.erase(words.begin() + (j - 1));
    }
}

}  // namespace

bool isUsableSentence(const Text& sentence) {
    if (ui::trimText(sentence) != sentence) return false;
    const std::vector<Text> words = ui::splitText(sentence, " ");
    const int n = static_cast<int>(words.size());
    if (n < kMinWords || n > kMaxWords) return false;
    for (const Text& word : words)
        if (word.empty()) return false;
    return true;
}

DesignNode wordOrderWindowDesign(WordOrder& state) {
    WordOrder* w = &state;
    DesignNode window(Kind::Window, kDesignName, 50, 50, 800, 600);
    window.caption("排序题");
    window.on(EventKind::Created, bind(w, setUpPuzzle));

    DesignNode background(Kind::PictureBox, kBackground, 0, -2, 800, 600);
    background.picture(content::wordOrderBackground());

    DesignNode group(Kind::GroupBox, kWordGroup, 16, 154, 768, 55);
    for (int k = 1; k <= kWordLabels; ++k) {
        const LabelPlace& place = kLabelPlaces[k - 1];
        // 40 high at 8 rather than 30 at 13, about the same middle: a word in
        // the 20-point highlight needs that height for its descenders with
        // the half-width-Latin CJK face (its lines are taller than 宋体's).
        DesignNode label(Kind::TransparentLabel, ui::concat({kWordLabelPrefix, ui::intToText(k)}), place.left,
                         kWordLabelTop, place.width, kWordLabelHeight);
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

    background.add(button(w, kNext, 120, "下一题", setUpPuzzle));
    DesignNode redo = button(w, kRedo, 222, "重做", redoWordOrder);
    background.add(std::move(redo.hidden()));
    background.add(button(w, kCheck, 324, "确定", checkWordOrder));
    background.add(button(w, kAnswer, 426, "答案", showWordOrderAnswer));
    background.add(button(w, kBack, 712, "返回", closeWordOrderWindow).control());

    window.add(std::move(background));
    return window;
}

void openWordOrderWindow(WordOrder& w) {
    w.g.exerciseSentences = ui::copyList(w.g.pageSentences);
    w.g.exerciseTranslations = ui::copyList(w.g.pageTranslations);
    w.rt.openWindow(wordOrderWindowDesign(w), true);
}

void setUpPuzzle(WordOrder& w) {
    reading::ReadingState& g = w.g;
    // A sentence no arrangement can match is drawn again, like one of the
    // wrong length; after kMaxRandomDraws misses a usable one is taken
    // directly, so the set-up always ends.
    for (int draw = 1;; ++draw) {
        w.rt.stopSound();
        w.rt.seedRandom();
        for (int k = 1; k <= kWordLabels; ++k) w.rt.writeProperty(wordLabel(w, k), Role::Visible, false);
        showTranslation(w, false);

        ++w.s.wordOrderRoundCount;
        w.s.wordOrderPressCount = 0;
        // The first set-up of the run keeps the design's prompt in black.
        if (w.s.wordOrderRoundCount > 1) setLineText(w, kPrompt, kGrey);

        const int count = g.exerciseTranslations.count();
        if (g.exerciseClips.count() != count || g.exerciseSentences.count() != count) {
            // No puzzle: the sentence of the one before must not be praised.
            w.s.wordOrderSentence.clear();
            return;
        }

        const std::vector<int> usable = usableSentences(g);
        if (usable.empty()) {
            w.s.wordOrderSentence.clear();
            setLineText(w, kNoSentence, kGrey);
            return;
        }
        const int r = draw <= kMaxRandomDraws
                          ? w.rt.randomInt(1, count)
                          : usable[w.rt.randomInt(1, static_cast<int>(usable.size())) - 1];
        w.s.wordOrderSentence = g.exerciseSentences[r];
        if (!isUsableSentence(w.s.wordOrderSentence)) continue;

        dealWords(w, ui::splitText(w.s.wordOrderSentence, " "));

        if (w.rt.readInt(w.named(kReadAloudSwitch), Role::Checked)) w.rt.playClip(g.exerciseClips[r]);
        if (w.rt.readInt(w.named(kTranslationSwitch), Role::Checked)) {
            w.rt.writeProperty(w.named(kTranslation), Role::Caption, g.exerciseTranslations[r]);
            showTranslation(w, true);
        }
        return;
    }
}

void pressWord(WordOrder& w) {
    const ComponentRef pressed = w.rt.eventComponent();
    ++w.s.wordOrderPressCount;
    w.rt.writeProperty(w.named(kRedo), Role::Visible, true);
    if (w.s.wordOrderPressCount > 1) {
        const ComponentRef last = w.s.lastPressedWord;
        w.rt.writeProperty(last, Role::Font, kWordFont);
        w.rt.writeProperty(last, Role::TextColor, kNavy);
        w.rt.writeProperty(last, Role::Width, static_cast<int>(w.rt.readInt(last, Role::Width) / kHighlightFactor));
    }
    const ComponentRef arranged = w.named(kArranged);
    if (w.s.wordOrderPressCount == 1) w.rt.writeProperty(arranged, Role::Caption, Text());

    w.rt.writeProperty(pressed, Role::Font, kHighlightFont);
    w.rt.writeProperty(pressed, Role::TextColor, kBlue);
    w.rt.writeProperty(pressed, Role::Width, static_cast<int>(w.rt.readInt(pressed, Role::Width) * kHighlightFactor));

    // The line is built as " word word ...": it begins with a space, which
    // the check trims.
    setLineText(w, ui::concat({w.rt.readText(arranged, Role::Caption), " ", w.rt.readText(pressed, Role::Caption)}),
                kBlack);
    w.s.lastPressedWord = pressed;
}

void checkWordOrder(WordOrder& w) {
    w.rt.stopSound();
    w.s.wordOrderPressCount = 0;
    w.rt.seedRandom();
    const int a = w.rt.randomInt(1, 3);
    const int b = w.rt.randomInt(1, 3);
    calmLastPressed(w);

    // Without a puzzle (a page with no usable sentence) the sentence is empty
    // and nothing is right.
    const Text line = ui::trimText(w.rt.readText(w.named(kArranged), Role::Caption));
    if (!w.s.wordOrderSentence.empty() && ui::compareText(line, w.s.wordOrderSentence, true) == 0) {
        const auto& praise = content::rightAnswerClips();
        if (a <= static_cast<int>(praise.size())) w.rt.playClip(ui::toByteSet(praise[a - 1]));
        w.rt.wait(4000);
        return;
    }
    const auto& tryAgain = content::wrongAnswerClips();
    if (b <= static_cast<int>(tryAgain.size())) w.rt.playClip(ui::toByteSet(tryAgain[b - 1]));
    setLineText(w, kStartAgain, kGrey);
}

void redoWordOrder(WordOrder& w) {
    w.s.wordOrderPressCount = 0;
    w.rt.stopSound();
    calmLastPressed(w);
    setLineText(w, kStartAgain, kGrey);
}

void showWordOrderAnswer(WordOrder& w) {
    const ComponentRef arranged = w.named(kArranged);
    w.rt.writeProperty(arranged, Role::TextColor, kBlack);
    w.rt.writeProperty(arranged, Role::Caption, w.s.wordOrderSentence);
}

void closeWordOrderWindow(WordOrder& w) { w.rt.destroyWindow(w.window()); }

void onReadAloudSwitch(WordOrder& w) {
    const ComponentRef box = w.named(kReadAloudSwitch);
    w.rt.writeProperty(box, Role::Caption, w.rt.readInt(box, Role::Checked) ? kReadAloudChecked : kReadAloudUnchecked);
}

void onTranslationSwitch(WordOrder& w) {
    const ComponentRef box = w.named(kTranslationSwitch);
    w.rt.writeProperty(box, Role::Caption,
                       w.rt.readInt(box, Role::Checked) ? kTranslationChecked : kTranslationUnchecked);
}

}  // namespace wordorder
