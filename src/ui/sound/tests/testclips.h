// The committed test Clips and small byte helpers shared by the sound tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "core/clip.h"
#include "core/value.h"

namespace soundtest {

struct TestClip {
    const char* file;
    int sampleRate;
    int avgBytesPerSecond;
    int blockSize;
};

// Test names show the row, not the bytes of the parameter.
inline void PrintTo(const TestClip& c, std::ostream* os) { *os << c.file; }

// One Clip of each kind the content holds.
inline constexpr TestClip kTestClips[] = {
    {"good_morning_16k.wav", 16000, 2000, 72},
    {"well_done_24k.wav", 24000, 3000, 72},
    {"open_the_door_16k_108.wav", 16000, 3000, 108},
};

inline ui::ByteSet readTestClip(const std::string& file) {
    std::ifstream in(std::string(SOUND_TESTDATA_DIR) + "/" + file, std::ios::binary);
    return ui::ByteSet((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void put16(ui::ByteSet& b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

inline void put32(ui::ByteSet& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// The MPEG frames of a well-formed Clip; empty for anything else.
inline ui::ByteSet framesOf(const ui::ByteSet& clip) {
    const auto info = ui::parseClip(clip);
    return info ? ui::toByteSet(info->data) : ui::ByteSet();
}

// Frames at 16 kHz followed by frames at 24 kHz, under a 16 kHz header: the
// headers of its first frames match, the later ones do not.
inline ui::ByteSet rateChangingClip() {
    ui::ByteSet frames = framesOf(readTestClip("good_morning_16k.wav"));
    const ui::ByteSet later = framesOf(readTestClip("well_done_24k.wav"));
    frames.insert(frames.end(), later.begin(), later.end());
    return ui::makeClip(frames, 16000, 2000, 72);
}

}  // namespace soundtest
