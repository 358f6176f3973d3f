// What the tests of the SDL sound service against SDL's disk driver share:
// the driver writes the mixed output (48 kHz mono, 16-bit) to a file, and
// reads a recording's input from another. A test sets the SDL environment
// before it makes its SdlSound.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/clip.h"
#include "testclips.h"
#include "ui/sound/clipdecoder.h"
#include "ui/sound/sdlsound.h"

namespace soundtest {

using Samples = std::vector<std::int16_t>;
using ui::ByteSet;

constexpr std::size_t kDeviceRate = ui::SdlSound::kDeviceRate;
constexpr std::size_t kDeviceBuffer = 1024;

// Sets or, for nullptr, removes an SDL variable.
inline void setEnv(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// The first `count` samples of the output, or as many as there are: the
// device goes on writing while the test reads, so a read to the end of the
// file might never finish.
inline Samples readOutput(const std::string& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    ByteSet bytes(count * 2);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    Samples s(std::size_t(in.gcount()) / 2);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::int16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return s;
}

inline std::size_t outputSamples(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : std::size_t(size / 2);
}

// What the device had written when the read began.
inline Samples readWritten(const std::string& path) { return readOutput(path, outputSamples(path)); }

// Polls for up to five seconds; true as soon as ready() holds.
template <typename F>
inline bool eventually(F ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline bool silent(const Samples& s, std::size_t from, std::size_t to) {
    return std::all_of(s.begin() + std::ptrdiff_t(from), s.begin() + std::ptrdiff_t(to), [](auto v) { return v == 0; });
}

inline ByteSet goodClip() { return soundtest::readTestClip("good_morning_16k.wav"); }

// A Clip of the good Clip's frames over and over: about half a minute.
inline ByteSet longClip() {
    const ByteSet frames = soundtest::framesOf(goodClip());
    ByteSet all;
    for (int i = 0; i < 25; ++i) all.insert(all.end(), frames.begin(), frames.end());
    return ui::makeClip(all, 16000, 2000, 72);
}

// How fast the disk driver writes: a real device's pace, or one buffer per
// millisecond (about 21 times as fast). Never unpaced: a driver that writes
// as fast as the mixer runs fills the disk faster than a slow (sanitized)
// test can read.
constexpr const char* kRealTime = nullptr;
constexpr const char* kFast = "1";

// The disk driver writing to a fresh file at the given pace.
class DiskOutput : public testing::Test {
protected:
    void useDisk(const char* delay) {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = testing::TempDir() + "sound_out_" + name + "_" + std::to_string(::getpid()) + ".raw";
        std::remove(path_.c_str());
        setEnv("SDL_AUDIODRIVER", "disk");
        setEnv("SDL_DISKAUDIOFILE", path_.c_str());
        setEnv("SDL_DISKAUDIODELAY", delay);
        // No capture input unless a test gives one.
        setEnv("SDL_DISKAUDIOFILEIN", nullptr);
    }
    void TearDown() override { std::remove(path_.c_str()); }

    std::string path_;
};

// What the mixer makes of samples at 1 / ratio of the device rate (an
// integer ratio): each sample, then the places between it and the next on
// the straight line between them (rounded toward zero), the last one
// leading down to zero.
inline Samples upsample(std::span<const std::int16_t> s, std::size_t ratio) {
    Samples out;
    out.reserve(s.size() * ratio);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const int next = i + 1 < s.size() ? s[i + 1] : 0;
        for (std::size_t j = 0; j < ratio; ++j) out.push_back(std::int16_t(s[i] + (next - s[i]) * int(j) / int(ratio)));
    }
    return out;
}

inline void writeSamples(const std::string& path, std::span<const std::int16_t> s) {
    std::ofstream out(path, std::ios::binary);
    for (std::int16_t v : s) {
        const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
        out.write(b, 2);
    }
}

// Whether out holds want exactly from place at on, with silence before and
// after; says where it first differs.
inline testing::AssertionResult soundsAlone(const Samples& out, std::size_t at, const Samples& want) {
    if (at + want.size() > out.size())
        return testing::AssertionFailure() << "the output ends " << at + want.size() - out.size() << " samples early";
    for (std::size_t i = 0; i < at; ++i)
        if (out[i] != 0) return testing::AssertionFailure() << "sound at " << i << ", before the start at " << at;
    for (std::size_t i = 0; i < want.size(); ++i)
        if (out[at + i] != want[i])
            return testing::AssertionFailure() << "sample " << i << " of " << want.size() << " is " << out[at + i]
                                               << ", not " << want[i];
    for (std::size_t i = at + want.size(); i < out.size(); ++i)
        if (out[i] != 0) return testing::AssertionFailure() << "sound at " << i << ", after the end";
    return testing::AssertionSuccess();
}

// Where want lies in out, exactly, at or after from; found by its first
// sound, so want must not be all silence.
inline std::optional<std::size_t> findExact(const Samples& out, const Samples& want, std::size_t from = 0) {
    const auto first = std::find_if(want.begin(), want.end(), [](auto v) { return v != 0; });
    if (first == want.end()) return std::nullopt;
    const std::size_t lead = std::size_t(first - want.begin());
    for (std::size_t p = from; p + want.size() <= out.size(); ++p) {
        if (out[p + lead] != *first) continue;
        if (std::equal(want.begin(), want.end(), out.begin() + std::ptrdiff_t(p))) return p;
    }
    return std::nullopt;
}

// How far the device's file runs ahead of the mixer's count: while the
// device starts, paused, SDL gives it whole buffers of silence of its own,
// which the mixer never sees. Found from the good Clip played at its own
// speed, which starts where the mixer stood; that many samples are to be
// added to a mixer position to find it in the file. Played on a fresh
// device, before anything else.
struct FileLead {
    std::size_t lead = 0;   // to be added to a mixer position
    std::size_t after = 0;  // the file up to here holds the Clip and silence
};

inline std::optional<FileLead> fileLead(ui::SdlSound& sound, const std::string& path) {
    const ByteSet clip = goodClip();
    const Samples want = upsample(ui::decodeClip(clip), kDeviceRate / 16000);
    sound.play(clip);
    const std::size_t at = sound.lastStartPosition();
    if (!eventually([&] { return sound.activeVoices() == 0; })) return std::nullopt;
    const std::size_t end = sound.outputPosition() + 16 * kDeviceBuffer;
    if (!eventually([&] { return outputSamples(path) >= end; })) return std::nullopt;
    const auto found = findExact(readOutput(path, end), want);
    if (!found || *found < at || (*found - at) % kDeviceBuffer != 0) return std::nullopt;
    return FileLead{*found - at, end};
}

}  // namespace soundtest
