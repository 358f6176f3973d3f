#include "fillin/fillinquestion.h"

#include <optional>
#include <vector>

#include "core/text.h"

namespace fillin {

ui::Text stripTrailingMark(const ui::Text& word) {
    if (word.empty()) return word;
    // ":" and ";" go too: a heading such as "Let's talk:" must not ask for "talk:".
    switch (word.back()) {
        case ',': case '!': case '.': case '?': case ':': case ';':
            return word.substr(0, word.size() - 1);
        default:
            return word;
    }
}

bool isUsableAnswer(const ui::Text& answer) {
    for (std::size_t i = 0; i < answer.size(); ++i) {
        const auto b = static_cast<unsigned char>(answer[i]);
        if (b >= 0x81) {  // a two-byte character: its trail byte is no letter
            ++i;
            continue;
        }
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) return true;
    }
    return false;
}

int labelWidthFor(const ui::Text& text, int designWidth) {
    return kPlacePerByte * ui::textLength(text) > designWidth ? kWideLabelWidth : designWidth;
}

void FillInQuestion::open(const reading::PageItems& items) {
    s_.exerciseItems = items;
    s_.questionShown = false;
}

namespace {

struct Draw {
    int sentence = 0;
    ui::Text answer;
};

// Every usable word of the items, sentence by sentence.
std::vector<Draw> usableWords(const reading::PageItems& items) {
    std::vector<Draw> usable;
    for (int k = 1; k <= items.sentenceCount(); ++k)
        for (const ui::Text& word : ui::splitText(items[k].sentence, " ")) {
            ui::Text answer = stripTrailingMark(word);
            if (isUsableAnswer(answer)) usable.push_back({k, std::move(answer)});
        }
    return usable;
}

}  // namespace

FillInQuestion::SetUp FillInQuestion::setUp(exercisekit::IRandom& random) {
    const reading::PageItems& items = s_.exerciseItems;
    std::optional<Draw> draw;
    for (int misses = 0; !draw; ++misses) {
        if (exercisekit::drawAmongUsableOnly(misses)) {
            const std::vector<Draw> usable = usableWords(items);
            if (usable.empty()) break;
            random.reseed();
            draw = exercisekit::drawAmong(random, usable);
            break;
        }
        random.reseed();
        const int r = random.draw(1, items.translationCount());
        s_.fillInIndex = static_cast<std::int16_t>(r);
        if (!items.partsAgree()) return SetUp::PartsDiffer;
        if (items.sentenceCount() == 0) break;
        const std::vector<ui::Text> words = ui::splitText(items[r].sentence, " ");
        if (words.empty()) continue;  // an empty sentence line: nothing to fill in
        const int w = random.draw(1, static_cast<int>(words.size()));
        ui::Text answer = stripTrailingMark(words[static_cast<std::size_t>(w - 1)]);
        // "$" (an item without text), an empty word from two spaces in a row
        // and a word of marks alone ("/", "...") give the child nothing to
        // type: draw again. Numbers ("16", "60") are asked like words.
        if (isUsableAnswer(answer)) draw = Draw{r, std::move(answer)};
    }
    if (!draw) {
        s_.fillInIndex = 0;
        s_.fillInAnswer.clear();
        s_.questionShown = false;
        return SetUp::NoQuestion;
    }
    s_.fillInIndex = static_cast<std::int16_t>(draw->sentence);
    s_.fillInAnswer = draw->answer;
    s_.questionShown = true;
    return SetUp::Asked;
}

int FillInQuestion::boxLeft(int questionLeft) const {
    const int p = ui::findText(asked().sentence, s_.fillInAnswer, 1, true);
    return questionLeft + kPlacePerByte * (p - 1);
}

int FillInQuestion::boxWidth() const { return kSizePerByte * ui::textLength(s_.fillInAnswer); }

bool FillInQuestion::isRight(const ui::Text& typed) const {
    return ui::compareText(typed, s_.fillInAnswer, true) == 0;
}

}  // namespace fillin
