// The rules of a fill-in question, over FillInState and without any
// component: which sentence and which word of it are asked (words a child
// cannot type are drawn again), where the box covering the word goes and how
// wide it is, and whether a typed answer is right. The window shows what
// this decides.
#pragma once

#include "exercisekit/randomsource.h"
#include "fillin/fillinstate.h"

namespace fillin {

// The question label's place, and the pixels per byte of its 16-point text
// that place (11) and size (12) the edit box.
inline constexpr int kQuestionLeft = 190;
inline constexpr int kQuestionWidth = 464;
inline constexpr int kHintWidth = 378;
// A label whose text is wider than its design width reaches to x = 790,
// which holds 54 bytes.
inline constexpr int kWideLabelWidth = 600;
inline constexpr int kPlacePerByte = 11;
inline constexpr int kSizePerByte = 12;

// The word without one trailing mark: ",", "!", ".", "?", ":" or ";".
ui::Text stripTrailingMark(const ui::Text& word);
// Whether a missing word (marks stripped) tells the child what to type: it
// holds at least one letter or digit (so not "$", empty, "/" or "..").
bool isUsableAnswer(const ui::Text& answer);
// Width of a label of design width `designWidth` showing `text`: the design
// width while the text fits at 11 px per byte, else the wide width.
int labelWidthFor(const ui::Text& text, int designWidth);

class FillInQuestion {
public:
    explicit FillInQuestion(FillInState& state) : s_(state) {}

    // The window opens on these items; nothing is asked yet.
    void open(const reading::PageItems& items);

    enum class SetUp {
        PartsDiffer,  // the items lack sentences, translations or Clips: nothing is asked
        NoQuestion,   // no sentence has a word to type
        Asked,        // fillInIndex and fillInAnswer are asked
    };
    // Reseeds and draws a sentence and a word of it; a word without a letter
    // or digit is drawn again, among the usable ones alone after the kit's
    // bound. A drawn sentence stays fillInIndex even when nothing is asked.
    SetUp setUp(exercisekit::IRandom& random);

    const reading::PageItem& asked() const { return s_.exerciseItems[s_.fillInIndex]; }
    // The box over the first occurrence of the word (found without regard to
    // letter case) in the sentence shown from questionLeft, a little wider
    // than the word.
    int boxLeft(int questionLeft) const;
    int boxWidth() const;
    // Byte for byte, letter case and spaces included.
    bool isRight(const ui::Text& typed) const;

    const FillInState& state() const { return s_; }

private:
    FillInState& s_;
};

}  // namespace fillin
