// Practice and find mode over the component layer. Every wait blocks the
// handler; presses made meanwhile are queued by the run time and judged
// afterwards against the question pending by then.
#include "quiz/pagequiz.h"

#include "content/content.h"
#include "exercisekit/feedback.h"
#include "core/text.h"

namespace quiz {

using reading::OverlayState;

PageQuizExercise::PageQuizExercise(reading::ReadingHost& host, QuizState& state)
    : host_(host), rt_(host.runtime()), session_(state), random_(host.runtime()) {}

void PageQuizExercise::designToolButton(reading::ToolButton button, ui::DesignNode& node) {
    if (button == reading::ToolButton::Practice)
        node.on(ui::EventKind::Clicked, [this](const ui::Event&) { startPractice(); });
    else if (button == reading::ToolButton::Find)
        node.on(ui::EventKind::Clicked, [this](const ui::Event&) { startFind(); });
}

// A new window starts with its overlays disabled: no quiz runs in it.
void PageQuizExercise::windowCreated(const reading::Scale&) { session_.windowOpened(); }

void PageQuizExercise::pageChanged(const reading::PageChange& change) {
    const bool running = session_.state().quizRunning;
    session_.leavePage();
    // Turns, unit choice and the drill page's opening have switched the
    // overlays off already; any other change of the page ends a quiz here.
    if (running && change.move == reading::PageMove::Plain) host_.setQuizOverlays(OverlayState::Disabled);
}

void PageQuizExercise::overlayPressed(int x, int y) { judge(x, y); }

void PageQuizExercise::start(QuizMode mode) {
    rt_.stopSound();
    std::vector<SpotRect> spots;
    for (const content::Rect& r : host_.hotSpotPlaces()) spots.push_back(spotRect(r.left, r.top, r.width, r.height));
    session_.start(mode, host_.pageItems(), spots);
    // Practice keeps the popup out of the way; find mode shows its questions there.
    if (mode == QuizMode::Practice) host_.popup().clear();
    host_.setQuizOverlays(OverlayState::Enabled);
    exercisekit::play(rt_, mode == QuizMode::Practice ? content::practiceIntroClip() : content::findIntroClip());
    rt_.wait(exercisekit::kIntroWaitMs);
    nextQuestion();
}

void PageQuizExercise::startPractice() { start(QuizMode::Practice); }

void PageQuizExercise::startFind() { start(QuizMode::Find); }

void PageQuizExercise::nextQuestion() {
    for (;;) {
        rt_.stopSound();
        switch (session_.drawQuestion(random_)) {
            case QuizSession::Draw::CountsDiffer: {
                // The overlays stay enabled; presses are ignored.
                const auto [questions, spots] = session_.countedQuestionsAndSpots();
                rt_.messageBox(ui::intToText(questions));
                rt_.messageBox(ui::intToText(spots));
                rt_.messageBox(session_.state().quizMode == QuizMode::Find ? kFindCountMismatch
                                                                           : kPracticeCountMismatch);
                return;
            }
            case QuizSession::Draw::Ended:
                // A dropped placeholder was never shown: the popup keeps the
                // question asked last.
                return endQuiz();
            case QuizSession::Draw::Dropped:
                continue;
            case QuizSession::Draw::Asked:
                if (session_.state().quizMode == QuizMode::Find) host_.popup().showQuestion(session_.asked());
                else exercisekit::play(rt_, session_.askedClip());
                return;
        }
    }
}

void PageQuizExercise::judge(int x, int y) {
    // After the count-check messages (or before the first question) nothing
    // is pending: the press is ignored.
    if (!session_.state().questionPending) return;
    const exercisekit::Feedback feedback = exercisekit::Feedback::draw(random_, exercisekit::kQuizFeedback);
    rt_.stopSound();
    if (session_.answer(x, y) == QuizSession::Verdict::Right) {
        feedback.praise(rt_);
        if (session_.questionsLeft()) nextQuestion();
        else endQuiz();
        return;
    }
    feedback.tryAgain(rt_);
    if (session_.state().quizMode == QuizMode::Find) host_.popup().repeatQuestion(session_.asked());
    else exercisekit::play(rt_, session_.askedClip());
}

void PageQuizExercise::endQuiz() {
    session_.end();
    host_.setQuizOverlays(OverlayState::Disabled);
    exercisekit::play(rt_, content::quizDoneClip());
}

}  // namespace quiz
