/*
 * Draws and plays the spoken feedback on an answer. Feedback::draw settles both recording numbers
 * first; praise or tryAgain then finds its clip through clipOf, plays it and waits as the rules
 * say.
 */
#include "exercisekit/feedback.h"

#include "content/content.h"

namespace exercisekit {

// The sets are given as functions, so no content is fetched while these constants are initialised.
const FeedbackRules kQuizFeedback{content::tryAgainClips, kQuizPraiseWaitMs, kFeedbackWaitMs};
const FeedbackRules kFillInFeedback{content::wrongAnswerClips, kFeedbackWaitMs, kFeedbackWaitMs};
const FeedbackRules kWordOrderFeedback{content::wrongAnswerClips, kFeedbackWaitMs, kNoWait};

Feedback Feedback::draw(IRandom& random, const FeedbackRules& rules) {
    random.reseed();
    const int praise = random.draw(1, static_cast<int>(content::rightAnswerClips().size()));
    const int tryAgain = random.draw(1, static_cast<int>(rules.tryAgainClips().size()));
    return Feedback(rules, praise, tryAgain);
}

namespace {
void playAndWait(ui::Runtime& rt, ui::ByteView clip, int waitMs) {
    play(rt, clip);
    // The wait is kept even when the clip was empty and nothing played.
    if (waitMs > 0) rt.wait(waitMs);
}
}  // namespace

void Feedback::praise(ui::Runtime& rt) const {
    playAndWait(rt, clipOf(content::rightAnswerClips(), praise_), rules_->praiseWaitMs);
}

void Feedback::tryAgain(ui::Runtime& rt) const {
    playAndWait(rt, clipOf(rules_->tryAgainClips(), tryAgain_), rules_->tryAgainWaitMs);
}

ui::ByteView clipOf(const std::vector<ui::ByteView>& clips, int n) {
    // Numbers count from 1, so 0 or size + 1 yields an empty view, which play passes over.
    if (n < 1 || n > static_cast<int>(clips.size())) return {};
    return clips[static_cast<std::size_t>(n - 1)];
}

void play(ui::Runtime& rt, ui::ByteView clip) {
    if (!clip.empty()) rt.playClip(ui::toByteSet(clip));
}

}  // namespace exercisekit
