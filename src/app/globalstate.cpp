/*
 * Empties the page, quiz, exercise and drill lists together and gives up the replay clip, while
 * counters, flags, answer texts and the current mark keep their values.
 */
#include "app/globalstate.h"

namespace app {

void GlobalState::releaseAll() {
    pageClips.clear();
    pageTranslations.clear();
    pageSentences.clear();
    exerciseClips.clear();
    quizTranslations.clear();
    quizClips.clear();
    quizLefts.clear();
    quizRights.clear();
    quizTops.clear();
    quizBottoms.clear();
    spotLefts.clear();
    spotRights.clear();
    spotTops.clear();
    spotBottoms.clear();
    acceptedSpots.clear();
    exerciseSentences.clear();
    exerciseTranslations.clear();
    drillWords.clear();
    drillMeanings.clear();
    lessonClips.clear();
    wordPool.clear();
    errorList.clear();
    replayClip.clear();
    // Clearing alone may keep the buffer's capacity.
    replayClip.shrink_to_fit();
}

}  // namespace app
