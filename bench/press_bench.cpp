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
// The disk driver writes one 1024-sample buffer per period (about 21 ms)
// through a stdio stream with a 4096-byte buffer, so the bytes of buffers 2m
// and 2m + 1 reach the FIFO together while buffer 2m + 2 is written. Each
// buffer's write time is taken from those arrivals (halfway between two for
// an odd buffer), and a sample in it counts as sounding its offset into the
// buffer later, as if the buffer played for one period after it was written.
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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "content/content.h"
#include "ui/sound/clipdecoder.h"
#include "xharness.h"

namespace {

using bench::Clock;

constexpr int kRate = 48000;
constexpr int kBufferSamples = 1024;
constexpr int kChunkBytes = 4096;  // the stdio buffer of the disk driver's stream
constexpr int kAudible = 1000;     // about -30 dB below full scale
constexpr int kSpot = 2;
constexpr int kPressesPerRun = 4;

// Everything read from the FIFO, with the arrival time of each chunk of it,
// one segment per opening of the FIFO by the program.
class Recorder {
public:
    explicit Recorder(std::string path) : path_(std::move(path)) {
        thread_ = std::thread([this] { run(); });
    }
    ~Recorder() {
        stop_ = true;
        // A reader waiting for a writer to open the FIFO is let go.
        const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
        thread_.join();
    }

    // The samples of the latest segment with the arrival of the chunk
    // holding each byte.
    struct View {
        std::vector<std::int16_t> samples;
        std::vector<Clock::time_point> arrivals;  // of chunk m (bytes 4096 m ..)
        int segment = 0;
    };
    View snapshot() {
        std::lock_guard<std::mutex> lock(mutex_);
        View v;
        v.samples.resize(bytes_.size() / 2);
        std::memcpy(v.samples.data(), bytes_.data(), v.samples.size() * 2);
        v.arrivals = arrivals_;
        v.segment = segment_;
        return v;
    }
    bool odd() const { return odd_; }

private:
    void run() {
        std::vector<char> buffer(1 << 16);
        while (!stop_) {
            // Blocks until the program opens the FIFO for writing.
            const int fd = open(path_.c_str(), O_RDONLY);
            if (fd < 0) return;
            bool first = true, partial = false;
            while (!stop_) {
                const ssize_t n = read(fd, buffer.data(), buffer.size());
                const auto t = Clock::now();
                if (n <= 0) break;
                std::lock_guard<std::mutex> lock(mutex_);
                if (first) {
                    bytes_.clear();
                    arrivals_.clear();
                    ++segment_;
                    first = false;
                }
                const std::size_t before = bytes_.size();
                bytes_.insert(bytes_.end(), buffer.begin(), buffer.begin() + n);
                // A read that is not exactly whole chunks means the stream is
                // not flushed as the timing above assumes; the last bytes of
                // a stream, flushed as the device closes, may be fewer.
                if (partial) odd_ = true;
                partial = before % kChunkBytes != 0 || n % kChunkBytes != 0;
                for (std::size_t b = before; b < bytes_.size(); b += kChunkBytes) arrivals_.push_back(t);
            }
            close(fd);
        }
    }

    std::string path_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> odd_{false};
    std::mutex mutex_;
    std::vector<char> bytes_;
    std::vector<Clock::time_point> arrivals_;
    int segment_ = 0;
};

// Write time of buffer j: chunk m (buffers 2m, 2m + 1) arrives as buffer
// 2m + 2 is written.
std::optional<Clock::time_point> bufferWritten(const Recorder::View& v, std::size_t j) {
    if (j < 2) return std::nullopt;
    if (j % 2 == 0) {
        const std::size_t m = j / 2 - 1;
        if (m >= v.arrivals.size()) return std::nullopt;
        return v.arrivals[m];
    }
    const std::size_t m = (j - 1) / 2 - 1;
    if (m + 1 >= v.arrivals.size()) return std::nullopt;
    return v.arrivals[m] + (v.arrivals[m + 1] - v.arrivals[m]) / 2;
}

struct Onset {
    Clock::time_point sounds;  // the recording's first sample after the press
    Clock::time_point shown;   // the arrival of the bytes that hold it
};

// The recording's first sample after the press, if it has come: leadSamples
// (output samples) before the first audible one.
std::optional<Onset> onsetAfter(const Recorder::View& v, Clock::time_point press, std::size_t leadSamples) {
    for (std::size_t j = 2; (j + 1) * kBufferSamples <= v.samples.size(); ++j) {
        const auto written = bufferWritten(v, j);
        if (!written) return std::nullopt;
        for (std::size_t k = 0; k < std::size_t(kBufferSamples); ++k) {
            const int s = v.samples[j * kBufferSamples + k];
            if (s <= kAudible && s >= -kAudible) continue;
            const std::size_t audible = j * kBufferSamples + k;
            if (audible < leadSamples) break;
            const std::size_t start = audible - leadSamples;
            const auto startWritten = bufferWritten(v, start / kBufferSamples);
            if (!startWritten || *startWritten < press) break;  // a sound from before the press
            const std::size_t chunk = start * 2 / kChunkBytes;
            const std::size_t at = start % kBufferSamples;
            return Onset{*startWritten + std::chrono::microseconds(std::int64_t(at) * 1000000 / kRate),
                         v.arrivals[std::min(chunk, v.arrivals.size() - 1)]};
        }
    }
    return std::nullopt;
}

// Whether the last ms of output are silent.
bool silentFor(const Recorder::View& v, int ms) {
    const std::size_t n = std::size_t(ms) * kRate / 1000;
    if (v.samples.size() < n) return false;
    for (std::size_t i = v.samples.size() - n; i < v.samples.size(); ++i)
        if (v.samples[i] > kAudible || v.samples[i] < -kAudible) return false;
    return true;
}

// Output samples of the recording before its first audible one.
std::size_t leadingSilence(ui::ByteView clip) {
    ui::ClipStream stream(clip);
    const std::vector<std::int16_t> samples = ui::decodeClip(clip);
    const std::size_t ratio = std::size_t(kRate) / std::size_t(std::max(1, stream.sampleRate()));
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i] > kAudible || samples[i] < -kAudible) return i * ratio;
    return 0;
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
    char dir[] = "/tmp/press_bench_XXXXXX";
    if (!mkdtemp(dir)) std::exit(2);
    const std::string fifo = std::string(dir) + "/audio.raw";
    if (mkfifo(fifo.c_str(), 0600) != 0) std::exit(2);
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
    unlink(fifo.c_str());
    rmdir(dir);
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
