// Reading what SDL's disk audio driver writes into a FIFO, with the moment
// each chunk of it arrived, and turning a sample's place in it into the
// moment it sounds.
//
// The disk driver writes one 1024-sample buffer per period (about 21 ms)
// through a stdio stream with a 4096-byte buffer, so the bytes of buffers 2m
// and 2m + 1 reach the FIFO together while buffer 2m + 2 is written. Each
// buffer's write time is taken from those arrivals (halfway between two for
// an odd buffer), and a sample in it counts as sounding its offset into the
// buffer later, as if the buffer played for one period after it was written.
// Only the place of a sample inside its buffer is turned into time, so the
// driver's clock, which may run a little fast or slow, moves a figure by a
// fraction of one buffer's period at most.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "stats.h"

namespace bench {

constexpr int kAudioRate = 48000;
constexpr int kAudioBufferSamples = 1024;
constexpr int kAudioChunkBytes = 4096;  // the stdio buffer of the disk driver's stream
constexpr int kAudible = 1000;          // about -30 dB below full scale

// A FIFO in a fresh folder, removed with it.
class Fifo {
public:
    Fifo();
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string dir_, path_;
};

// Everything read from the FIFO, with the arrival time of each chunk of it,
// one segment per opening of the FIFO by a writer.
class Recorder {
public:
    explicit Recorder(std::string path);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The samples of the latest segment with the arrival of the chunk
    // holding each byte.
    struct View {
        std::vector<std::int16_t> samples;
        std::vector<Clock::time_point> arrivals;  // of chunk m (bytes 4096 m ..)
        int segment = 0;
    };
    View snapshot();
    // Whether a read was not whole chunks: then the timing above does not hold.
    bool odd() const { return odd_; }

private:
    void run();

    std::string path_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> odd_{false};
    std::mutex mutex_;
    std::vector<char> bytes_;
    std::vector<Clock::time_point> arrivals_;
    int segment_ = 0;
};

// Write time of buffer j, once known.
std::optional<Clock::time_point> bufferWritten(const Recorder::View& v, std::size_t j);

struct Onset {
    Clock::time_point sounds;  // the sound's first sample
    Clock::time_point shown;   // the arrival of the bytes that hold it
};

// The first sample of a sound started at or after `after`, if it has come:
// leadSamples (output samples) before the first audible one.
std::optional<Onset> onsetAfter(const Recorder::View& v, Clock::time_point after, std::size_t leadSamples);

// Whether the last ms of output are silent.
bool silentFor(const Recorder::View& v, int ms);

// Output samples before the first audible one of samples at 1 / ratio of the
// output rate.
std::size_t leadingSilence(const std::vector<std::int16_t>& samples, std::size_t ratio);

}  // namespace bench
