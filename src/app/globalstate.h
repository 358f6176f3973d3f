// All state that lives for the whole run: the global lists and flags of the
// program. One object is owned by the application and handed to every
// subsystem; each test makes a fresh one. The window components' properties
// are the other half of the state and live in the ui::Runtime.
#pragma once

#include <cstdint>

#include "ui/component.h"
#include "ui/list.h"
#include "ui/value.h"

namespace app {

using ui::ByteSet;
using ui::List;
using ui::Text;

struct GlobalState {
    // Current page (filled by page change and window creation).
    List<ByteSet> pageClips;
    List<Text> pageTranslations;
    List<Text> pageSentences;
    List<ByteSet> exerciseClips;  // a second, separate copy of pageClips

    // Practice and find mode (PageQuiz).
    List<Text> quizTranslations;
    List<ByteSet> quizClips;
    List<int> quizLefts, quizRights, quizTops, quizBottoms;
    List<int> spotLefts, spotRights, spotTops, spotBottoms;
    List<int> acceptedSpots;
    int quizIndex = 0;

    // Copies handed to the fill-in and word-order windows.
    List<Text> exerciseSentences;
    List<Text> exerciseTranslations;

    // Word drill.
    List<Text> drillWords;
    List<Text> drillMeanings;
    List<ByteSet> lessonClips;
    List<int> wordPool;
    List<Text> errorList;
    int wordCount = 0;
    int meaningCount = 0;
    int wordIndex = 0;
    int orderMode = 0;
    Text answerWord;
    Text answerMeaning;
    ByteSet replayClip;

    // Shared flags.
    std::int32_t fullScreenSwitch = 0;
    std::int32_t fullScreenPressCount = 0;
    std::int32_t translationSwitch = 0;
    std::int32_t currentPageIndex = 0;
    std::int32_t feedbackMarksShown = 0;
    std::int32_t quizMode = 0;

    // Tick and answer boxes: the mark made last.
    ui::ComponentRef currentMark;

    // Fill-in exercise.
    std::int16_t fillInIndex = 0;
    Text fillInAnswer;
    bool fillInReadAloud = false;
    bool fillInShowHint = false;

    // Word-order exercise.
    Text wordOrderSentence;
    int wordOrderPressCount = 0;
    int wordOrderRoundCount = 0;
    Text lastPressedWord;  // name of the label pressed last; resolved in the open window

    // Releases every list (texts and byte sets first, then the lists).
    void releaseAll();
};

}  // namespace app
