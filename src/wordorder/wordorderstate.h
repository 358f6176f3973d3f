// The word-order exercise's state that outlives its window: the current
// sentence and press count, the set-up attempts since program start and the
// word label pressed last.
#pragma once

#include <cstdint>

#include "ui/component.h"
#include "core/value.h"

namespace wordorder {

struct WordOrderState {
    ui::Text wordOrderSentence;            // exactly as stored in exerciseSentences
    std::int32_t wordOrderPressCount = 0;  // word presses since set-up or the last reset
    std::int32_t wordOrderRoundCount = 0;  // set-up attempts since program start, redraws included
    // The word label pressed last. Every opening builds the window from the
    // same design, so the ref names the label of the same name in a new window.
    ui::ComponentRef lastPressedWord;
};

}  // namespace wordorder
