// The tick boxes and answer boxes on the textbook's exercise pages: each box
// is judged as soon as it is ticked, unticked or typed into, and the verdict
// is shown by a new mark beside the box (the marks are the host's), in front
// of the marks before it. A wrong typed answer also offers the right one.
// The rules are the plain functions below; page turns hide the marks.
#pragma once

#include <utility>

#include "reading/exercise.h"

namespace quiz {

inline constexpr const char* kWrongAnswerQuestion = "答案填写不正确！是否提示正确答案？";
inline constexpr const char* kWrongAnswerTitle = "答案不正确！";

// --- Rules ---------------------------------------------------------------------
// A tick box is right when its state (after the click) is the one expected:
// ticked for 1, unticked for 0.
bool tickIsRight(bool ticked, int expected);

enum class AnswerVerdict {
    StillTyping,  // shorter than the answer: nothing is judged yet
    TooLong,      // longer than the answer: wrong already
    Right,        // as long and byte for byte the same
    Wrong,        // as long, but not the same (letter case counts)
};
// Lengths are display lengths (a Chinese character counts 2).
AnswerVerdict judgeAnswer(const ui::Text& typed, const ui::Text& expected);

// Where a mark goes beside a box at left, top (its place on its page
// picture, used as a place in the window): just right of a 15-pixel tick
// box, level with it; 5 past an answer box's right end, a mark's height above it.
std::pair<int, int> tickMarkPlace(int boxLeft, int boxTop);
std::pair<int, int> answerMarkPlace(int boxLeft, int boxTop, int boxWidth);

// --- The boxes on the reading window -------------------------------------------
class AnswerChecks : public reading::Exercise {
public:
    explicit AnswerChecks(reading::ReadingHost& host);

    // Binds each box to its key from the content set.
    void designTickBox(int page, int k, ui::DesignNode& box) override;
    void designAnswerBox(int page, int k, ui::DesignNode& box) override;

    // The box judged is the event's component.
    void checkTickBox(int expected);
    void checkAnswerBox(const ui::Text& expected);

private:
    void showBeside(ui::ComponentRef box);

    reading::ReadingHost& host_;
    ui::Runtime& rt_;
};

}  // namespace quiz
