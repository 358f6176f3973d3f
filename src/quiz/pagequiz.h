// Practice mode and find mode: the two quizzes on the textbook page shown.
// Practice plays a sentence's recording, find shows its translation in the
// popup; either way the child presses where the sentence is printed. While a
// quiz runs the reading window's overlays cover the page, and their presses
// arrive here. This class owns PageQuiz's handling (collecting the page's
// hot spots, asking, judging, removing an answered question); the overlays
// themselves and the page lists belong to the reading window.
#pragma once

#include "quiz/quizstate.h"
#include "reading/readingwindow.h"

namespace quiz {

// Waits after the introduction, a praise and a try-again clip.
inline constexpr int kIntroWaitMs = 7000;
inline constexpr int kRightWaitMs = 3000;
inline constexpr int kTryAgainWaitMs = 4000;
// A press this many pixels above a hot spot's top still counts as on it.
inline constexpr int kAboveAllowance = 10;

inline constexpr const char* kPracticeCountMismatch = "读音数量与找到的透明标签练一练不相等";
inline constexpr const char* kFindCountMismatch = "汉语翻译数量与找到的透明标签找一找不相等";
// Items without text: never asked.
inline constexpr const char* kNoText = "$";

class PageQuizExercise : public reading::Exercise {
public:
    PageQuizExercise(reading::Context& ctx, QuizState& state);

    void designToolButton(const ui::Text& name, ui::DesignNode& button) override;
    void windowCreated(const reading::Scale& scale) override;
    void pageChanged(int page) override;
    void pageTurning(reading::Turn turn) override;
    void overlayPressed(int x, int y) override;

    // Presses are in the page picture's coordinates.
    void startPractice();
    void nextPracticeQuestion();
    void onPracticePress(int x, int y);
    void startFind();
    void nextFindQuestion();
    void onFindPress(int x, int y);

    // Fills the quiz and spot rectangles with the hot spots of the page
    // shown, ordered by their number K.
    void collectSpotRects();
    void removeAsked();
    // Whether a press lies on a hot spot that answers the question asked.
    bool hitsAcceptedSpot(int x, int y) const;

private:
    void beginQuiz(int mode);
    // Asks by recording (practice) or by translation (find); "$" items are
    // dropped in a loop until one with text is found or none is left.
    void nextQuestion(bool find);
    void judge(int x, int y, bool find);
    void endQuiz();
    void abandon();
    void acceptSpotsFor(const ui::Text& translation);
    void showFindQuestion(const ui::Text& translation);
    void playAskedClip();

    reading::Context& ctx_;
    QuizState& s_;
};

}  // namespace quiz
