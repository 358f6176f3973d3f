// The state of the page exercises that outlives the reading window: the
// questions of a practice or find run (PageQuiz), which of the two runs, and
// the answer mark made last by a tick or answer box.
#pragma once

#include <cstdint>

#include "ui/component.h"
#include "ui/list.h"
#include "ui/value.h"

namespace quiz {

struct PageQuiz {
    ui::List<ui::Text> quizTranslations;  // questions not yet asked
    ui::List<ui::ByteSet> quizClips;
    ui::List<std::int32_t> quizLefts, quizRights, quizTops, quizBottoms;  // their hot spots
    ui::List<std::int32_t> spotLefts, spotRights, spotTops, spotBottoms;  // every hot spot of the page
    ui::List<std::int32_t> acceptedSpots;  // hot spots that answer the question asked
    std::int32_t quizIndex = 0;
};

struct QuizState {
    PageQuiz quiz;
    std::int32_t quizMode = 0;  // 0 practice, 1 find
    ui::ComponentRef currentMark;
};

}  // namespace quiz
