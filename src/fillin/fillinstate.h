// The fill-in exercise's state that outlives its window.
#pragma once

#include <cstdint>

#include "core/value.h"

namespace fillin {

struct FillInState {
    std::int16_t fillInIndex = 0;  // 1-based sentence of the current question
    ui::Text fillInAnswer;
    bool fillInReadAloud = false;
    bool fillInShowHint = false;
};

}  // namespace fillin
