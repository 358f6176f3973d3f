// The fill-in exercise as the reading window sees it: it binds the tool-bar
// button 超级按钮_填一填 to open the FillInWindow. Everything else of the
// window lives in fillinwindow.h.
#pragma once

#include "fillin/fillinstate.h"
#include "fillin/fillinwindow.h"
#include "reading/readingwindow.h"

namespace fillin {

class FillInExercise : public reading::Exercise {
public:
    FillInExercise(reading::Context& ctx, FillInState& state);

    void designToolButton(const ui::Text& name, ui::DesignNode& button) override;

private:
    FillIn fillIn_;
};

}  // namespace fillin
