// The state of the page quizzes that outlives the reading window: the
// questions of a practice or find run (PageQuiz), which of the two runs, and
// where the run stands. QuizSession (quizsession.h) holds the rules over it.
#pragma once

#include <cstdint>

#include "core/list.h"
#include "core/value.h"

namespace quiz {

enum class QuizMode { Practice, Find };

// A hot spot's rectangle on its page picture: right = left + width,
// bottom = top + height.
struct SpotRect {
    int left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const SpotRect&, const SpotRect&) = default;
};

// One quiz of the page shown, shared by practice and find mode. Lists are
// 1-based; the quiz lists shrink as questions are answered, the spot list
// stays as it was at the start (entry K is hot spot K).
struct PageQuiz {
    ui::List<ui::Text> quizTranslations;  // questions not yet answered
    ui::List<ui::ByteView> quizClips;     // their Clips (practice only)
    // The hot spots of the questions not yet answered, in step with
    // quizTranslations: only their number is compared with the questions'.
    ui::List<SpotRect> quizRects;
    ui::List<SpotRect> spotRects;          // every hot spot of the page
    ui::List<std::int32_t> acceptedSpots;  // hot spots whose translation is the one asked
    std::int32_t quizIndex = 0;            // the asked question in quizTranslations
    // The page's translations as at the start: which hot spots answer a question.
    ui::List<ui::Text> pageTranslations;
};

struct QuizState {
    PageQuiz quiz;
    QuizMode quizMode = QuizMode::Practice;
    // A quiz runs from its start until it ends or is abandoned; within it a
    // question is pending while a press can be judged against quizIndex
    // (not after the count-check messages, not during the introduction).
    bool quizRunning = false;
    bool questionPending = false;
};

}  // namespace quiz
