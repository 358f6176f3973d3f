// The word drill's state that outlives the reading window: the lesson being
// drilled, the run's progress and its error record. DrillRun (drillrun.h)
// holds the rules over it.
#pragma once

#include <cstdint>

#include "core/list.h"
#include "core/value.h"

namespace drill {

struct DrillState {
    ui::List<ui::Text> drillWords;
    ui::List<ui::Text> drillMeanings;
    ui::List<ui::ByteView> lessonClips;  // views of the lesson's Clips in the content set
    ui::List<std::int32_t> wordPool;     // word numbers not yet drawn in random order
    ui::List<ui::Text> errorList;
    std::int32_t wordCount = 0;
    std::int32_t meaningCount = 0;
    std::int32_t wordIndex = 0;
    std::int32_t orderMode = 0;
    ui::Text answerWord;
    ui::Text answerMeaning;
    ui::ByteView replayClip;
};

}  // namespace drill
