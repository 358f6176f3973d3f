// The Clip container: a RIFF/WAVE file with exactly two chunks, "fmt " (30
// bytes, MPEG layer-3 wave format) and "data" (MPEG frames). Parsing is strict
// so that a malformed Clip is recognised and simply not played.
#pragma once

#include <cstdint>
#include <optional>

#include "core/value.h"

namespace ui {

// The wave format tag of MPEG layer-3 audio, the only one a Clip may have.
constexpr int kMpegLayer3Tag = 85;

struct ClipInfo {
    int formatTag = 0;
    int channels = 0;
    int sampleRate = 0;
    int avgBytesPerSecond = 0;
    int blockSize = 0;
    int codecDelay = 0;
    ByteView data;  // the MPEG frames
};

std::optional<ClipInfo> parseClip(ByteView clip);

// Builds a Clip from MPEG-2 layer III frames of constant block size (used by
// tests and tools; content Clips are built by the content generator).
ByteSet makeClip(ByteView mpegFrames, int sampleRate, int avgBytesPerSecond, int blockSize);

// FNV-1a over the bytes: a short fingerprint of a Clip's content (the sound
// cache's key, the headless sound log).
std::uint64_t clipHash(ByteView clip);

}  // namespace ui
