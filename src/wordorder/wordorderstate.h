// The word-order exercise's state that outlives its window.
#pragma once

#include <cstdint>

#include "ui/value.h"

namespace wordorder {

struct WordOrderState {
    ui::Text wordOrderSentence;
    std::int32_t wordOrderPressCount = 0;
    std::int32_t wordOrderRoundCount = 0;  // set-up attempts since program start
    ui::Text lastPressedWord;  // name of the label pressed last; resolved in the open window
};

}  // namespace wordorder
