/*
 * Measures recordings, pictures and GBK text straight from their bytes, or reports that they are
 * malformed. The readers keep no state and do not call one another. The little-endian helpers
 * check no bounds, so a caller has to compare lengths first. readClip is the strictest: it takes
 * the format from the header and holds every frame against it, while the picture readers walk from
 * block to block and skip the image data.
 */
#include "packcheck.h"

#include <cstdint>
#include <cstring>

namespace packcheck {

namespace {

// The top byte is widened before the shift, since shifting it 24 places as an int could reach the
// sign bit.
std::uint32_t le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
int le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

std::optional<ClipFormat> fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

}  // namespace

std::optional<ClipFormat> readClip(ui::ByteView b, std::string* why) {
    const std::uint8_t* p = b.data();
    // 58 bytes are the RIFF header (12), the fmt chunk (8 + 30) and the data header (8). Testing
    // the length first keeps the fixed offsets below inside the file.
    if (b.size() < 58 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return fail(why, "not RIFF/WAVE");
    if (le32(p + 4) + 8 != b.size()) return fail(why, "RIFF size + 8 differs from the length");
    if (std::memcmp(p + 12, "fmt ", 4) != 0 || le32(p + 16) != 30) return fail(why, "fmt chunk is not 30 bytes");
    const std::uint8_t* f = p + 20;
    ClipFormat c;
    c.sampleRate = static_cast<int>(le32(f + 4));
    c.avgBytesPerSecond = static_cast<int>(le32(f + 8));
    c.blockSize = le16(f + 24);
    if (le16(f) != 85 || le16(f + 2) != 1 || le16(f + 12) != 1 || le16(f + 14) != 0 || le16(f + 16) != 12 ||
        le16(f + 18) != 1 || le32(f + 20) != 2 || le16(f + 26) != 1 || le16(f + 28) != 1393)
        return fail(why, "fmt fields");
    // Stricter than ui::parseClip, which accepts a pad byte after data of odd size; here the data
    // must reach the exact end.
    if (std::memcmp(p + 50, "data", 4) != 0 || le32(p + 54) != b.size() - 58)
        return fail(why, "data chunk is not the rest of the file");
    static const int kbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int rates[] = {22050, 24000, 16000, 0};
    std::size_t at = 58;
    while (at + 4 <= b.size()) {
        std::uint32_t h = std::uint32_t(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
        if ((h >> 21) != 0x7FF) return fail(why, "frame without sync");
        int version = (h >> 19) & 3, layer = (h >> 17) & 3, rate = rates[(h >> 10) & 3];
        int bitrate = kbps[(h >> 12) & 15], padding = (h >> 9) & 1, mode = (h >> 6) & 3;
        if (version != 2 || layer != 1) return fail(why, "frame is not MPEG-2 layer III");
        if (rate != c.sampleRate || bitrate * 125 != c.avgBytesPerSecond) return fail(why, "frame format differs");
        if (padding || mode != 3) return fail(why, "padded or not mono");
        // A frame holds 576 samples, or 72 bytes per bit of each sample: 72 * 24 * 1000 / 16000 =
        // 108.
        int size = 72 * bitrate * 1000 / rate;
        if (size != c.blockSize) return fail(why, "frame size differs from the block size");
        at += static_cast<std::size_t>(size);
        ++c.frames;
    }
    // A last frame cut short leaves at beyond the end, and one to three stray bytes leave it
    // before the end.
    if (at != b.size() || c.frames == 0) return fail(why, "data is not whole frames");
    return c;
}

std::optional<Size> jpegSize(ui::ByteView b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t p = 2;
    while (p + 9 < b.size()) {
        if (b[p] != 0xFF) return std::nullopt;
        int m = b[p + 1];
        if ((m >= 0xC0 && m <= 0xCF) && m != 0xC4 && m != 0xC8 && m != 0xCC)
            return Size{b[p + 7] << 8 | b[p + 8], b[p + 5] << 8 | b[p + 6]};
        // The length counts its own two bytes but not the marker's, so a length of 16 moves on by
        // 18.
        p += 2 + static_cast<std::size_t>(b[p + 2] << 8 | b[p + 3]);
    }
    return std::nullopt;
}

std::optional<GifInfo> readGif(ui::ByteView b) {
    if (b.size() < 13 || (std::memcmp(b.data(), "GIF89a", 6) != 0 && std::memcmp(b.data(), "GIF87a", 6) != 0))
        return std::nullopt;
    GifInfo g;
    g.width = le16(b.data() + 6);
    g.height = le16(b.data() + 8);
    // The low three bits n give a colour table of 2^(n+1) entries of 3 bytes, so 7 means 768
    // bytes.
    std::size_t p = 13 + ((b[10] & 0x80) ? 3u * (2u << (b[10] & 7)) : 0u);
    auto skipBlocks = [&](std::size_t q) {
        while (q < b.size() && b[q] != 0) q += b[q] + 1u;
        return q + 1;
    };
    while (p < b.size()) {
        if (b[p] == 0x3B) return g;
        if (b[p] == 0x21 && p + 2 < b.size()) {
            if (b[p + 1] == 0xF9 && p + 6 < b.size()) g.delays.push_back(le16(b.data() + p + 4));
            if (b[p + 1] == 0xFF && p + 14 < b.size() && std::memcmp(b.data() + p + 3, "NETSCAPE2.0", 11) == 0)
                g.loops = true;
            p = skipBlocks(p + 2);
        } else if (b[p] == 0x2C && p + 10 < b.size()) {
            ++g.frames;
            int flags = b[p + 9];
            p += 10 + ((flags & 0x80) ? 3u * (2u << (flags & 7)) : 0u);
            p = skipBlocks(p + 1);  // LZW minimum code size, then the data blocks
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;  // no trailer
}

bool wellFormedGbk(const std::string& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x80) continue;
        if (c == 0x80 || c == 0xFF || i + 1 >= t.size()) return false;
        // Moving i here uses up the trail byte, which could otherwise be taken for the next lead
        // byte.
        auto d = static_cast<unsigned char>(t[++i]);
        if (d < 0x40 || d == 0x7F || d == 0xFF) return false;
    }
    return true;
}

}  // namespace packcheck
