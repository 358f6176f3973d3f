/*
 * A background thread copies each stream written into a named pipe and stamps its chunks with
 * their arrival time; the free functions then work out from a copied View when a sound began or
 * whether output is silent. The mutex covers the bytes, arrivals and segment number, so a View
 * needs no lock. The pipe has to exist before the Recorder starts and outlast it, because the
 * Recorder's destructor opens the path again to wake its thread.
 */
#include "audiofifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace bench {

Fifo::Fifo() {
    char dir[] = "/tmp/audio_bench_XXXXXX";
    if (!mkdtemp(dir)) std::exit(2);
    dir_ = dir;
    path_ = dir_ + "/audio.raw";
    if (mkfifo(path_.c_str(), 0600) != 0) std::exit(2);
}

Fifo::~Fifo() {
    // rmdir removes only an empty folder, so the pipe goes first.
    unlink(path_.c_str());
    rmdir(dir_.c_str());
}

Recorder::Recorder(std::string path) : path_(std::move(path)) {
    // Started in the body, not the initialiser list: run() uses members declared after thread_.
    thread_ = std::thread([this] { run(); });
}

Recorder::~Recorder() {
    stop_ = true;
    // A reader waiting for a writer to open the FIFO is let go.
    const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
    thread_.join();
}

Recorder::View Recorder::snapshot() {
    std::lock_guard<std::mutex> lock(mutex_);
    View v;
    v.samples.resize(bytes_.size() / 2);
    std::memcpy(v.samples.data(), bytes_.data(), v.samples.size() * 2);
    v.arrivals = arrivals_;
    v.segment = segment_;
    return v;
}

void Recorder::run() {
    std::vector<char> buffer(1 << 16);
    while (!stop_) {
        // Blocks until a writer opens the FIFO.
        const int fd = open(path_.c_str(), O_RDONLY);
        if (fd < 0) return;
        bool first = true, partial = false;
        while (!stop_) {
            const ssize_t n = read(fd, buffer.data(), buffer.size());
            const auto t = Clock::now();
            // Zero means the last writer has closed; the outer loop then waits for the next
            // stream.
            if (n <= 0) break;
            std::lock_guard<std::mutex> lock(mutex_);
            // Cleared only when new bytes come, so the previous segment stays readable until then.
            if (first) {
                bytes_.clear();
                arrivals_.clear();
                ++segment_;
                first = false;
            }
            const std::size_t before = bytes_.size();
            bytes_.insert(bytes_.end(), buffer.begin(), buffer.begin() + n);
            // A read that is not exactly whole chunks means the stream is
            // not flushed as the timing assumes; the last bytes of a stream,
            // flushed as the device closes, may be fewer.
            if (partial) odd_ = true;
            partial = before % kAudioChunkBytes != 0 || n % kAudioChunkBytes != 0;
            // One stamp per chunk begun: 8192 bytes read at offset 4096 add two equal arrivals.
            for (std::size_t b = before; b < bytes_.size(); b += kAudioChunkBytes) arrivals_.push_back(t);
        }
        close(fd);
    }
}

// Chunk m (buffers 2m, 2m + 1) arrives as buffer 2m + 2 is written.
std::optional<Clock::time_point> bufferWritten(const Recorder::View& v, std::size_t j) {
    if (j < 2) return std::nullopt;
    if (j % 2 == 0) {
        const std::size_t m = j / 2 - 1;
        if (m >= v.arrivals.size()) return std::nullopt;
        return v.arrivals[m];
    }
    const std::size_t m = (j - 1) / 2 - 1;
    // An odd buffer also needs the following chunk: buffer 3 lies halfway between arrivals 0 and
    // 1.
    if (m + 1 >= v.arrivals.size()) return std::nullopt;
    return v.arrivals[m] + (v.arrivals[m + 1] - v.arrivals[m]) / 2;
}

std::optional<Onset> onsetAfter(const Recorder::View& v, Clock::time_point after, std::size_t leadSamples) {
    for (std::size_t j = 2; (j + 1) * kAudioBufferSamples <= v.samples.size(); ++j) {
        const auto written = bufferWritten(v, j);
        if (!written) return std::nullopt;
        for (std::size_t k = 0; k < std::size_t(kAudioBufferSamples); ++k) {
            const int s = v.samples[j * kAudioBufferSamples + k];
            if (s <= kAudible && s >= -kAudible) continue;
            const std::size_t audible = j * kAudioBufferSamples + k;
            if (audible < leadSamples) break;
            // With audible sample 10000 and a lead of 3000, start is 7000: buffer 6, offset 856,
            // so 17833 microseconds after that buffer's write time, in chunk 3.
            const std::size_t start = audible - leadSamples;
            const auto startWritten = bufferWritten(v, start / kAudioBufferSamples);
            if (!startWritten || *startWritten < after) break;  // a sound from before
            const std::size_t chunk = start * 2 / kAudioChunkBytes;
            const std::size_t at = start % kAudioBufferSamples;
            return Onset{*startWritten + std::chrono::microseconds(std::int64_t(at) * 1000000 / kAudioRate),
                         v.arrivals[std::min(chunk, v.arrivals.size() - 1)]};
        }
    }
    return std::nullopt;
}

bool silentFor(const Recorder::View& v, int ms) {
    const std::size_t n = std::size_t(ms) * kAudioRate / 1000;
    // Too short a segment counts as not silent; 300 ms needs 14400 samples.
    if (v.samples.size() < n) return false;
    for (std::size_t i = v.samples.size() - n; i < v.samples.size(); ++i)
        if (v.samples[i] > kAudible || v.samples[i] < -kAudible) return false;
    return true;
}

std::size_t leadingSilence(const std::vector<std::int16_t>& samples, std::size_t ratio) {
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i] > kAudible || samples[i] < -kAudible) return i * ratio;
    // Wholly silent input gives 0, the same as input audible from its first sample.
    return 0;
}

}  // namespace bench
