// The word drill: dictation of one lesson's words on the page book's last
// page. It adds the panel's controls to the drill page's picture and the
// action of the tool-bar button 背单词, places the controls it owns for the
// build in use, and presents a DrillRun on the panel: each word is played
// with its meaning shown, the pupil types it, the answer is marked and
// errors are recorded; after the last word a message comes and the missed
// words are listed. It knows nothing of the quizzes: opening the drill page
// asks the host to tidy the page as a turn does.
#pragma once

#include "drill/drillrun.h"
#include "exercisekit/exercisewindow.h"
#include "reading/exercise.h"

namespace drill {

class WordDrill : public reading::Exercise {
public:
    WordDrill(reading::ReadingHost& host, DrillState& state);

    void designToolButton(reading::ToolButton button, ui::DesignNode& node) override;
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
    ui::Text lessonItemText() const;
    int selectedValue(const char* combo) const;

    ui::ComponentRef named(const char* name) const { return panel_.named(name); }
    void setDisabled(const char* name, bool disabled) { panel_.write(name, ui::Role::Disabled, disabled); }
    void setVisible(const char* name, bool visible) { panel_.write(name, ui::Role::Visible, visible); }
    void setCaption(const char* name, const ui::Text& caption) { panel_.write(name, ui::Role::Caption, caption); }

    reading::ReadingHost& host_;
    ui::Runtime& rt_;
    DrillRun run_;
    exercisekit::ExerciseWindow panel_;  // on the reading window
};

}  // namespace drill
