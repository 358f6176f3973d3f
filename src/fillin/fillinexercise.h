// The fill-in exercise as the reading window sees it: the tool-bar button
// 超级按钮_填一填 opens the FillInWindow on the page's items. Everything else
// of the window lives in fillinwindow.h.
#pragma once

#include "fillin/fillinwindow.h"
#include "reading/exercise.h"

namespace fillin {

class FillInExercise : public reading::Exercise {
public:
    FillInExercise(reading::ReadingHost& host, FillInState& state);

    void designToolButton(reading::ToolButton button, ui::DesignNode& node) override;

private:
    reading::ReadingHost& host_;
    FillIn fillIn_;
};

}  // namespace fillin
