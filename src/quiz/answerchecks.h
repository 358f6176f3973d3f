// The tick boxes and answer boxes on the textbook's exercise pages: each box
// is judged as soon as it is ticked, unticked or typed into, and the verdict
// is shown by a new mark (a copy of the window's hidden template) beside the
// box, in front of the marks before it. A wrong typed answer also offers the
// right one. Page turns hide the marks (the reading window does that by
// their tag once feedbackMarksShown is set); nothing here hides them.
#pragma once

#include "quiz/quizstate.h"
#include "reading/readingwindow.h"

namespace quiz {

inline constexpr const char* kMarkTag = "90";
inline constexpr const char* kWrongAnswerQuestion = "答案填写不正确！是否提示正确答案？";
inline constexpr const char* kWrongAnswerTitle = "答案不正确！";

class AnswerChecks : public reading::Exercise {
public:
    AnswerChecks(reading::Context& ctx, QuizState& state);

    // Binds each box to its key from the content set.
    void designTickBox(int page, int k, ui::DesignNode& box) override;
    void designAnswerBox(int page, int k, ui::DesignNode& box) override;

    // The box judged is the event's component.
    void checkTickBox(int expected);
    void checkAnswerBox(const ui::Text& expected);

private:
    // A new mark from the template, tagged, remembered as currentMark.
    bool makeMark();
    // Beside an answer box: just above its right end.
    void placeAnswerMark(ui::ComponentRef box);

    reading::Context& ctx_;
    QuizState& s_;
};

}  // namespace quiz
