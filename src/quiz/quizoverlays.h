// The quiz overlays: one disabled transparent label per textbook page that,
// while a quiz runs, is enabled and sized to the page picture so that every
// press on the page reaches the quiz instead of the hot spots. This file owns
// switching all overlays at once and routing an overlay press to the running
// quiz; the quizzes themselves plug in through QuizContext's hooks.
#pragma once

#include <functional>

#include "app/globalstate.h"
#include "ui/runtime.h"

namespace quiz {

// Name prefix shared by the 34 overlays (followed by the page number, "_", a digit).
inline constexpr const char* kOverlayPrefix = "透明标签练一练是否错误";
// The page picture whose current size every overlay takes.
inline constexpr const char* kReferencePicture = "图片框底图2";
// The state text that enables the overlays; any other text disables them.
inline constexpr const char* kEnabled = "可用";
inline constexpr const char* kDisabled = "不可用";

// What the overlay operations need: the run time, the global state, the
// window holding the overlays, and the quizzes' press handlers (empty: a
// press does nothing).
struct QuizContext {
    ui::Runtime& rt;
    app::GlobalState& g;
    ui::WindowId window = 0;
    std::function<void(int x, int y)> onPracticePress;
    std::function<void(int x, int y)> onFindPress;
};

// Enables every overlay of the window when state is exactly "可用", disables
// them otherwise, and gives each the width and height of 图片框底图2.
void setQuizOverlays(QuizContext& ctx, const ui::Text& state);

// The press handler of every overlay: x, y in the overlay's own coordinates.
// quizMode 1 goes to find mode, anything else to practice mode.
void onOverlayPressed(QuizContext& ctx, int x, int y);

}  // namespace quiz
