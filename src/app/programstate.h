// The program's whole state that lives for the run: each subsystem's own
// part, aggregated once. The program owns one and hands each subsystem its
// part; a test makes a fresh one. The window components' properties are the
// other half of the state and live in the ui::Runtime.
#pragma once

#include "drill/drillstate.h"
#include "fillin/fillinstate.h"
#include "quiz/quizstate.h"
#include "reading/readingstate.h"
#include "wordorder/wordorderstate.h"

namespace app {

struct ProgramState {
    reading::ReadingState reading;
    quiz::QuizState quiz;
    drill::DrillState drill;
    fillin::FillInState fillIn;
    wordorder::WordOrderState wordOrder;

    // Releases every list and text of every part: each part is replaced by a
    // fresh one, so no list can be left out.
    void releaseAll() {
        reading = {};
        quiz = {};
        drill = {};
        fillIn = {};
        wordOrder = {};
    }
};

}  // namespace app
