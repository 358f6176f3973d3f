// The reading window's state that outlives the window: the current page's
// lists, the copies the exercise windows work on, and the shared flags. The
// program owns one; the reading window writes it, and the exercises that
// plug into the window read it (and set feedbackMarksShown when they show an
// answer mark).
#pragma once

#include <cstdint>

#include "core/list.h"
#include "core/value.h"

namespace reading {

struct ReadingState {
    // The current page, filled by page change and window creation.
    ui::List<ui::ByteSet> pageClips;
    ui::List<ui::Text> pageTranslations;
    ui::List<ui::Text> pageSentences;
    ui::List<ui::ByteSet> exerciseClips;  // a second, separate copy of pageClips

    // Copies of the page's sentences and translations that an exercise window
    // takes when it opens; whichever window opened last overwrote them.
    ui::List<ui::Text> exerciseSentences;
    ui::List<ui::Text> exerciseTranslations;

    std::int32_t fullScreenSwitch = 0;      // 1: built for the whole screen
    std::int32_t fullScreenPressCount = 0;  // presses of the full-screen button since start-up
    std::int32_t translationSwitch = 0;     // 1: hot spots show their translation
    std::int32_t currentPageIndex = 0;      // the page the tool bar turns from
    std::int32_t feedbackMarksShown = 0;    // an answer mark was shown: page turns hide the marks
};

}  // namespace reading
