// Press -> sound, end to end: a left-button press sent to the X server
// (XTest, the way a real mouse's presses arrive) on hot spot 2 of the first
// spread, until the recording's first sample comes out of SDL's disk audio
// driver; against the bare program (press_bare), whose press starts a tone on
// a device set up the same way, pressed at the same place through the same
// path. Both programs write their sound into a FIFO that this program reads.
//
// Where the recording starts in the output is found from its samples: the
// first audible output sample less the recording's own leading silence,
// counted in samples (the mixer plays a 16 kHz Clip as three output samples
// per Clip sample). Only the place of that sample inside its buffer is
// turned into time, so the driver's clock, which may run a little fast or
// slow, moves the figure by a fraction of one buffer's period at most.
//
// How a sample's place in the FIFO becomes the moment it sounds is said in
// audiofifo.h.
//
// The true figure is the first; the second, until the output holds the
// sample, is what reading the disk file gives: it runs one period late for a
// sound that starts in the first buffer of a pair.
//
// The program closes its device after a few seconds with nothing sounding
// and opens it again as the pointer moves; the last press of each run comes
// after such an idle spell (with the pointer moved to the hot spot just
// before, as a hand does) and is reported on its own. Each opening starts a
// new stream in the FIFO, read as a segment of its own.
//
// Run under X, e.g.  xvfb-run -a -s '-screen 0 1024x768x24' build/bench/press_bench [rounds [program]]
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "audiofifo.h"
#include "content/content.h"
#include "ui/sound/clipdecoder.h"
#include "xharness.h"

