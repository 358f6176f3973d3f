// Speed of the ReadingWindow on the real platform layers: (a) creating the
// window with the Qt view against creating as many plain QWidgets in the same
// tree, (b) a page turn until the new spread is painted against decoding that
// spread's JPEG at its shown size alone, (c) a hot-spot press until its voice
// is in the SDL mixer. Runs on the offscreen platform with the dummy audio
// driver unless the environment chooses others. Prints medians.
#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "reading/readingstate.h"
#include "stats.h"
#include "content/content.h"
#include "reading/readingwindow.h"
#include "ui/qt/qtservices.h"
#include "ui/qt/picturecache.h"
#include "ui/qt/qtview.h"
#include "ui/runtime.h"
#include "ui/sound/sdlsound.h"

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;

// Passes everything on to the view and notes when the view has built the
// window's widgets and when it is asked to show it, so that creation can be
// split into building, the creation handler, and showing.
struct TimingObserver : ui::IViewObserver {
    ui::IViewObserver& view;
    Clock::time_point built, shown;
    explicit TimingObserver(ui::IViewObserver& v) : view(v) {}
    void windowOpened(ui::WindowId w) override { view.windowOpened(w); built = Clock::now(); }
    void windowShown(ui::WindowId w) override { shown = Clock::now(); view.windowShown(w); }
    void windowDestroyed(ui::WindowId w) override { view.windowDestroyed(w); }
    void componentAdded(ui::ComponentRef r) override { view.componentAdded(r); }
    void propertyChanged(ui::ComponentRef r, ui::Role role) override { view.propertyChanged(r, role); }
    void focusRequested(ui::ComponentRef r) override { view.focusRequested(r); }
    void moveRequested(ui::ComponentRef r) override { view.moveRequested(r); }
    void loadingShown(ui::ByteView gif) override { view.loadingShown(gif); }
    void loadingHidden() override { view.loadingHidden(); }
    void allWindowsClosed() override { view.allWindowsClosed(); }
};

// The program's wiring, as the application makes it, with its own view (and
// so its own picture cache: every spread starts undecoded).
struct Program {
    ui::SdlSound& sound;
    ui::qt::QtServices platform;
    ui::Runtime rt;
    ui::qt::QtView view;
    reading::ReadingState g;
    reading::Context ctx;

    explicit Program(ui::SdlSound& s) : sound(s), rt(platform.services(&s)), view(rt), ctx(rt, g) {
        view.setQuitWhenAllClosed(false);
    }
    ~Program() { close(); }

