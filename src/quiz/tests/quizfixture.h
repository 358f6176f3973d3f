// The ReadingWindow on the headless run time with the page exercises
// plugged in, and helpers to go to a page, press it where a child would, and
// read which recordings were played.
#pragma once

#include <string>
#include <vector>

#include "quiz/answerchecks.h"
#include "quiz/pagequiz.h"
#include "reading/tests/readingfixture.h"
#include "core/text.h"

namespace quiztest {

using readingtest::ComponentRef;
using readingtest::Role;
using readingtest::Text;

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int midX() const { return (left + right) / 2; }
    int midY() const { return (top + bottom) / 2; }
};

class QuizFixture : public readingtest::ReadingFixture {
protected:
    quiz::QuizState qs;
    quiz::PageQuizExercise quizzes{ctx, qs};
    quiz::AnswerChecks boxes{ctx};

    void SetUp() override { ctx.exercises = {&quizzes, &boxes}; }

    // Opens the window in the small (0) or full-screen (1) build.
    void openBuild(int fullScreen) {
        g.fullScreenSwitch = fullScreen;
        open();
    }
    // Shows page k as the tool bar leaves it.
    void goTo(int page) {
        g.currentPageIndex = page;
        reading::showPage(ctx, page);
    }

    ComponentRef picture(int page) const { return c(content::pictureName(page)); }
    Text spotName(int page, int k) const {
        return ui::concat({"透明标签页", content::hotSpotPageText(page), "_", ui::intToText(k)});
    }
    // Hot spot K of the page, as the window holds it now (scaled in full screen).
    Rect spot(int page, int k) const {
        const ComponentRef r = c(spotName(page, k));
        const int left = h.rt.readInt(r, Role::Left), top = h.rt.readInt(r, Role::Top);
        return {left, top, left + h.rt.readInt(r, Role::Width), top + h.rt.readInt(r, Role::Height)};
    }
    int spotCount(int page) const { return content::hotSpotCount(page); }
    // A press on the page picture at x, y of its own coordinates, hit tested
    // like a mouse press: with a quiz running the overlay takes it.
    void pressPage(int page, int x, int y) { h.pressAt(picture(page), x, y); }
    // Presses hot spot K where the find popup (which lies in front of the
    // page) does not cover it: its middle when it can.
    void pressSpot(int page, int k) {
        const Rect r = spot(page, k);
        const ComponentRef popup = c("标签_显示翻译");
        const auto [px, py] = h.rt.windowPosition(picture(page));
        auto free = [&](int x, int y) { return h.rt.hitTest(win, px + x, py + y) != popup; };
        if (free(r.midX(), r.midY())) return pressPage(page, r.midX(), r.midY());
        for (int y = r.top + 1; y < r.bottom; ++y)
            for (int x = r.left + 1; x < r.right; ++x)
                if (free(x, y)) return pressPage(page, x, y);
        ADD_FAILURE() << "hot spot " << k << " lies under the popup";
    }
    // A point of the page on no hot spot (nor the 10 pixels above one).
    std::pair<int, int> awayFromHotSpots(int page) const {
        const int w = h.rt.readInt(picture(page), Role::Width), ht = h.rt.readInt(picture(page), Role::Height);
        for (int y = ht - 5; y > 0; y -= 7)
            for (int x = 5; x < w; x += 7) {
                bool clear = true;
                for (int k = 1; k <= spotCount(page) && clear; ++k) {
                    const Rect r = spot(page, k);
                    clear = !(x >= r.left - 1 && x <= r.right + 1 && y >= r.top - 12 && y <= r.bottom + 1);
                }
                if (clear) return {x, y};
            }
        ADD_FAILURE() << "no free point on page " << page;
        return {0, 0};
    }

    // The question pending and the first hot spot of the page that carries it.
    Text asked() const {
        const quiz::PageQuiz& q = qs.quiz;
        if (q.quizIndex < 1 || q.quizIndex > q.quizTranslations.count()) return "";
        return q.quizTranslations[q.quizIndex];
    }
    int askedSpot() const {
        for (int k = 1; k <= g.pageItems.count(); ++k)
            if (g.pageItems[k].translation == asked()) return k;
        return 0;
    }
    int nonEmptyItems() const {
        int n = 0;
        for (const reading::PageItem& item : g.pageItems) n += item.translation != "$";
        return n;
    }

    // What each play was: "practiceIntro", "findIntro", "done", "right1".."right3",
    // "try1".."try4", or "page K" for a Clip of the page shown.
    std::string clipName(const ui::ByteSet& clip) const {
        auto same = [&](ui::ByteView v) { return clip == ui::toByteSet(v); };
        if (same(content::practiceIntroClip())) return "practiceIntro";
        if (same(content::findIntroClip())) return "findIntro";
        if (same(content::quizDoneClip())) return "done";
        for (std::size_t i = 0; i < content::rightAnswerClips().size(); ++i)
            if (same(content::rightAnswerClips()[i])) return "right" + std::to_string(i + 1);
        for (std::size_t i = 0; i < content::tryAgainClips().size(); ++i)
            if (same(content::tryAgainClips()[i])) return "try" + std::to_string(i + 1);
        for (int k = 1; k <= g.pageItems.count(); ++k)
            if (clip == ui::toByteSet(g.pageItems[k].clip)) return "page " + std::to_string(k);
        return "other";
    }
    std::vector<std::string> playsFrom(std::size_t first) const {
        std::vector<std::string> out;
        const auto plays = h.sound.plays();
        for (std::size_t i = first; i < plays.size(); ++i) out.push_back(clipName(plays[i].clip));
        return out;
    }
    std::size_t playCount() const { return h.sound.plays().size(); }
    static bool isPraise(const std::string& n) { return n.rfind("right", 0) == 0; }
    static bool isTryAgain(const std::string& n) { return n.rfind("try", 0) == 0; }

    bool overlaysEnabled() const {
        ui::FindCriteria cr;
        cr.namePrefix = Text("透明标签练一练是否错误");
        const auto all = h.rt.findComponents(win, cr);
        for (ComponentRef r : all)
            if (h.rt.readInt(r, Role::Disabled) != 0) return false;
        return !all.empty();
    }
};

}  // namespace quiztest
