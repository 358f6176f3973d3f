// Speed of the page exercises on the real platform layers (Qt view on the
// offscreen platform, SDL2 sound with the dummy driver unless the
// environment chooses others):
// (a) while a quiz waits after a praise (3000 ms) or a try-again clip
//     (4000 ms), the window is asked to repaint every 40 ms; measured from
//     the request to the end of painting (target: within one frame, 16 ms);
// (b) a mouse press on the quiz overlay until its judgement is made, i.e.
//     until the praise or try-again clip is handed to the sound (target:
//     under 1 ms of the program's own time; the waits are left out here).
// Prints medians and maxima.
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "content/content.h"
#include "quiz/answerchecks.h"
#include "quiz/pagequiz.h"
#include "reading/names.h"
#include "reading/readingwindow.h"
#include "ui/qt/qtservices.h"
#include "ui/qt/qtview.h"
#include "ui/runtime.h"
#include "ui/sound/sdlsound.h"
#include "core/text.h"

#include "stats.h"

namespace {

using bench::Clock;
using bench::median;
using bench::msBetween;
using bench::top;

// Passes every Clip on to the SDL sound and notes when the last was handed over.
struct TimedSound : ui::ISound {
    ui::SdlSound& sdl;
    Clock::time_point lastPlay;
    int plays = 0;
    explicit TimedSound(ui::SdlSound& s) : sdl(s) {}
    void play(const ui::ByteSet& clip) override {
        lastPlay = Clock::now();
        ++plays;
        sdl.play(clip);
    }
    void stopAll() override { sdl.stopAll(); }
    void playInTurn(std::vector<ui::SoundPart> parts, ui::PlayDone done) override {
        sdl.playInTurn(std::move(parts), std::move(done));
    }
    ui::RecordStart record(int ms, ui::RecordDone done) override { return sdl.record(ms, std::move(done)); }
    bool canPlay() override { return sdl.canPlay(); }
    bool canRecord() override { return sdl.canRecord(); }
    int lengthMs(ui::ByteView clip, ui::PlaySpeed speed) override { return sdl.lengthMs(clip, speed); }
    ui::Envelope clipEnvelope(ui::ByteView clip) override { return sdl.clipEnvelope(clip); }
};

// The real wait, or none (to press through whole quizzes quickly).
struct SwitchWait : ui::IWait {
    ui::qt::QtWait real;
    bool instant = true;
    void wait(int ms) override {
        if (!instant) real.wait(ms);
    }
};

struct Program {
    TimedSound sound;
    ui::qt::QtServices platform;
    SwitchWait waiter;
    ui::Runtime rt;
    ui::qt::QtView view;
    reading::ReadingState g;
    quiz::QuizState qs;
    reading::Context ctx;
    quiz::PageQuizExercise quizzes;
    quiz::AnswerChecks boxes;

