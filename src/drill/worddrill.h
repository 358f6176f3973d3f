// The word drill: dictation of one lesson's words on the page book's last
// page. It adds the panel's controls to the drill page's picture and the
// action of the tool-bar button 背单词, places the controls it owns for the
// build in use, and runs the drill over DrillState: each word is played with
// its meaning shown, the pupil types it, the answer is marked and errors are
// recorded; after the last word a message comes and the missed words are
// listed. It does not run or know the quizzes: opening the drill page only
// switches the quiz overlays off, as a page turn does.
#pragma once

#include "drill/drillstate.h"
#include "reading/exercise.h"
#include "reading/readingwindow.h"

namespace drill {

class WordDrill : public reading::Exercise {
public:
    WordDrill(reading::Context& ctx, DrillState& state);

    void designToolButton(const ui::Text& name, ui::DesignNode& button) override;
    void designDrillPage(ui::DesignNode& picture) override;
    void windowCreated(const reading::Scale& scale) override;

    // The handlers of the panel (and of the tool-bar button 背单词).
    void openDrillPage();
    void startDrill();
    void confirmAnswer();
    void skipWord();
    void replayWord();
    void leaveDrillPage();
    void resetDrillButtons();
    void onMeaningSwitch();

private:
    void presentNextWord();
    void endRun();
    void loadLesson(int lesson);
    void recordError();
    ui::Text counterText(const char* middle) const;
    int selectedValue(const char* combo) const;

    ui::ComponentRef named(const char* name) const { return ctx_.named(name); }
    void setDisabled(const char* name, bool disabled);
    void setVisible(const char* name, bool visible);

    reading::Context& ctx_;
    DrillState& s_;
};

// True when the pupil's text is the stored word, exactly (letter case, every
// space), or the stored word without the spaces at its end, which the pupil
// can neither see nor know about.
bool answerMatches(const ui::Text& typed, const ui::Text& stored);

}  // namespace drill
