// The word-order exercise as the reading window sees it: the tool-bar button
// 排序题 opens the WordOrderWindow as a dialog on the shown page's sentences.
#pragma once

#include "reading/exercise.h"
#include "reading/readingwindow.h"
#include "wordorder/wordorderwindow.h"

namespace wordorder {

class WordOrderExercise : public reading::Exercise {
public:
    WordOrderExercise(reading::Context& ctx, WordOrderState& state);

    void designToolButton(const ui::Text& name, ui::DesignNode& button) override;

private:
    WordOrder w_;
};

}  // namespace wordorder
