// Spoken feedback on an answer, as every exercise gives it: one of the three
// praise recordings or one of the try-again recordings, each followed by the
// exercise's wait. Both numbers are drawn, after one reseed, before the
// answer is judged, so a right and a wrong answer draw alike.
#pragma once

#include <vector>

#include "exercisekit/randomsource.h"
#include "ui/runtime.h"

namespace exercisekit {

inline constexpr int kIntroWaitMs = 7000;        // after a quiz's introduction
inline constexpr int kQuizPraiseWaitMs = 3000;   // after a quiz's praise
inline constexpr int kFeedbackWaitMs = 4000;     // after any other feedback that waits
inline constexpr int kNoWait = 0;

// An exercise's feedback: which try-again set it plays and how long each
// recording holds the window.
struct FeedbackRules {
    const std::vector<ui::ByteView>& (*tryAgainClips)();
    int praiseWaitMs;
    int tryAgainWaitMs;
};

// Practice and find mode: the four try-again recordings.
extern const FeedbackRules kQuizFeedback;
// The fill-in window: three of them, and a wait after either answer.
extern const FeedbackRules kFillInFeedback;
// The word-order window: as the fill-in, but a wrong order does not wait.
extern const FeedbackRules kWordOrderFeedback;

class Feedback {
public:
    // Reseeds, then draws the praise (1 to 3) and the try-again recording.
    static Feedback draw(IRandom& random, const FeedbackRules& rules);

    void praise(ui::Runtime& rt) const;
    void tryAgain(ui::Runtime& rt) const;

    int praiseNumber() const { return praise_; }
    int tryAgainNumber() const { return tryAgain_; }

private:
    Feedback(const FeedbackRules& rules, int praise, int tryAgain)
        : rules_(&rules), praise_(praise), tryAgain_(tryAgain) {}

    const FeedbackRules* rules_;
    int praise_, tryAgain_;
};

// Recording n (from 1) of a set; an empty view when the set has no such one.
ui::ByteView clipOf(const std::vector<ui::ByteView>& clips, int n);
// Plays a Clip held as a view of the content (the sound port takes a copy);
// an empty view has nothing to hear and plays nothing.
void play(ui::Runtime& rt, ui::ByteView clip);

}  // namespace exercisekit
