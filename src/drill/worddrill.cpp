// The drill's handlers over DrillState and the panel's controls: opening and
// leaving the drill page, a run from Start to the message after its last
// word, and the combo boxes and the meaning switch.
#include "drill/worddrill.h"

#include "content/content.h"
#include "drill/drillnames.h"
#include "reading/names.h"
#include "core/text.h"

namespace drill {

using ui::Role;
using namespace names;

bool answerMatches(const ui::Text& typed, const ui::Text& stored) {
    if (ui::compareText(typed, stored, true) == 0) return true;
    // A space at the end of a stored word cannot be seen: the word without it is right too.
    std::size_t end = stored.size();
    while (end > 0 && stored[end - 1] == ' ') --end;
    return end < stored.size() && ui::compareText(typed, stored.substr(0, end), true) == 0;
}

WordDrill::WordDrill(reading::Context& ctx, DrillState& state) : ctx_(ctx), s_(state) {}

void WordDrill::setDisabled(const char* name, bool disabled) {
    ctx_.rt.writeProperty(named(name), Role::Disabled, disabled);
}

void WordDrill::setVisible(const char* name, bool visible) {
    ctx_.rt.writeProperty(named(name), Role::Visible, visible);
}

int WordDrill::selectedValue(const char* name) const {
    const ui::ComponentRef combo = named(name);
    return ctx_.rt.comboItemValue(combo, ctx_.rt.readInt(combo, Role::Selection));
}

ui::Text WordDrill::counterText(const char* middle) const {
    const ui::ComponentRef lesson = named(kLessonCombo);
    const ui::Text item = ctx_.rt.comboItemText(lesson, ctx_.rt.readInt(lesson, Role::Selection));
    return ui::concat({item, kCounterTotal, ui::intToText(s_.meaningCount), middle,
                       ui::intToText(s_.errorList.count()), kCounterUnit});
}

void WordDrill::openDrillPage() {
    ctx_.rt.stopSound();
    // Ends a running quiz the way a page turn does; the drill's own state and
    // controls are left as they are, so a run goes on where it was left.
    reading::setQuizOverlays(ctx_, reading::kOverlaysDisabled);
    reading::clearPageLists(ctx_.g);
    reading::showPage(ctx_, content::kDrillPage);
}

void WordDrill::loadLesson(int lesson) {
    // A lesson outside the stored items loads nothing: the run then ends at once.
    if (lesson < 1 || lesson > kLessons) return;
    const content::DrillLesson& data = content::drillLesson(lesson);
    ui::List<ui::ByteSet> clips;
    for (ui::ByteView clip : data.clips) clips.append(ui::toByteSet(clip));
    s_.lessonClips.replace(std::move(clips));
    const std::vector<ui::Text> lines = ui::splitText(data.words, "\r\n");
    for (std::size_t j = 1; j <= lines.size(); ++j) {
        if (j % 2 != 0)
            s_.drillWords.append(lines[j - 1]);
        else
            s_.drillMeanings.append(lines[j - 1]);
    }
}

void WordDrill::startDrill() {
    ui::Runtime& rt = ctx_.rt;
    const ui::ComponentRef wordBox = named(kWordBox);
    rt.writeProperty(wordBox, Role::Font, ui::Font{"宋体", 22, false});
    s_.drillMeanings.clear();
    s_.drillWords.clear();
    s_.wordPool.clear();
    s_.wordIndex = 0;
    setVisible(kWordBox, true);
    setDisabled(kWordBox, false);
    setVisible(kErrorRecord, false);
    rt.writeProperty(named(kErrorRecord), Role::Caption, ui::Text());
    for (const char* name : {kReplay, kConfirm, kSkip}) setDisabled(name, false);
    s_.errorList.clear();
    const int lesson = selectedValue(kLessonCombo);
    rt.setFocus(wordBox);
    loadLesson(lesson);
    s_.meaningCount = s_.drillMeanings.count();
    s_.wordCount = s_.drillWords.count();
    for (int w = 1; w <= s_.wordCount; ++w) s_.wordPool.append(w);
    setDisabled(kStart, true);
    presentNextWord();
}

void WordDrill::presentNextWord() {
    ui::Runtime& rt = ctx_.rt;
    // Written before the word: it shows the errors up to the answer just given.
    rt.writeProperty(named(kCounter), Role::Caption, counterText(kCounterRunning));
    rt.seedRandom();
    s_.wordIndex = s_.wordIndex + 1;
    setDisabled(kSkip, false);
    if (s_.wordIndex > s_.wordCount) {
        endRun();
        return;
    }

    s_.orderMode = selectedValue(kOrderCombo);
    int w = s_.wordIndex;
    if (s_.orderMode != 1) {
        const int p = rt.randomInt(1, s_.wordPool.count());
        w = s_.wordPool[p];
        s_.wordPool.removeAt(p);
    }
    // The lesson data hold a Clip and a meaning for every word; a shorter
    // list would only leave the word unheard or without its meaning.
    s_.replayClip = w <= s_.lessonClips.count() ? s_.lessonClips[w] : ui::ByteSet();
    rt.playClip(s_.replayClip);
    s_.answerMeaning = w <= s_.drillMeanings.count() ? s_.drillMeanings[w] : ui::Text();
    rt.writeProperty(named(kMeaning), Role::Caption, s_.answerMeaning);
    s_.answerWord = s_.drillWords[w];
}

void WordDrill::endRun() {
    ui::Runtime& rt = ctx_.rt;
    rt.messageBox(kLastWord);
    setDisabled(kStart, false);
    setVisible(kErrorRecord, true);
    setVisible(kWordBox, false);
    for (const char* name : {kReplay, kConfirm, kSkip}) setDisabled(name, true);
    rt.writeProperty(named(kCounter), Role::Caption, counterText(kCounterFinal));
    // Each entry ends in CR LF already: one missed word a line, an empty line after each.
    const ui::ComponentRef record = named(kErrorRecord);
    for (const ui::Text& entry : s_.errorList)
        rt.writeProperty(record, Role::Caption, ui::concat({rt.readText(record, Role::Caption), entry, "\r\n"}));
}

void WordDrill::recordError() { s_.errorList.append(ui::concat({s_.answerWord, s_.answerMeaning, "\r\n"})); }

void WordDrill::confirmAnswer() {
    ui::Runtime& rt = ctx_.rt;
    rt.stopSound();
    const ui::ComponentRef wordBox = named(kWordBox);
    const ui::ComponentRef mark = named(kMark);
    if (answerMatches(rt.readText(wordBox, Role::Caption), s_.answerWord)) {
        rt.writeProperty(mark, Role::TextColor, ui::Color{20, 150, 50});
        rt.writeProperty(mark, Role::Caption, kRight);
    } else {
        rt.writeProperty(mark, Role::TextColor, ui::Color{220, 40, 40});
        rt.writeProperty(mark, Role::Caption, kWrong);
        recordError();
    }
    rt.writeProperty(wordBox, Role::Caption, ui::Text());
    rt.setFocus(wordBox);
    presentNextWord();
}

void WordDrill::skipWord() {
    ctx_.rt.stopSound();
    ctx_.rt.writeProperty(named(kWordBox), Role::Caption, ui::Text());
    // A skipped word counts as an error; the mark still shows the last answer.
    recordError();
    presentNextWord();
}

void WordDrill::replayWord() {
    ctx_.rt.stopSound();
    ctx_.rt.playClip(s_.replayClip);
}

void WordDrill::leaveDrillPage() {
    setVisible(kErrorRecord, false);
    ctx_.rt.writeProperty(named(kErrorRecord), Role::Caption, ui::Text());
    // The sound plays on and the run keeps its state for the return.
    reading::showPage(ctx_, ctx_.g.currentPageIndex);
}

void WordDrill::resetDrillButtons() {
    setDisabled(kStart, false);
    for (const char* name : {kSkip, kReplay, kConfirm}) setDisabled(name, true);
    setVisible(kWordBox, true);
    setVisible(kErrorRecord, false);
    // The new choice counts from the next Start; the run's words stay.
    s_.errorList.clear();
}

void WordDrill::onMeaningSwitch() {
    setVisible(kMeaning, ctx_.rt.readInt(named(kMeaningSwitch), Role::Checked) != 0);
}

}  // namespace drill
