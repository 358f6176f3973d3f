// The word-order exercise's state that outlives its window: the page's items
// as they were when the window opened, the current sentence and press count,
// the set-up attempts since program start and the word label pressed last;
// and, for the window open now, what its word labels and arranged line show.
// WordOrderPuzzle (wordorderpuzzle.h) holds the rules over it.
#pragma once

#include <array>
#include <cstdint>

#include "reading/pageitems.h"
#include "core/value.h"

namespace wordorder {

inline constexpr int kWordLabels = 10;

// How a word label is drawn: placed by the deal, highlighted as the word
// pressed last, or calmed again once another press or a check follows.
enum class LabelStyle { Placed, Pressed, Released };

struct WordLabel {
    ui::Text word;
    int left = 0, width = 0;  // inside the group box
    bool shown = false;
    LabelStyle style = LabelStyle::Placed;
};

struct WordOrderState {
    reading::PageItems exerciseItems;      // the page's items, taken when the window opens
    ui::Text wordOrderSentence;            // exactly as the item holds it; empty: no puzzle
    std::int32_t wordOrderPressCount = 0;  // word presses since set-up or the last reset
    std::int32_t wordOrderRoundCount = 0;  // set-up attempts since program start, redraws included
    // The word label pressed last (1 to 10), 0 before the first press of the
    // run. Every opening builds the window from the same design, so it names
    // the label of the same number in a new window.
    std::int32_t lastPressedWord = 0;

    // The window open now.
    std::array<WordLabel, kWordLabels> labels;  // label k at k - 1
    ui::Text arrangedLine;                      // the caption of 透明标签p_排列好的
    bool lineGrey = false;                      // grey for the prompts, black for words
    bool redoShown = false;
    int askedItem = 0;                          // the item whose sentence is dealt; 0: none
};

}  // namespace wordorder
