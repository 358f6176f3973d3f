/*
 * Runs one page quiz as a small state machine over a QuizState owned elsewhere. Starting copies
 * the page's items and rectangles into parallel 1-based lists; a draw picks a position in them and
 * notes which hot spots carry that text, and a press is then compared with those spots. Right
 * answers and dropped placeholders leave by the same removal, which takes one position out of the
 * shrinking lists so that they stay in step. After a right answer or a dropped placeholder nothing
 * is pending until the caller draws again.
 */
#include "quiz/quizsession.h"

namespace quiz {

SpotRect spotRect(int left, int top, int width, int height) { return {left, left + width, top, top + height}; }

bool hits(const SpotRect& spot, int x, int y) {
    // For a top of 100, y = 91 gives 101 and hits, while y = 90 gives 100 and misses.
    return x > spot.left && x < spot.right && y + kAboveAllowance > spot.top && y < spot.bottom;
}

void QuizSession::start(QuizMode mode, const reading::PageItems& items, const std::vector<SpotRect>& spots) {
    PageQuiz& q = s_.quiz;
    s_.quizMode = mode;
    s_.quizRunning = true;
    s_.questionPending = false;
    ui::List<ui::Text> translations;
    ui::List<ui::ByteView> clips;
    for (const reading::PageItem& item : items) {
        translations.append(item.translation);
        clips.append(item.clip);
    }
    // Copied before the next line moves the list away.
    q.pageTranslations = translations;
    q.quizTranslations.replace(std::move(translations));
    // Find mode asks by text: it never touches the Clips.
    if (mode == QuizMode::Practice) q.quizClips.replace(std::move(clips));
    q.quizRects.replace(ui::List<SpotRect>(spots));
    q.spotRects = q.quizRects;
    q.acceptedSpots.clear();
}

QuizSession::Draw QuizSession::drawQuestion(exercisekit::IRandom& random) {
    PageQuiz& q = s_.quiz;
    random.reseed();
    s_.questionPending = false;
    q.acceptedSpots.clear();
    // Removals shorten both lists together, so counts equal at the start stay equal.
    if (q.quizTranslations.count() != q.quizRects.count()) return Draw::CountsDiffer;
    if (q.quizTranslations.empty()) {
        end();
        return Draw::Ended;
    }
    q.quizIndex = random.draw(1, q.quizTranslations.count());
    const ui::Text& question = q.quizTranslations[q.quizIndex];
    // A sentence that stands on several hot spots is found at any of them.
    for (int k = 1; k <= q.pageTranslations.count(); ++k)
        if (q.pageTranslations[k] == question) q.acceptedSpots.append(k);
    if (question == reading::kNoText) {
        removeAsked();
        return Draw::Dropped;
    }
    s_.questionPending = true;
    return Draw::Asked;
}

std::pair<int, int> QuizSession::countedQuestionsAndSpots() const {
    const PageQuiz& q = s_.quiz;
    const int questions = s_.quizMode == QuizMode::Find ? q.quizTranslations.count() : q.quizClips.count();
    return {questions, q.quizRects.count()};
}

QuizSession::Verdict QuizSession::answer(int x, int y) {
    if (!s_.quizRunning || !s_.questionPending) return Verdict::Ignored;
    const PageQuiz& q = s_.quiz;
    for (const int k : q.acceptedSpots) {
        if (k >= 1 && k <= q.spotRects.count() && hits(q.spotRects[k], x, y)) {
            // Removes the position drawn, not spot k, so another item with the same text remains a
            // question.
            removeAsked();
            s_.questionPending = false;
            return Verdict::Right;
        }
    }
    return Verdict::Wrong;
}

const ui::Text& QuizSession::asked() const {
    static const ui::Text none;
    const PageQuiz& q = s_.quiz;
    // A removal leaves quizIndex as it was, so it may now lie past the end.
    return q.quizIndex >= 1 && q.quizIndex <= q.quizTranslations.count() ? q.quizTranslations[q.quizIndex] : none;
}

ui::ByteView QuizSession::askedClip() const {
    const PageQuiz& q = s_.quiz;
    return q.quizIndex >= 1 && q.quizIndex <= q.quizClips.count() ? q.quizClips[q.quizIndex] : ui::ByteView();
}

void QuizSession::removeAsked() {
    PageQuiz& q = s_.quiz;
    const int i = q.quizIndex;
    auto drop = [i](auto& list) {
        if (i >= 1 && i <= list.count()) list.removeAt(i);
    };
    drop(q.quizTranslations);
    // In find mode the Clips may be left from an earlier practice run and match no position here.
    if (s_.quizMode == QuizMode::Practice) drop(q.quizClips);
    drop(q.quizRects);
}

void QuizSession::end() {
    s_.quizRunning = false;
    s_.questionPending = false;
}

void QuizSession::leavePage() {
    s_.quiz.quizRects.clear();
    end();
}

void QuizSession::windowOpened() { end(); }

}  // namespace quiz
