#include "app/startup.h"

#include "aids/learningaids.h"
#include "drill/worddrill.h"
#include "fillin/fillinexercise.h"
#include "quiz/answerchecks.h"
#include "quiz/pagequiz.h"
#include "wordorder/wordorderexercise.h"

namespace app {

Program::Program(ui::Runtime& rt, ui::ISound* sound)
    : rt_(rt),
      state_(std::make_unique<ProgramState>()),
      context_(std::make_unique<reading::Context>(rt, state_->reading)) {
    // The one place where the exercises are wired into the reading window;
    // the reading window calls them in this order.
    exercises_.push_back(std::make_unique<quiz::PageQuizExercise>(*context_, state_->quiz));
    exercises_.push_back(std::make_unique<quiz::AnswerChecks>(*context_));
    exercises_.push_back(std::make_unique<drill::WordDrill>(*context_, state_->drill));
    exercises_.push_back(std::make_unique<fillin::FillInExercise>(*context_, state_->fillIn));
    exercises_.push_back(std::make_unique<wordorder::WordOrderExercise>(*context_, state_->wordOrder));
    if (sound) exercises_.push_back(std::make_unique<aids::LearningAids>(*context_, *sound));
    for (auto& e : exercises_) context_->exercises.push_back(e.get());
}

Program::~Program() { cleanUp(); }

void Program::start() {
    // An 800 x 600 window does not fit a smaller screen, and part of its tool
    // bar would be out of reach: such a screen starts with the full-screen
    // build, as if 全屏 had been pressed once (so the button reads 退出全屏).
    if (rt_.screenWidth() < 800 || rt_.screenHeight() < 600) {
        state_->reading.fullScreenPressCount = 1;
        state_->reading.fullScreenSwitch = 1;
    }
    reading::openReadingWindow(*context_);
}

bool Program::finished() const { return rt_.openWindowCount() == 0; }

void Program::cleanUp() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    reading::atExit(*context_);
    state_->releaseAll();
}

}  // namespace app
