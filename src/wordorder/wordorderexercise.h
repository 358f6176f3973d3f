// The word-order exercise as the reading window sees it: the tool-bar button
// 排序题 opens the WordOrderWindow as a dialog on the page's items.
#pragma once

#include "reading/exercise.h"
#include "wordorder/wordorderwindow.h"

namespace wordorder {

class WordOrderExercise : public reading::ToolButtonExercise {
public:
    WordOrderExercise(reading::ReadingHost& host, WordOrderState& state)
        : ToolButtonExercise(reading::ToolButton::WordOrder, [this, &host] { openWordOrderWindow(w_, host.pageItems()); }),
          w_(host.runtime(), state) {}

private:
    WordOrder w_;
};

}  // namespace wordorder
