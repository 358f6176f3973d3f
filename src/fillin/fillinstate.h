// The fill-in exercise's state that outlives its window: the page's items as
// they were when the window opened, and the question asked.
#pragma once

#include <cstdint>

#include "reading/pageitems.h"
#include "core/value.h"

namespace fillin {

struct FillInState {
    reading::PageItems exerciseItems;  // the page's items, taken when the window opens
    std::int16_t fillInIndex = 0;      // 1-based item of the current question
    ui::Text fillInAnswer;             // the missing word, its trailing mark removed
    bool fillInReadAloud = false;
    bool fillInShowHint = false;
    // A question that can be judged is shown. Cleared at creation; stays
    // false while the items' parts disagree or no word can be drawn.
    bool questionShown = false;
};

}  // namespace fillin
