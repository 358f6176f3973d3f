// The answer marks and their one writer. A mark is a copy of the window's
// hidden template 图片框_正确 showing a tick or a cross; each verdict adds
// one, in front of the marks before it, and the reading window hides them all
// when the page is turned. A mark carries a tag of the marks' range, by which
// they are found again; nothing else of the window is tagged in that range.
#pragma once

#include "ui/runtime.h"

namespace reading {

enum class Mark { Tick, Cross };

// Tags read as whole numbers, both ends included.
struct TagRange {
    int low, high;
};
inline constexpr int kMarkTag = 90;
inline constexpr TagRange kMarkTags{89, 91};

// What the marks keep across windows.
struct MarksState {
    bool feedbackMarksShown = false;  // a mark was made: page turns hide the marks
    ui::ComponentRef currentMark;     // the mark made last
};

class FeedbackMarks {
public:
    FeedbackMarks(ui::Runtime& rt, MarksState& state, ui::WindowId window);

    // A new mark showing `mark`, hidden until placed, in front of every
    // earlier one; it becomes the newest. False when no mark can be made (the
    // window has no template).
    bool add(Mark mark);
    // Places the newest mark at left, top of the window and shows it.
    void showNewest(int left, int top);
    // Hides every mark, once one has been made.
    void hideAll();

    const MarksState& state() const { return s_; }

private:
    ui::Runtime& rt_;
    MarksState& s_;
    ui::WindowId window_;
};

}  // namespace reading
