// Reading and writing the Clip container. Every offset is checked against the
// length before it is read, so any byte string can be handed to parseClip.
#include "core/clip.h"

#include <cstring>
#include <limits>

namespace ui {

namespace {

// RIFF header (12) + fmt chunk header (8) + fmt body (30) + data chunk header (8).
constexpr std::size_t kFmtOffset = 20;
constexpr std::uint32_t kFmtSize = 30;
constexpr std::size_t kDataHeaderOffset = kFmtOffset + kFmtSize;
constexpr std::size_t kDataOffset = kDataHeaderOffset + 8;

constexpr int kMpegExtraSize = 12;

std::uint32_t u16(ByteView b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t u32(ByteView b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
bool idIs(ByteView b, std::size_t at, const char (&id)[5]) { return std::memcmp(b.data() + at, id, 4) == 0; }

void put16(ByteSet& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put32(ByteSet& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putId(ByteSet& out, const char (&id)[5]) { out.insert(out.end(), id, id + 4); }

}  // namespace

std::optional<ClipInfo> parseClip(ByteView clip) {
    const std::size_t n = clip.size();
    if (n < kDataOffset) return std::nullopt;
    if (!idIs(clip, 0, "RIFF") || !idIs(clip, 8, "WAVE")) return std::nullopt;
    if (std::uint64_t(u32(clip, 4)) + 8 != n) return std::nullopt;
    if (!idIs(clip, 12, "fmt ") || u32(clip, 16) != kFmtSize) return std::nullopt;
    if (!idIs(clip, kDataHeaderOffset, "data")) return std::nullopt;

    // The data chunk must end the file, followed only by the RIFF pad byte
    // that keeps an odd-sized chunk word-aligned.
    const std::uint64_t dataSize = u32(clip, kDataHeaderOffset + 4);
    if (kDataOffset + dataSize + (dataSize & 1) != n) return std::nullopt;

    ClipInfo info;
    info.formatTag = int(u16(clip, kFmtOffset));
    info.channels = int(u16(clip, kFmtOffset + 2));
    // A rate that does not fit an int is no rate a decoder plays; keep it out of range.
    const std::uint32_t rate = u32(clip, kFmtOffset + 4);
    const std::uint32_t avg = u32(clip, kFmtOffset + 8);
    constexpr auto kIntMax = std::uint32_t(std::numeric_limits<int>::max());
    info.sampleRate = rate > kIntMax ? -1 : int(rate);
    info.avgBytesPerSecond = avg > kIntMax ? -1 : int(avg);
    const int extraSize = int(u16(clip, kFmtOffset + 16));
    info.blockSize = int(u16(clip, kFmtOffset + 24));
    info.codecDelay = int(u16(clip, kFmtOffset + 28));
    // A 30-byte fmt chunk is a wave format with a 12-byte extension, which only
    // the MPEG layer-3 format defines.
    if (info.formatTag != kMpegLayer3Tag || extraSize != kMpegExtraSize) return std::nullopt;
    info.data = clip.subspan(kDataOffset, std::size_t(dataSize));
    return info;
}

ByteSet makeClip(ByteView mpegFrames, int sampleRate, int avgBytesPerSecond, int blockSize) {
    const std::size_t dataSize = mpegFrames.size();
    const std::size_t pad = dataSize & 1;
    const std::size_t total = kDataOffset + dataSize + pad;
    if (total - 8 > std::numeric_limits<std::uint32_t>::max()) return {};

    ByteSet out;
    out.reserve(total);
    putId(out, "RIFF");
    put32(out, std::uint32_t(total - 8));
    putId(out, "WAVE");

    putId(out, "fmt ");
    put32(out, kFmtSize);
    put16(out, kMpegLayer3Tag);
    put16(out, 1);                                    // channels
    put32(out, std::uint32_t(sampleRate));
    put32(out, std::uint32_t(avgBytesPerSecond));
    put16(out, 1);                                    // block align
    put16(out, 0);                                    // bits per sample
    put16(out, kMpegExtraSize);
    put16(out, 1);                                    // MPEG id
    put32(out, 2);                                    // flags: padding off
    put16(out, std::uint32_t(blockSize));
    put16(out, 1);                                    // frames per block
    put16(out, 1393);                                 // codec delay

    putId(out, "data");
    put32(out, std::uint32_t(dataSize));
    out.insert(out.end(), mpegFrames.begin(), mpegFrames.end());
    if (pad) out.push_back(0);
    return out;
}

std::uint64_t clipHash(ByteView clip) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::uint8_t b : clip) h = (h ^ b) * 0x100000001B3ull;
    return h;
}

}  // namespace ui
