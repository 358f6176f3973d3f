#include "drill/drillrun.h"

#include "content/content.h"
#include "drill/drillnames.h"
#include "core/text.h"

namespace drill {

bool answerMatches(const ui::Text& typed, const ui::Text& stored) {
    if (ui::compareText(typed, stored, true) == 0) return true;
    // A space at the end of a stored word cannot be seen: the word without it is right too.
    std::size_t end = stored.size();
    while (end > 0 && stored[end - 1] == ' ') --end;
    return end < stored.size() && ui::compareText(typed, stored.substr(0, end), true) == 0;
}

void DrillRun::start(int lesson) {
    s_.drillMeanings.clear();
    s_.drillWords.clear();
    s_.wordPool.clear();
    s_.wordIndex = 0;
    s_.errorList.clear();
    if (lesson >= 1 && lesson <= kLessons) {
        const content::DrillLesson& data = content::drillLesson(lesson);
        s_.lessonClips.replace(ui::List<ui::ByteView>(data.clips));
        const content::LinePairs pairs = content::splitLinePairs(data.words);
        s_.drillWords.replace(ui::List<ui::Text>(pairs.first));
        s_.drillMeanings.replace(ui::List<ui::Text>(pairs.second));
    }
    s_.meaningCount = s_.drillMeanings.count();
    s_.wordCount = s_.drillWords.count();
    for (int w = 1; w <= s_.wordCount; ++w) s_.wordPool.append(w);
}

std::optional<DrillRun::Word> DrillRun::presentNext(int orderMode, exercisekit::IRandom& random) {
    random.reseed();
    s_.wordIndex = s_.wordIndex + 1;
    if (s_.wordIndex > s_.wordCount) return std::nullopt;
    s_.orderMode = orderMode;
    int w = s_.wordIndex;
    if (s_.orderMode != kTextbookOrderValue) {
        // Every word of the lesson comes once: the pool shrinks as it is drawn from.
        const int p = random.draw(1, s_.wordPool.count());
        w = s_.wordPool[p];
        s_.wordPool.removeAt(p);
    }
    // The lesson data hold a Clip and a meaning for every word; a shorter
    // list would only leave the word unheard or without its meaning.
    s_.replayClip = w <= s_.lessonClips.count() ? s_.lessonClips[w] : ui::ByteView();
    s_.answerMeaning = w <= s_.drillMeanings.count() ? s_.drillMeanings[w] : ui::Text();
    s_.answerWord = s_.drillWords[w];
    return Word{s_.replayClip, s_.answerMeaning};
}

bool DrillRun::confirm(const ui::Text& typed) {
    const bool right = answerMatches(typed, s_.answerWord);
    if (!right) recordError();
    return right;
}

void DrillRun::recordError() { s_.errorList.append(ui::concat({s_.answerWord, s_.answerMeaning, "\r\n"})); }

ui::Text DrillRun::counterText(const ui::Text& lessonItem, bool finished) const {
    return ui::concat({lessonItem, names::kCounterTotal, ui::intToText(s_.meaningCount),
                       finished ? names::kCounterFinal : names::kCounterRunning,
                       ui::intToText(s_.errorList.count()), names::kCounterUnit});
}

ui::Text DrillRun::errorRecord() const {
    ui::Text record;
    for (const ui::Text& entry : s_.errorList) record += ui::concat({entry, "\r\n"});
    return record;
}

}  // namespace drill
