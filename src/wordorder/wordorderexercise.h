// The word-order exercise as the reading window sees it: the tool-bar button
// 排序题 opens the WordOrderWindow as a dialog on the page's items.
#pragma once

#include "reading/exercise.h"
#include "wordorder/wordorderwindow.h"

namespace wordorder {

class WordOrderExercise : public reading::Exercise {
public:
    WordOrderExercise(reading::ReadingHost& host, WordOrderState& state);

    void designToolButton(reading::ToolButton button, ui::DesignNode& node) override;

private:
    reading::ReadingHost& host_;
    WordOrder w_;
};

}  // namespace wordorder
