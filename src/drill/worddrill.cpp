// The drill's handlers: opening and leaving the drill page, a run from Start
// to the message after its last word, and the combo boxes and the meaning
// switch. The run's rules are DrillRun's; these write the panel from it.
#include "drill/worddrill.h"

#include "content/content.h"
#include "drill/drillnames.h"
#include "exercisekit/feedback.h"

namespace drill {

using ui::Role;
using namespace names;

namespace {
const ui::Color kRightColour{20, 150, 50};
const ui::Color kWrongColour{220, 40, 40};
}  // namespace

WordDrill::WordDrill(reading::ReadingHost& host, DrillState& state)
    : host_(host), rt_(host.runtime()), run_(state), panel_(host.runtime(), host.window()) {}

int WordDrill::selectedValue(const char* name) const {
    const ui::ComponentRef combo = named(name);
    return rt_.comboItemValue(combo, rt_.readInt(combo, Role::Selection));
}

ui::Text WordDrill::lessonItemText() const {
    const ui::ComponentRef lesson = named(kLessonCombo);
    return rt_.comboItemText(lesson, rt_.readInt(lesson, Role::Selection));
}

void WordDrill::openDrillPage() {
    // Tidied as a page turn does (a running quiz ends), but the drill's own
    // state and controls are left as they are: a run goes on where it was left.
    host_.goToPage(content::kDrillPage, reading::PageMove::DrillPage);
}

void WordDrill::startDrill() {
    const ui::ComponentRef wordBox = named(kWordBox);
    rt_.writeProperty(wordBox, Role::Font, ui::Font{"宋体", 22, false});
    setVisible(kWordBox, true);
    setDisabled(kWordBox, false);
    setVisible(kErrorRecord, false);
    setCaption(kErrorRecord, ui::Text());
    for (const char* name : {kReplay, kConfirm, kSkip}) setDisabled(name, false);
    const int lesson = selectedValue(kLessonCombo);
    rt_.setFocus(wordBox);
    run_.start(lesson);
    setDisabled(kStart, true);
    presentNextWord();
}

void WordDrill::presentNextWord() {
    // Written before the word: it shows the errors up to the answer just given.
    setCaption(kCounter, run_.counterText(lessonItemText(), false));
    const auto word = run_.presentNext(selectedValue(kOrderCombo), panel_.random);
    setDisabled(kSkip, false);
    if (!word) return endRun();
    exercisekit::play(rt_, word->clip);
    setCaption(kMeaning, word->meaning);
}

void WordDrill::endRun() {
    rt_.messageBox(kLastWord);
    setDisabled(kStart, false);
    setVisible(kErrorRecord, true);
    setVisible(kWordBox, false);
    for (const char* name : {kReplay, kConfirm, kSkip}) setDisabled(name, true);
    setCaption(kCounter, run_.counterText(lessonItemText(), true));
    // After whatever the pupil typed into the record while it was shown.
    const ui::ComponentRef record = named(kErrorRecord);
    rt_.writeProperty(record, Role::Caption, rt_.readText(record, Role::Caption) + run_.errorRecord());
}

void WordDrill::confirmAnswer() {
    rt_.stopSound();
    const ui::ComponentRef wordBox = named(kWordBox);
    const bool right = run_.confirm(rt_.readText(wordBox, Role::Caption));
    rt_.writeProperty(named(kMark), Role::TextColor, right ? kRightColour : kWrongColour);
    setCaption(kMark, right ? kRight : kWrong);
    rt_.writeProperty(wordBox, Role::Caption, ui::Text());
    rt_.setFocus(wordBox);
    presentNextWord();
}

void WordDrill::skipWord() {
    rt_.stopSound();
    setCaption(kWordBox, ui::Text());
    // The mark still shows the last answer.
    run_.skip();
    presentNextWord();
}

void WordDrill::replayWord() {
    rt_.stopSound();
    exercisekit::play(rt_, run_.state().replayClip);
}

void WordDrill::leaveDrillPage() {
    setVisible(kErrorRecord, false);
    setCaption(kErrorRecord, ui::Text());
    // The sound plays on and the run keeps its state for the return.
    host_.goToPage(host_.pageIndex(), reading::PageMove::Plain);
}

void WordDrill::resetDrillButtons() {
    setDisabled(kStart, false);
    for (const char* name : {kSkip, kReplay, kConfirm}) setDisabled(name, true);
    setVisible(kWordBox, true);
    setVisible(kErrorRecord, false);
    // The new choice counts from the next Start; the run's words stay.
    run_.resetChoices();
}

void WordDrill::onMeaningSwitch() { setVisible(kMeaning, panel_.checked(kMeaningSwitch)); }

}  // namespace drill
