// A ReadingWindow on the headless run time with the fill-in exercise plugged
// in, and the hands to open the FillInWindow from the tool bar and use it.
#pragma once

#include <string>
#include <vector>

#include "exercisekit/keys.h"
#include "fillin/fillinexercise.h"
#include "fillin/fillinwindow.h"
#include "reading/tests/madeitems.h"
#include "reading/tests/readingfixture.h"
#include "core/text.h"

namespace fillintest {

using ui::ComponentRef;
using ui::Role;
using ui::Text;
namespace n = fillin::names;

class FillInFixture : public readingtest::ReadingFixture {
protected:
    fillin::FillInState s;
    fillin::FillInExercise exercise{ctx, s};
    ui::WindowId fw = h.rt.windowId(fillin::kDesignName);

    void SetUp() override {
        ctx.exercises = {&exercise};
        open();
    }

    // Replaces the current page's items by these sentences, with translations
    // "T1", "T2" … unless given and Clip k the one byte k.
    void usePage(const std::vector<Text>& sentences, const std::vector<Text>& translations = {}) {
        g.pageItems = readingtest::madeItems(sentences, translations);
    }
    // A page whose script pairs its lines but whose clip list is shorter.
    void usePageWithClips(const std::vector<Text>& sentences, int clips) {
        g.pageItems = readingtest::madeItemsWithClips(sentences, {}, clips);
    }
    static ui::ByteSet fakeClip(int k) { return ui::toByteSet(readingtest::madeClip(k)); }
    // The window's copy of the page's items.
    const reading::PageItem& item(int k) const { return s.exerciseItems[k]; }
    ui::ByteSet clipOf(int k) const { return ui::toByteSet(s.exerciseItems[k].clip); }

    void openFillIn() {
        clickTool("超级按钮_填一填");
        ASSERT_TRUE(h.rt.isOpen(fw));
    }
    bool fillInOpen() const { return h.rt.isOpen(fw); }

    ComponentRef f(const Text& name) const { return h.find(fw, name); }
    int fnum(const Text& name, Role role) const { return h.rt.readInt(f(name), role); }
    Text ftext(const Text& name, Role role) const { return h.rt.readText(f(name), role); }
    bool fvisible(const Text& name) const { return fnum(name, Role::Visible) != 0; }

    Text question() const { return ftext(n::kQuestion, Role::Caption); }
    Text box() const { return ftext(n::kAnswerBox, Role::Caption); }
    int boxLeft() const { return fnum(n::kAnswerBox, Role::Left); }
    int boxWidth() const { return fnum(n::kAnswerBox, Role::Width); }

    void answer(const Text& typed) {
        h.type(f(n::kAnswerBox), typed);
        h.key(f(n::kAnswerBox), exercisekit::kKeyEnter);
    }
    void clickIn(const Text& name) { h.click(f(name)); }
    void next() { clickIn(n::kNextQuestion); }

    // Presses "下一题" until the missing word is `word`; false after 200 tries.
    bool nextUntil(const Text& word) {
        for (int i = 0; i < 200; ++i) {
            if (s.fillInAnswer == word) return true;
            next();
        }
        return s.fillInAnswer == word;
    }

    // The plays since the log was taken last.
    std::vector<ui::ByteSet> takePlays() {
        std::vector<ui::ByteSet> out;
        for (const auto& e : h.sound.log)
            if (!e.stop) out.push_back(e.clip);
        h.sound.log.clear();
        return out;
    }
    static bool isOneOf(const ui::ByteSet& clip, const std::vector<ui::ByteView>& set) {
        for (ui::ByteView v : set)
            if (ui::toByteSet(v) == clip) return true;
        return false;
    }
};

}  // namespace fillintest
