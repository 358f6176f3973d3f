// The fill-in exercise as the reading window sees it: the tool-bar button
// 超级按钮_填一填 opens the FillInWindow on the page's items. Everything else
// of the window lives in fillinwindow.h.
#pragma once

#include "fillin/fillinwindow.h"
#include "reading/exercise.h"

namespace fillin {

class FillInExercise : public reading::ToolButtonExercise {
public:
    FillInExercise(reading::ReadingHost& host, FillInState& state)
        : ToolButtonExercise(reading::ToolButton::FillIn, [this, &host] { openFillInWindow(fillIn_, host.pageItems()); }),
          fillIn_(host.runtime(), state) {}

private:
    FillIn fillIn_;
};

}  // namespace fillin