namespace {

using bench::Clock;

constexpr int kRate = bench::kAudioRate;
constexpr int kSpot = 2;
constexpr int kPressesPerRun = 4;

using bench::Onset;
using bench::onsetAfter;
using bench::Recorder;
using bench::silentFor;

// Output samples of the recording before its first audible one.
std::size_t leadingSilence(ui::ByteView clip) {
    ui::ClipStream stream(clip);
    const std::size_t ratio = std::size_t(kRate) / std::size_t(std::max(1, stream.sampleRate()));
    return bench::leadingSilence(ui::decodeClip(clip), ratio);
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Latency {
    double sounds = 0;  // until the recording's first sample sounds
    double shown = 0;   // until the output first holds it
};

struct Run {
    std::vector<Latency> presses;  // with the device open
    Latency afterIdle;             // the device closed while idle, the pointer moved just before
};

constexpr int kIdleMs = 9500;  // past the program's 8 s with nothing sounding

// One run of a program: presses at (x, y) in its window, each once the
// output has been silent for a while, then one after an idle spell.
Run runOnce(const bench::Display& x, const std::vector<std::string>& argv, int px, int py, std::size_t leadSamples,
            const char* who) {
    const bench::Fifo fifoFile;
    const std::string& fifo = fifoFile.path();
    Run out;
    {
        Recorder recorder(fifo);
        bench::Child child(argv, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + fifo});
        Window w = 0;
        for (int i = 0; i < 2000 && !w && child.running(); ++i) {
            w = x.findWindow(child.pid(), 800, 540);
            if (!w) sleepMs(5);
        }
        if (!w) {
            std::fprintf(stderr, "%s: no window\n", who);
            std::exit(1);
        }
        sleepMs(1500);  // started and painted
        int wx = 0, wy = 0, ww = 0, wh = 0;
        x.geometry(w, wx, wy, ww, wh);
        ::Display* d = x.get();
        XTestFakeMotionEvent(d, DefaultScreen(d), wx + px, wy + py, CurrentTime);
        XSync(d, False);
        sleepMs(200);
        auto press = [&](int p) {
            const auto at = Clock::now();
            XTestFakeButtonEvent(d, 1, True, CurrentTime);
            XFlush(d);
            sleepMs(40);
            XTestFakeButtonEvent(d, 1, False, CurrentTime);
            XFlush(d);
            std::optional<Onset> onset;
            for (int i = 0; i < 300 && !onset; ++i) {
                sleepMs(10);
                onset = onsetAfter(recorder.snapshot(), at, leadSamples);
            }
            if (!onset) {
                std::fprintf(stderr, "%s: no sound after press %d\n", who, p + 1);
                std::exit(1);
            }
            return Latency{bench::msBetween(at, onset->sounds), bench::msBetween(at, onset->shown)};
        };
        for (int p = 0; p < kPressesPerRun; ++p) {
            for (int i = 0; i < 1000 && !silentFor(recorder.snapshot(), 300); ++i) sleepMs(10);
            // The wait above ends just after bytes arrive; a random pause
            // keeps the press from keeping step with the output's buffers.
            sleepMs(int(random() % 64));
            out.presses.push_back(press(p));
        }
        // Idle: the pointer away from the window, then back onto the hot
        // spot a moment before the press, as a hand moves.
        XTestFakeMotionEvent(d, DefaultScreen(d), wx + ww + 5, wy + wh + 5, CurrentTime);
        XFlush(d);
        sleepMs(kIdleMs);
        XTestFakeMotionEvent(d, DefaultScreen(d), wx + px - 40, wy + py, CurrentTime);
        XFlush(d);
        sleepMs(75);
        XTestFakeMotionEvent(d, DefaultScreen(d), wx + px, wy + py, CurrentTime);
        XFlush(d);
        sleepMs(75 + int(random() % 64));
        out.afterIdle = press(kPressesPerRun);
        if (recorder.odd()) std::fprintf(stderr, "%s: the output did not come in whole chunks\n", who);
        child.stop();
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
    bench::Display x;
    srandom(12);

    const auto page = content::pageContent(0);
    const content::Rect spot = content::pageLayout(0).hotSpots.at(kSpot - 1);
    const std::size_t lead = leadingSilence(page->clips.at(kSpot - 1));
    const int px = spot.left + spot.width / 2, py = spot.top + spot.height / 2;

    const std::vector<std::string> program{argc > 2 ? argv[2] : PR_PROGRAM};
    const std::vector<std::string> bare{PR_BARE};
    std::vector<double> programMs, programFirst, programShown, programIdle, bareMs, bareShown, bareIdle;
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 2; ++k) {
            const bool programTurn = (k == 1) == (r % 2 == 0);
            const Run got = programTurn ? runOnce(x, program, px, py, lead, "program") : runOnce(x, bare, px, py, 0, "bare");
            if (programTurn) programFirst.push_back(got.presses.front().sounds);
            (programTurn ? programIdle : bareIdle).push_back(got.afterIdle.sounds);
            for (const Latency& l : got.presses) {
                (programTurn ? programMs : bareMs).push_back(l.sounds);
                (programTurn ? programShown : bareShown).push_back(l.shown);
            }
        }
    }
    const double p = bench::median(programMs), b = bench::median(bareMs);
    std::printf("press -> sound through SDL's disk driver, %d rounds of %d presses (the recording found in the output"
                " by its samples, its leading silence of %zu samples taken off):\n",
                rounds, kPressesPerRun, lead);
    std::printf("  program median %.1f ms (first press of a run %.1f ms), bare Qt + SDL program %.1f ms\n", p,
                bench::median(programFirst), b);
    std::printf("  difference %.1f ms (target <= 5), ratio %.2f\n", p - b, b > 0 ? p / b : 0);
    std::printf("  after %.1f s idle (the program's device closed), pointer moved just before the press: program"
                " %.1f ms, bare %.1f ms, difference %.1f ms\n",
                kIdleMs / 1000.0, bench::median(programIdle), bench::median(bareIdle),
                bench::median(programIdle) - bench::median(bareIdle));
    std::printf("  until the output file holds the sample (stdio's buffer shows buffers in pairs): program %.1f ms,"
                " bare %.1f ms\n",
                bench::median(programShown), bench::median(bareShown));
    return 0;
}