    ui::WindowId open() {
        reading::openReadingWindow(ctx);
        return ctx.window();
    }
    void close() {
        if (rt.isOpen(ctx.window())) rt.destroyWindow(ctx.window());
        QApplication::processEvents();
        // The view deletes a closed window's widgets later; a benchmark loop
        // never returns to an event loop that would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget* top() const { return view.windowWidget(ctx.window()); }
    ui::ComponentRef named(const char* name) const { return ctx.named(name); }
};

int componentCount(const ui::Runtime& rt, ui::WindowId w) {
    return static_cast<int>(rt.findComponents(w, ui::FindCriteria{}).size()) + 1;
}

// Plain widgets in the same parent-child tree as the window's components.
double plainWidgets(const ui::Runtime& rt, ui::WindowId w) {
    const auto t0 = Clock::now();
    auto* top = new QWidget;
    top->resize(800, 600);
    std::vector<std::pair<ui::ComponentRef, QWidget*>> todo{{rt.windowRef(w), top}};
    while (!todo.empty()) {
        auto [ref, parent] = todo.back();
        todo.pop_back();
        for (ui::ComponentRef child : rt.childrenOf(ref)) {
            auto* widget = new QWidget(parent);
            widget->setGeometry(rt.readInt(child, ui::Role::Left), rt.readInt(child, ui::Role::Top),
                                rt.readInt(child, ui::Role::Width), rt.readInt(child, ui::Role::Height));
            todo.emplace_back(child, widget);
        }
    }
    top->show();
    const double ms = msSince(t0);
    delete top;
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

void benchCreation(ui::SdlSound& sound) {
    constexpr int kRuns = 15;
    std::vector<double> window, plain, building, handler, showing;
    int components = 0;
    Program p(sound);
    TimingObserver timing(p.view);
    p.rt.setObserver(&timing);
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = Clock::now();
        const ui::WindowId w = p.open();
        window.push_back(msSince(t0));
        auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        building.push_back(ms(t0, timing.built));
        handler.push_back(ms(timing.built, timing.shown));
        showing.push_back(ms(timing.shown, Clock::now()));
        components = componentCount(p.rt, w);
        plain.push_back(plainWidgets(p.rt, w));
        p.close();
    }
    // Where the time goes: the design alone, and the model with its
    // creation handler but no view.
    std::vector<double> design, model;
    ui::qt::QtServices platform;
    ui::Runtime bare(platform.services(&sound));
    reading::ReadingState g;
    reading::Context ctx(bare, g);
    for (int i = 0; i < kRuns; ++i) {
        auto t0 = Clock::now();
        const ui::DesignNode d = reading::readingWindowDesign(ctx);
        design.push_back(msSince(t0));
        t0 = Clock::now();
        bare.openWindow(d);
        model.push_back(msSince(t0));
        bare.destroyWindow(ctx.window());
    }
    const double a = median(window), b = median(plain);
    std::printf("(a) creation: ReadingWindow %.2f ms, %d plain QWidgets %.2f ms, ratio %.2f (target <= 1.5);"
                " of the window's time: design and widgets %.2f ms, creation handler %.2f ms, showing %.2f ms;"
                " without a view: design %.2f ms, model and creation handler %.2f ms\n",
                a, components, b, b > 0 ? a / b : 0, median(building), median(handler), median(showing),
                median(design), median(model));
}

void benchPageTurn(ui::SdlSound& sound) {
    constexpr int kRuns = 3;
    std::vector<double> turn, decode, ratios;
    int decodedByTurn = 0, turns = 0;
    for (int run = 0; run < kRuns; ++run) {
        Program p(sound);
        p.open();
        QWidget* top = p.top();
        // A window paints only once the platform has exposed it.
        for (int i = 0; i < 100 && !(top->windowHandle() && top->windowHandle()->isExposed()); ++i)
            QApplication::processEvents();
        top->repaint();
        const ui::ComponentRef next = p.named("超级按钮_下一页");
        for (int k = 1; k <= 35; ++k) {
            const int before = p.view.pictures().decodeCount();
            const auto t0 = Clock::now();
            p.rt.userClick(next);
            top->repaint();
            const double t = msSince(t0);
            decodedByTurn += p.view.pictures().decodeCount() - before;
            ++turns;

            const ui::ComponentRef picture = p.named(content::pictureName(k).c_str());
            const QSize size(p.rt.readInt(picture, ui::Role::Width), p.rt.readInt(picture, ui::Role::Height));
            const auto t1 = Clock::now();
            const QImage image = ui::qt::decodePicture(content::pagePicture(k), size);
            const double d = msSince(t1);
            if (image.isNull()) std::printf("    page %d: its picture does not decode\n", k);
            turn.push_back(t);
            decode.push_back(d);
            ratios.push_back(d > 0 ? t / d : 0);
        }
    }
    std::printf("(b) page turn until painted: median %.2f ms, max %.2f ms; decoding the spread alone: median %.2f ms;"
                " median ratio %.2f (target <= 1.3 and < 16 ms); %d pictures decoded in %d turns\n",
                median(turn), *std::max_element(turn.begin(), turn.end()), median(decode), median(ratios),
                decodedByTurn, turns);
}

void benchHotSpot(ui::SdlSound& sound) {
    Program p(sound);
    const ui::WindowId w = p.open();
    // First press of every hot spot of pages 0..33 (its Clip is decoded on
    // the way), then each hot spot pressed twice in a row (the second press
    // finds the Clip decoded).
    std::vector<double> first, again;
    int inMixer = 0, presses = 0;
    auto press = [&](ui::ComponentRef spot, std::vector<double>& into) {
        const auto t0 = Clock::now();
        p.rt.userPress(spot, 2, 2);
        into.push_back(msSince(t0));
        ++presses;
        if (sound.activeVoices() > 0) ++inMixer;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < content::kScriptPages; ++k) {
            reading::showPage(p.ctx, k);
            p.g.currentPageIndex = k;
            ui::FindCriteria spots;
            spots.kind = ui::Kind::TransparentLabel;
            spots.lowestTag = spots.highestTag = 2 * (k + 1);
            for (ui::ComponentRef spot : p.rt.findComponents(w, spots)) {
                if (pass == 0) {
                    press(spot, first);
                } else {
                    std::vector<double> ignored;
                    press(spot, ignored);
                    press(spot, again);
                }
            }
        }
    }
    using bench::top;
    auto below1 = [](const std::vector<double>& v) {
        return static_cast<int>(std::count_if(v.begin(), v.end(), [](double t) { return t < 1.0; }));
    };
    std::printf("(c) hot-spot press until the voice is in the mixer (target < 1 ms): first press of a Clip median"
                " %.3f ms, max %.3f ms, %d of %zu under 1 ms; repeated press median %.3f ms, max %.3f ms;"
                " voice present after %d of %d presses%s\n",
                median(first), top(first), below1(first), first.size(), median(again), top(again), inMixer, presses,
                sound.deviceOpen() ? "" : " (no audio device opened)");
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    ui::SdlSound sound;
    benchCreation(sound);
    benchPageTurn(sound);
    benchHotSpot(sound);
    return 0;
}
