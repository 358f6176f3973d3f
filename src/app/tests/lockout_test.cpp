// A child's quick taps during a feedback wait, through the whole program on
// the headless run time. The first tap (or 确定) starts a wait; during it the
// child taps nine times more and then, maybe, reaches for 下一页, 退出, 返回
// or a close box. Of the nine only the first is handled; the control acts as
// soon as the running wait ends.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "content/content.h"
#include "core/text.h"
#include "fillin/fillinwindow.h"
#include "reading/names.h"
#include "ui/headless.h"

namespace {

using ui::ComponentRef;
using ui::Role;
using ui::Text;

constexpr int kQuizPage = 22;  // textbook page 46

enum class Control { None, NextPage, Exit, ReadingCloseBox, Back, FillInCloseBox };

struct LockoutCase {
    const char* name;
    bool fillIn;              // taps of 确定 in the fill-in window, or else taps beside the sentences in practice
    Control control;          // reached for after the taps, during the same wait
    std::vector<int> waits;   // every wait the run made
    int tryAgainsAfterFirst;  // try-again recordings after the first one
};
void PrintTo(const LockoutCase& c, std::ostream* os) { *os << c.name; }

class Lockout : public ::testing::TestWithParam<LockoutCase> {
protected:
    ui::Headless h;
    app::Program program{h.rt};

    ui::WindowId reading() { return h.rt.windowId(reading::kDesignName); }
    ui::WindowId fillIn() { return h.rt.windowId(fillin::kDesignName); }
    ComponentRef inReading(const char* name) { return h.find(reading(), name); }
    ComponentRef inFillIn(const char* name) { return h.find(fillIn(), name); }
    int page() { return h.rt.readInt(inReading("高级选择夹1"), Role::CurrentPage); }
    ComponentRef picture() { return h.find(reading(), content::pictureName(kQuizPage)); }

    // A point of the quiz page on no hot spot (nor the 12 pixels above one),
    // where the quiz overlay takes the press.
    std::pair<int, int> besideTheSentences() {
        const auto [px, py] = h.rt.windowPosition(picture());
        const Text overlay = reading::names::kOverlayPrefix;
        const int width = h.rt.readInt(picture(), Role::Width), height = h.rt.readInt(picture(), Role::Height);
        for (int y = height - 5; y > 0; y -= 7)
            for (int x = 5; x < width; x += 7) {
                bool clear = true;
                for (int k = 1; k <= content::hotSpotCount(kQuizPage) && clear; ++k) {
                    const ComponentRef s = h.find(
                        reading(), ui::concat({"透明标签页", content::hotSpotPageText(kQuizPage), "_", ui::intToText(k)}));
                    const int l = h.rt.readInt(s, Role::Left), t = h.rt.readInt(s, Role::Top);
                    clear = !(x >= l - 1 && x <= l + h.rt.readInt(s, Role::Width) + 1 && y >= t - 12 &&
                              y <= t + h.rt.readInt(s, Role::Height) + 1);
                }
                const Text hit = h.rt.nameOf(h.rt.hitTest(reading(), px + x, py + y));
                if (clear && hit.compare(0, overlay.size(), overlay) == 0) return {x, y};
            }
        ADD_FAILURE() << "no point beside the sentences";
        return {0, 0};
    }

    void tap() {
        if (GetParam().fillIn) {
            h.click(inFillIn(fillin::names::kConfirm));  // the box is empty: wrong
        } else {
            const auto [x, y] = besideTheSentences();
            h.pressAt(picture(), x, y);
        }
    }
    void reachFor(Control control) {
        switch (control) {
        case Control::None: break;
        case Control::NextPage: h.click(inReading("超级按钮_下一页")); break;
        case Control::Exit: h.click(inReading("超级按钮_退出")); break;
        case Control::ReadingCloseBox: h.close(reading()); break;
        case Control::Back: h.click(inFillIn(fillin::names::kClose)); break;
        case Control::FillInCloseBox: h.close(fillIn()); break;
        }
    }
    // The try-again recordings heard so far (practice's and the fill-in's).
    int tryAgains() {
        auto isTryAgain = [](const ui::ByteSet& clip) {
            for (const auto& clips : {content::tryAgainClips(), content::wrongAnswerClips()})
                for (ui::ByteView c : clips)
                    if (clip == ui::toByteSet(c)) return true;
            return false;
        };
        int n = 0;
        for (const auto& play : h.sound.plays()) n += isTryAgain(play.clip);
        return n;
    }
};

TEST_P(Lockout, TapsDuringAWaitHoldUpNothingButThatWait) {
    const LockoutCase& p = GetParam();
    program.start();
    if (p.fillIn) {
        h.click(inReading("超级按钮_填一填"));
        ASSERT_TRUE(h.rt.isOpen(fillIn()));
    } else {
        while (page() < kQuizPage) h.click(inReading("超级按钮_下一页"));
        h.click(inReading("超级按钮_练一练"));  // the introduction, then the first question
        ASSERT_TRUE(program.state().quiz.questionPending);
    }
    const int before = tryAgains();
    bool first = true;
    h.waiter.during = [&](int) {
        if (!first) return;
        first = false;
        for (int i = 0; i < 9; ++i) tap();
        reachFor(p.control);
    };
    tap();
    h.waiter.during = nullptr;

    std::vector<int> waits = h.waiter.waits;
    if (!p.fillIn) waits.erase(waits.begin());  // the introduction's
    EXPECT_EQ(waits, p.waits);
    EXPECT_EQ(tryAgains() - before - 1, p.tryAgainsAfterFirst);
    EXPECT_TRUE(h.rt.pendingInput().empty());
    switch (p.control) {
    case Control::None:
        if (p.fillIn) EXPECT_TRUE(h.rt.isOpen(fillIn()));
        else EXPECT_TRUE(program.state().quiz.questionPending);
        break;
    case Control::NextPage:
        EXPECT_EQ(page(), kQuizPage + 1);
        EXPECT_FALSE(program.state().quiz.quizRunning);
        break;
    case Control::Exit:
    case Control::ReadingCloseBox: EXPECT_TRUE(program.finished()); break;
    case Control::Back:
    case Control::FillInCloseBox:
        EXPECT_FALSE(h.rt.isOpen(fillIn()));
        EXPECT_EQ(h.rt.activeWindow(), reading());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Taps, Lockout,
    ::testing::Values(
        LockoutCase{"practice_the_first_of_nine_taps_is_judged_the_rest_dropped", false, Control::None, {4000, 4000}, 1},
        LockoutCase{"practice_next_page_turns_when_the_wait_ends", false, Control::NextPage, {4000}, 0},
        LockoutCase{"practice_exit_ends_the_program_when_the_wait_ends", false, Control::Exit, {4000}, 0},
        LockoutCase{"practice_the_close_box_ends_the_program_when_the_wait_ends", false, Control::ReadingCloseBox,
                    {4000}, 0},
        LockoutCase{"fill_in_the_first_of_nine_confirms_is_judged_the_rest_dropped", true, Control::None, {4000, 4000},
                    1},
        LockoutCase{"fill_in_back_closes_when_the_wait_ends", true, Control::Back, {4000}, 0},
        LockoutCase{"fill_in_the_close_box_closes_when_the_wait_ends", true, Control::FillInCloseBox, {4000}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
