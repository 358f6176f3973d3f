// Start-up: exec -> first spread painted, for the program against the bare
// Qt program (startup_bare) that shows the same JPEG at the same size in a
// label. Runs alternate between the two (bare first on even runs, the
// program first on odd ones). Each program is watched from outside, on the
// X server: the time counts from just before the child is started until
// rows of its window read back from the server show the spread (90% of the
// pixels of five rows across the picture within a small tolerance of the
// spread decoded here). Also printed: until the window is mapped. The
// watching is kept light for the X server, which both programs need: map
// events instead of polling for the window, then one row per poll until it
// shows the spread.
//
// Run under X, e.g.  xvfb-run -a -s '-screen 0 1024x768x24' build/bench/startup_bench [runs [program]]
// (another build of the program may be given, to compare builds).
// The program gets SDL's disk driver writing to /dev/null (a sound device
// that opens as a real one does) unless SDL_AUDIODRIVER is set already.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "xharness.h"

namespace {

using bench::Clock;

constexpr int kPictureWidth = 800, kPictureHeight = 540;
constexpr int kRows[] = {40, 150, 270, 390, 500};
constexpr int kTolerance = 24;

struct Times {
    double mapped = -1, painted = -1;
};

// The share of a row's pixels that show the spread.
double rowMatch(const bench::Display& x, Window w, const QImage& spread, int row) {
    const std::vector<unsigned> got = x.pixels(w, 0, row, kPictureWidth, 1);
    if (got.size() != std::size_t(kPictureWidth)) return 0;
    int matching = 0;
    for (int i = 0; i < kPictureWidth; ++i)
        if (bench::nearColour(got[std::size_t(i)], spread.pixel(i, row) & 0xFFFFFFu, kTolerance)) ++matching;
    return double(matching) / kPictureWidth;
}

bool showsSpread(const bench::Display& x, Window w, const QImage& spread) {
    // One row first: a single small request per poll until it shows.
    if (rowMatch(x, w, spread, kRows[0]) < 0.9) return false;
    int matching = 0, total = 0;
    for (int row : kRows) {
        const std::vector<unsigned> got = x.pixels(w, 0, row, kPictureWidth, 1);
        if (got.size() != std::size_t(kPictureWidth)) return false;
        for (int i = 0; i < kPictureWidth; ++i) {
            ++total;
            if (bench::nearColour(got[std::size_t(i)], spread.pixel(i, row) & 0xFFFFFFu, kTolerance)) ++matching;
        }
    }
    return matching * 10 >= total * 9;
}

Times runOnce(const bench::Display& x, const std::vector<std::string>& argv, const std::vector<std::string>& env,
              const QImage& spread) {
    Times t;
    bench::Child child(argv, env);
    Window w = 0;
    int polls = 0;
    const auto deadline = child.started() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        if (!w) {
            // Watching the server's map events costs it nothing; walking the
            // window tree (a window manager's frames) is done now and then.
            w = x.mappedWindow(child.pid(), kPictureWidth, kPictureHeight);
            if (!w && ++polls % 50 == 0) w = x.findWindow(child.pid(), kPictureWidth, kPictureHeight);
            if (w) t.mapped = bench::msBetween(child.started(), Clock::now());
        }
        if (w && showsSpread(x, w, spread)) {
            t.painted = bench::msBetween(child.started(), Clock::now());
            break;
        }
        if (!child.running()) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    child.stop();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    bench::Display x;

    QImageReader reader(QStringLiteral(PR_SPREAD_JPEG));
    reader.setScaledSize(QSize(kPictureWidth, kPictureHeight));
    const QImage spread = reader.read().convertToFormat(QImage::Format_RGB32);
    if (spread.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", PR_SPREAD_JPEG);
        return 2;
    }

    std::vector<std::string> programEnv;
    if (!std::getenv("SDL_AUDIODRIVER")) programEnv = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"};
    const std::vector<std::string> program{argc > 2 ? argv[2] : PR_PROGRAM};
    const std::vector<std::string> bare{PR_BARE, PR_SPREAD_JPEG};

    std::vector<double> programPainted, programMapped, barePainted, bareMapped;
    auto note = [](const Times& t, std::vector<double>& mapped, std::vector<double>& painted, const char* who) {
        if (t.painted < 0) {
            std::fprintf(stderr, "%s: the spread was never painted\n", who);
            std::exit(1);
        }
        mapped.push_back(t.mapped);
        painted.push_back(t.painted);
    };
    // A first run of each, not counted, brings both into the page cache.
    runOnce(x, bare, {}, spread);
    runOnce(x, program, programEnv, spread);
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool programTurn = (k == 1) == (i % 2 == 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            if (programTurn) note(runOnce(x, program, programEnv, spread), programMapped, programPainted, "program");
            else note(runOnce(x, bare, {}, spread), bareMapped, barePainted, "bare");
        }
    }
    const double p = bench::median(programPainted), b = bench::median(barePainted);
    std::printf("start-up, exec -> first spread painted, medians of %d alternating runs:\n", runs);
    std::printf("  program %.1f ms (window mapped at %.1f ms), bare Qt program %.1f ms (mapped at %.1f ms)\n", p,
                bench::median(programMapped), b, bench::median(bareMapped));
    std::printf("  ratio %.2f (target <= 1.30)\n", b > 0 ? p / b : 0);
    // The two runs of a pair follow each other, so their ratio is less
    // swayed by a machine whose speed drifts.
    std::vector<double> pairs;
    for (std::size_t i = 0; i < programPainted.size() && i < barePainted.size(); ++i)
        if (barePainted[i] > 0) pairs.push_back(programPainted[i] / barePainted[i]);
    std::printf("  run by run: median ratio %.2f, middle half %.2f-%.2f\n", bench::median(pairs),
                bench::quantile(pairs, 0.25), bench::quantile(pairs, 0.75));
    return 0;
}