    explicit Program(ui::SdlSound& s)
        : sound(s),
          rt(ui::Services{platform.clock, platform.screen, &sound, &waiter, &platform.messages}),
          view(rt),
          ctx(rt, g),
          quizzes(ctx, qs),
          boxes(ctx) {
        view.setQuitWhenAllClosed(false);
        ctx.exercises = {&quizzes, &boxes};
        reading::openReadingWindow(ctx);
        QWidget* w = top();
        for (int i = 0; i < 100 && !(w->windowHandle() && w->windowHandle()->isExposed()); ++i)
            QApplication::processEvents();
        w->repaint();
    }
    QWidget* top() const { return view.windowWidget(ctx.window()); }
    void goTo(int page) {
        g.currentPageIndex = page;
        reading::showPage(ctx, page);
        QApplication::processEvents();
    }
    ui::ComponentRef overlay(int page) const {
        ui::FindCriteria cr;
        cr.namePrefix = ui::concat({reading::names::kOverlayPrefix, content::pageCaption(page), "_"});
        const auto found = rt.findComponents(ctx.window(), cr);
        return found.empty() ? ui::ComponentRef{} : found.front();
    }
    // The middle of the first hot spot that answers the question asked, in
    // the page picture's coordinates.
    std::pair<int, int> rightPlace(int page) const {
        const quiz::PageQuiz& q = qs.quiz;
        const ui::Text asked = q.quizTranslations[q.quizIndex];
        for (int k = 1; k <= g.pageItems.count(); ++k) {
            if (g.pageItems[k].translation != asked) continue;
            const ui::ComponentRef spot = ctx.named(
                ui::concat({"透明标签页", content::hotSpotPageText(page), "_", ui::intToText(k)}).c_str());
            return {rt.readInt(spot, ui::Role::Left) + rt.readInt(spot, ui::Role::Width) / 2,
                    rt.readInt(spot, ui::Role::Top) + rt.readInt(spot, ui::Role::Height) / 2};
        }
        return {1, 1};
    }
    // A left-button press and release on the page's overlay widget at a
    // point of the page picture.
    void pressOverlay(int page, int x, int y) {
        const ui::ComponentRef o = overlay(page);
        QWidget* w = view.widgetFor(o);
        if (!w) return;
        const QPointF local(x - rt.readInt(o, ui::Role::Left), y - rt.readInt(o, ui::Role::Top));
        QMouseEvent press(QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
};

// Handles the window's update requests itself so that the end of painting
// can be timed.
struct PaintTimer : QObject {
    QWidget* window;
    bool requested = false;
    Clock::time_point asked;
    std::vector<double> times;
    explicit PaintTimer(QWidget* w) : window(w) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (obj != window || ev->type() != QEvent::UpdateRequest || !requested) return false;
        requested = false;
        obj->event(ev);  // paints the dirty widgets and flushes them
        times.push_back(msBetween(asked, Clock::now()));
        return true;
    }
};

void benchRepaintDuringWaits(ui::SdlSound& sdl) {
    Program p(sdl);
    p.goTo(5);
    p.rt.userClick(p.ctx.named("超级按钮_练一练"));  // instant waits: straight to the first question
    QWidget* w = p.top();
    PaintTimer timer(w);
    qApp->installEventFilter(&timer);
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        timer.asked = Clock::now();
        timer.requested = true;
        w->update();  // the whole window, as when it is uncovered
    });
    ticker.start(40);
    p.waiter.instant = false;
    std::vector<double> waited;
    for (int i = 0; i < 2; ++i) {
        const auto t0 = Clock::now();
        if (i == 0) {
            const auto [x, y] = p.rightPlace(5);
            p.pressOverlay(5, x, y);  // a praise: 3000 ms
        } else {
            p.pressOverlay(5, 2, 530);  // a try-again clip: 4000 ms
        }
        waited.push_back(msBetween(t0, Clock::now()));
    }
    ticker.stop();
    qApp->removeEventFilter(&timer);
    std::printf("(a) repaint while the quiz waits (%.0f ms and %.0f ms): %zu repaints, request to painted median %.2f ms,"
                " max %.2f ms (target < 16 ms)\n",
                waited[0], waited[1], timer.times.size(), median(timer.times), top(timer.times));
}

void benchPressToJudgement(ui::SdlSound& sdl) {
    Program p(sdl);
    std::vector<double> judged, handler;
    int right = 0, wrong = 0;
    for (int page = 0; page < content::kScriptPages; ++page) {
        if (page == 23) continue;  // its count check asks nothing
        p.goTo(page);
        p.rt.userClick(p.ctx.named(page % 2 ? "超级按钮_找一找" : "超级按钮_练一练"));
        for (int guard = 0; p.qs.questionPending && guard < 200; ++guard) {
            for (int attempt = 0; attempt < 2; ++attempt) {
                const auto [x, y] = attempt == 0 ? std::pair<int, int>{2, 530} : p.rightPlace(page);
                const int plays = p.sound.plays;
                const auto t0 = Clock::now();
                p.pressOverlay(page, x, y);
                const auto t1 = Clock::now();
                if (p.sound.plays == plays) continue;  // not judged (covered by the popup, say)
                judged.push_back(msBetween(t0, p.sound.lastPlay));
                handler.push_back(msBetween(t0, t1));
                (attempt == 0 ? wrong : right)++;
                // The first play of the press is its judgement's clip.
            }
        }
    }
    const auto under1 = std::count_if(judged.begin(), judged.end(), [](double t) { return t < 1.0; });
    std::printf("(b) overlay press to judgement (%d right, %d wrong presses on 33 pages): median %.3f ms, max %.3f ms,"
                " %ld of %zu under 1 ms; whole handler without the waits median %.3f ms, max %.3f ms%s\n",
                right, wrong, median(judged), top(judged), static_cast<long>(under1), judged.size(), median(handler),
                top(handler), sdl.deviceOpen() ? "" : " (no audio device opened)");
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    ui::SdlSound sound;
    benchRepaintDuringWaits(sound);
    benchPressToJudgement(sound);
    return 0;
}
