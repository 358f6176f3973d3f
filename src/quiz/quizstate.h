// The state of the page exercises that outlives the reading window: the
// questions of a practice or find run (PageQuiz), which of the two runs, and
// the answer mark made last by a tick or answer box.
#pragma once

#include <cstdint>

#include "ui/component.h"
#include "core/list.h"
#include "core/value.h"

namespace quiz {

// One quiz of the page shown, shared by practice and find mode. Lists are
// 1-based; the quiz lists shrink as questions are answered, the spot lists
// stay as they were at the start (entry K is hot spot K).
struct PageQuiz {
    ui::List<ui::Text> quizTranslations;  // questions not yet answered
    ui::List<ui::ByteSet> quizClips;      // their Clips (practice only)
    ui::List<std::int32_t> quizLefts, quizRights, quizTops, quizBottoms;  // only their length is used
    ui::List<std::int32_t> spotLefts, spotRights, spotTops, spotBottoms;  // every hot spot of the page
    ui::List<std::int32_t> acceptedSpots;  // hot spots whose translation is the one asked
    std::int32_t quizIndex = 0;            // the asked question in quizTranslations
};

struct QuizState {
    PageQuiz quiz;
    std::int32_t quizMode = 0;  // 0 practice, 1 find
    // A quiz runs from its start until it ends or is abandoned; within it a
    // question is pending while a press can be judged against quizIndex
    // (not after the count-check messages, not during the introduction).
    bool quizRunning = false;
    bool questionPending = false;
    ui::ComponentRef currentMark;  // the answer mark made last
};

}  // namespace quiz
