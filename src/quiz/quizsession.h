// The rules of a practice or find quiz, over QuizState and without any
// component: starting on a page's items and hot spots, drawing the next
// question (placeholders are dropped, never asked), judging a press against
// the hot spots that carry the asked translation, and ending. The window
// code shows what this decides and plays what it asks.
#pragma once

#include <utility>
#include <vector>

#include "exercisekit/randomsource.h"
#include "quiz/quizstate.h"
#include "reading/pageitems.h"

namespace quiz {

// A press this many pixels above a hot spot's top still counts as on it.
inline constexpr int kAboveAllowance = 10;

SpotRect spotRect(int left, int top, int width, int height);
// Strictly inside the sides and above the bottom, and less than the
// allowance above the top.
bool hits(const SpotRect& spot, int x, int y);

class QuizSession {
public:
    explicit QuizSession(QuizState& state) : s_(state) {}

    // A new quiz of the page: every item's translation is a question (in
    // practice with its Clip too), and `spots` are the page's hot spots,
    // spot K at K - 1. Nothing is pending until a question is drawn.
    void start(QuizMode mode, const reading::PageItems& items, const std::vector<SpotRect>& spots);

    enum class Draw {
        CountsDiffer,  // the page has another number of hot spots than questions: nothing is asked
        Ended,         // no question is left: the quiz is over
        Dropped,       // a placeholder was drawn and dropped: draw again
        Asked,         // quizIndex is asked and pending
    };
    // Reseeds and draws the next question.
    Draw drawQuestion(exercisekit::IRandom& random);
    // The numbers the count check shows: the questions' (their Clips' in
    // practice) and the hot spots'.
    std::pair<int, int> countedQuestionsAndSpots() const;

    enum class Verdict { Ignored, Right, Wrong };
    // A press at x, y of the page picture while a question is pending: Right
    // removes the question (nothing is pending then), Wrong keeps it.
    // Ignored when nothing is pending.
    Verdict answer(int x, int y);
    bool questionsLeft() const { return !s_.quiz.quizTranslations.empty(); }

    const ui::Text& asked() const;       // the pending question's translation
    ui::ByteView askedClip() const;      // its Clip (practice); empty when there is none
    void end();                          // the last question was answered
    // The page is left (a turn, a unit choice, the drill page): the quiz is
    // abandoned and the unanswered rectangles go.
    void leavePage();
    // A new window starts with no quiz running in it.
    void windowOpened();

    const QuizState& state() const { return s_; }

private:
    void removeAsked();

    QuizState& s_;
};

}  // namespace quiz
