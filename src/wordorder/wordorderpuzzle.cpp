#include "wordorder/wordorderpuzzle.h"

#include <vector>

#include "core/text.h"

namespace wordorder {

namespace {

// Design places of the word labels inside their group box (left, width).
struct LabelPlace {
    int left, width;
};
constexpr LabelPlace kLabelPlaces[kWordLabels] = {{10, 103}, {79, 104}, {149, 104}, {219, 104}, {289, 104},
                                                  {359, 104}, {429, 104}, {499, 104}, {569, 104}, {634, 104}};

std::vector<int> usableSentences(const reading::PageItems& items) {
    std::vector<int> usable;
    for (int r = 1; r <= items.sentenceCount(); ++r)
        if (isUsableSentence(items[r].sentence)) usable.push_back(r);
    return usable;
}

}  // namespace

bool isUsableSentence(const ui::Text& sentence) {
    if (ui::trimText(sentence) != sentence) return false;
    const std::vector<ui::Text> words = ui::splitText(sentence, " ");
    const int n = static_cast<int>(words.size());
    if (n < kMinWords || n > kMaxWords) return false;
    for (const ui::Text& word : words)
        if (word.empty()) return false;
    return true;
}

int designLeft(int k) { return kLabelPlaces[k - 1].left; }
int designWidth(int k) { return kLabelPlaces[k - 1].width; }

void WordOrderPuzzle::open(const reading::PageItems& items) {
    s_.exerciseItems = items;
    for (int k = 1; k <= kWordLabels; ++k) s_.labels[k - 1] = WordLabel{{}, designLeft(k), designWidth(k), false};
    // The design's prompt, in black.
    s_.arrangedLine = kPrompt;
    s_.lineGrey = false;
    s_.redoShown = false;
    s_.askedItem = 0;
}

void WordOrderPuzzle::setLine(ui::Text text, bool grey) {
    s_.arrangedLine = std::move(text);
    s_.lineGrey = grey;
}

WordOrderPuzzle::Draw WordOrderPuzzle::drawSentence(exercisekit::IRandom& random, int misses) {
    random.reseed();
    for (WordLabel& label : s_.labels) label.shown = false;
    s_.askedItem = 0;
    ++s_.wordOrderRoundCount;
    s_.wordOrderPressCount = 0;
    // The first set-up of the run keeps the design's prompt in black.
    if (s_.wordOrderRoundCount > 1) setLine(kPrompt, true);

    const reading::PageItems& items = s_.exerciseItems;
    if (!items.partsAgree()) {
        // No puzzle: the sentence of the one before must not be praised.
        s_.wordOrderSentence.clear();
        return Draw::NoPuzzle;
    }
    const std::vector<int> usable = usableSentences(items);
    if (usable.empty()) {
        s_.wordOrderSentence.clear();
        setLine(kNoSentence, true);
        return Draw::NoPuzzle;
    }
    const int r = exercisekit::drawAmongUsableOnly(misses) ? exercisekit::drawAmong(random, usable)
                                                           : random.draw(1, items.translationCount());
    s_.wordOrderSentence = items[r].sentence;
    if (!isUsableSentence(s_.wordOrderSentence)) return Draw::Redraw;
    s_.askedItem = r;
    deal(random);
    return Draw::Dealt;
}

// A random order drawn without putting back: label 1 keeps its design left,
// each next one follows 20 pixels after the one before.
void WordOrderPuzzle::deal(exercisekit::IRandom& random) {
    std::vector<ui::Text> words = ui::splitText(s_.wordOrderSentence, " ");
    for (int k = 1; !words.empty(); ++k) {
        const int j = random.draw(1, static_cast<int>(words.size()));
        WordLabel& label = s_.labels[k - 1];
        label.word = words[static_cast<std::size_t>(j - 1)];
        label.width = kPixelsPerByte * ui::textLength(label.word);
        if (k > 1) label.left = s_.labels[k - 2].left + s_.labels[k - 2].width + kWordGap;
        label.shown = true;
        label.style = LabelStyle::Placed;
        words.erase(words.begin() + (j - 1));
    }
}

int WordOrderPuzzle::press(int k) {
    if (k < 1 || k > kWordLabels) return 0;
    ++s_.wordOrderPressCount;
    s_.redoShown = true;
    int released = 0;
    if (s_.wordOrderPressCount > 1 && s_.lastPressedWord >= 1) {
        released = s_.lastPressedWord;
        WordLabel& before = s_.labels[released - 1];
        before.style = LabelStyle::Released;
        before.width = static_cast<int>(before.width / kHighlightFactor);
    }
    WordLabel& pressed = s_.labels[k - 1];
    pressed.style = LabelStyle::Pressed;
    pressed.width = static_cast<int>(pressed.width * kHighlightFactor);
    // The line is built as " word word ...": it begins with a space, which
    // the check trims. The first press of an attempt starts it afresh.
    const ui::Text before = s_.wordOrderPressCount == 1 ? ui::Text() : s_.arrangedLine;
    setLine(ui::concat({before, " ", pressed.word}), false);
    s_.lastPressedWord = k;
    return released;
}

// The label pressed last goes back to the normal style; its width is left
// as it is (only a following word press shrinks it).
void WordOrderPuzzle::calmLastPressed() {
    if (s_.lastPressedWord >= 1) s_.labels[s_.lastPressedWord - 1].style = LabelStyle::Released;
}

bool WordOrderPuzzle::check() {
    s_.wordOrderPressCount = 0;
    calmLastPressed();
    // Without a puzzle the sentence is empty and nothing is right.
    if (!s_.wordOrderSentence.empty() && ui::compareText(ui::trimText(s_.arrangedLine), s_.wordOrderSentence, true) == 0)
        return true;
    setLine(kStartAgain, true);
    return false;
}

void WordOrderPuzzle::redo() {
    s_.wordOrderPressCount = 0;
    calmLastPressed();
    setLine(kStartAgain, true);
}

void WordOrderPuzzle::showAnswer() { setLine(s_.wordOrderSentence, false); }

}  // namespace wordorder
