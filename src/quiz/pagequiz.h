// Practice mode and find mode on the textbook page shown, as the reading
// window's exercise: the tool-bar buttons start them, presses on the covered
// page arrive here, and page moves end them. Practice plays a sentence's
// recording, find shows its translation in the popup; either way the child
// presses where the sentence is printed. The rules are QuizSession's; this
// class plays and shows what the session decides.
#pragma once

#include "exercisekit/randomsource.h"
#include "quiz/quizsession.h"
#include "reading/exercise.h"

namespace quiz {

inline constexpr const char* kPracticeCountMismatch = "读音数量与找到的透明标签练一练不相等";
inline constexpr const char* kFindCountMismatch = "汉语翻译数量与找到的透明标签找一找不相等";

class PageQuizExercise : public reading::Exercise {
public:
    PageQuizExercise(reading::ReadingHost& host, QuizState& state);

    void designToolButton(reading::ToolButton button, ui::DesignNode& node) override;
    void windowCreated(const reading::Scale& scale) override;
    void pageChanged(const reading::PageChange& change) override;
    void overlayPressed(int x, int y) override;

    void startPractice();
    void startFind();

private:
    void start(QuizMode mode);
    // Asks by recording (practice) or by translation (find); placeholders are
    // dropped until one with text is drawn or none is left.
    void nextQuestion();
    void judge(int x, int y);
    void endQuiz();

    reading::ReadingHost& host_;
    ui::Runtime& rt_;
    QuizSession session_;
    exercisekit::RuntimeRandom random_;
};

}  // namespace quiz
