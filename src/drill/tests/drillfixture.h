// A ReadingWindow with the word drill plugged in, on the headless run time,
// and the pupil's hands on the drill panel. Message boxes are recorded
// together with what the panel showed while each was open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/content.h"
#include "drill/drillnames.h"
#include "drill/drillstate.h"
#include "drill/worddrill.h"
#include "exercisekit/keys.h"
#include "reading/readingwindow.h"
#include "ui/headless.h"
#include "core/text.h"

namespace drilltest {

using ui::ComponentRef;
using ui::Role;
using ui::Text;
using namespace drill::names;

// Runs a hook while a box is open, so a test sees the panel behind it.
struct WatchedMessages : ui::FakeMessages {
    std::function<void()> whileOpen;
    void messageBox(const Text& text, const Text& title) override {
        FakeMessages::messageBox(text, title);
        if (whileOpen) whileOpen();
    }
};

// Lesson L's words and meanings as the content set holds them.
struct LessonText {
    std::vector<Text> words, meanings;
};
inline LessonText lessonText(int lesson) {
    LessonText out;
    const std::vector<Text> lines = ui::splitText(content::drillLesson(lesson).words, "\r\n");
    for (std::size_t j = 0; j < lines.size(); ++j) (j % 2 == 0 ? out.words : out.meanings).push_back(lines[j]);
    return out;
}
inline std::uint64_t lessonClipHash(int lesson, int k) {
    return ui::clipHash(ui::toByteSet(content::drillLesson(lesson).clips.at(static_cast<std::size_t>(k - 1))));
}

class DrillFixture : public ::testing::Test {
protected:
    ui::FakeClock clock;
    ui::FakeScreen screen;
    ui::FakeSound sound{clock};
    ui::FakeWait waiter{clock};
    WatchedMessages messages;
    ui::Runtime rt{ui::Services{clock, screen, &sound, &waiter, &messages}};
    reading::ReadingState g;
    reading::Context ctx{rt, g};
    drill::DrillState state;
    drill::WordDrill wordDrill{ctx, state};
    ui::WindowId win = 0;

    void SetUp() override { ctx.exercises = {&wordDrill}; }

    // Opens the ReadingWindow as start-up does (or in the full-screen build).
    void open(bool fullScreen = false) {
        g.fullScreenSwitch = fullScreen;
        win = rt.openWindow(reading::readingWindowDesign(ctx));
    }

    ComponentRef c(const Text& name) const { return rt.component(win, name); }
    int num(const Text& name, Role role) const { return rt.readInt(c(name), role); }
    Text text(const Text& name) const { return rt.readText(c(name), Role::Caption); }
    bool disabled(const Text& name) const { return num(name, Role::Disabled) != 0; }
    bool visible(const Text& name) const { return num(name, Role::Visible) != 0; }
    int page() const { return num("高级选择夹1", Role::CurrentPage); }

    void click(const Text& name) { rt.userClick(c(name)); }
    void openDrill() { click("超级按钮_背单词"); }
    void start() { click(kStart); }
    // The pupil types the whole text into the word box and presses Enter.
    void answer(const Text& typed) {
        rt.userSetContent(c(kWordBox), typed);
        rt.userKey(c(kWordBox), exercisekit::kKeyEnter);
    }
    void chooseLesson(int lesson) { rt.userSelectItem(c(kLessonCombo), lesson - 1); }
    void chooseRandomOrder() { rt.userSelectItem(c(kOrderCombo), 1); }
    void chooseTextbookOrder() { rt.userSelectItem(c(kOrderCombo), 0); }
    void chooseUnit(int index) { rt.userSelectItem(c("组合框课程选择"), index); }

    Text runningCounter(const char* item, int words, int errors) const {
        return ui::concat({item, "共", ui::intToText(words), "个单词。目前错误", ui::intToText(errors), "个"});
    }
    Text finalCounter(const char* item, int words, int errors) const {
        return ui::concat({item, "共", ui::intToText(words), "个单词。共错误", ui::intToText(errors), "个"});
    }
    std::uint64_t lastPlayedHash() const { return ui::clipHash(sound.lastPlayed()); }
};

}  // namespace drilltest
