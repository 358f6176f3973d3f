/*
 * Walks a recording, a JPEG or a GIF structure by structure without decoding sound or pixels, and
 * tests GBK text for whole characters. The three format readers work alike: they check the fixed
 * start, then move a position through the data by the lengths found or worked out there, testing
 * what is left before they read. The first mismatch ends the walk with one message through
 * failWith. Sizes and counts gathered on the way are returned for the caller to judge, and calls
 * share no changing state.
 */
#include "content/packformats.h"

#include <cstdint>
#include <cstring>

#include "core/text.h"

namespace content::detail {

namespace {

using ui::Text;

std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
int le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
int be16(const std::uint8_t* p) { return p[0] << 8 | p[1]; }

template <typename T>
std::optional<T> failWith(Text* fault, Text why) {
    if (fault) *fault = std::move(why);
    return std::nullopt;
}

Text frameText(int frame) { return ui::concat({"第 ", ui::intToText(frame), " 帧"}); }

}  // namespace

std::optional<ClipFormat> readClipFormat(ui::ByteView b, Text* fault) {
    const std::uint8_t* p = b.data();
    // The fixed part takes 58 bytes: 12 for RIFF and WAVE, 8 + 30 for the fmt chunk and 8 for the
    // header of the data chunk. Testing the size first lets the checks below read at fixed
    // offsets.
    if (b.size() < 58 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return failWith<ClipFormat>(fault, "不是 RIFF/WAVE 录音");
    if (std::uint64_t(le32(p + 4)) + 8 != b.size())
        return failWith<ClipFormat>(fault, "RIFF 头里的长度和文件长度不符");
    if (std::memcmp(p + 12, "fmt ", 4) != 0 || le32(p + 16) != 30)
        return failWith<ClipFormat>(fault, "没有 30 字节的 fmt 块");
    const std::uint8_t* f = p + 20;
    // Format tag 85 (MPEG layer 3), 1 channel, block align 1, 0 bits, extra
    // size 12, MPEG id 1, flags 2 (no padding), 1 frame per block, delay 1393.
    if (le16(f) != 85 || le16(f + 2) != 1 || le16(f + 12) != 1 || le16(f + 14) != 0 || le16(f + 16) != 12 ||
        le16(f + 18) != 1 || le32(f + 20) != 2 || le16(f + 26) != 1 || le16(f + 28) != 1393)
        return failWith<ClipFormat>(fault, "fmt 块不是单声道、无填充的 MPEG 第三层格式");
    if (std::memcmp(p + 50, "data", 4) != 0 || std::uint64_t(le32(p + 54)) != b.size() - 58)
        return failWith<ClipFormat>(fault, "data 块不是文件余下的全部");
    ClipFormat c;
    c.sampleRate = static_cast<int>(le32(f + 4) & 0x7FFFFFFF);
    c.avgBytesPerSecond = static_cast<int>(le32(f + 8) & 0x7FFFFFFF);
    c.blockSize = le16(f + 24);

    // The bit rates and sample rates of MPEG-2 layer III, indexed by bits of the frame header. A 0
    // stands for an index without a usable rate, which the check below refuses before anything is
    // divided by rate.
    static const int kbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int rates[] = {22050, 24000, 16000, 0};
    std::size_t at = 58;
    while (at < b.size()) {
        const int frame = c.frames + 1;
        if (at + 4 > b.size()) return failWith<ClipFormat>(fault, frameText(frame) + "不完整");
        const std::uint32_t h = std::uint32_t(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
        if ((h >> 21) != 0x7FF) return failWith<ClipFormat>(fault, frameText(frame) + "没有帧同步");
        const int version = (h >> 19) & 3, layer = (h >> 17) & 3, rate = rates[(h >> 10) & 3];
        const int bitrate = kbps[(h >> 12) & 15], padding = (h >> 9) & 1, mode = (h >> 6) & 3;
        if (version != 2 || layer != 1 || rate == 0 || bitrate == 0)
            return failWith<ClipFormat>(fault, frameText(frame) + "不是 MPEG-2 第三层");
        if (rate != c.sampleRate || bitrate * 125 != c.avgBytesPerSecond)
            return failWith<ClipFormat>(fault, frameText(frame) + "的采样率或码率和 fmt 块不符");
        if (padding || mode != 3) return failWith<ClipFormat>(fault, frameText(frame) + "有填充字节或不是单声道");
        // A frame holds 576 samples, and 576 / 8 gives the 72. At 64 kbit/s and 22050 Hz this is
        // 4608000 / 22050 = 208 bytes, rounded down because there is no padding. The lowest result
        // the tables allow is 24, so the loop always moves forward.
        const int size = 72 * bitrate * 1000 / rate;
        if (size != c.blockSize) return failWith<ClipFormat>(fault, frameText(frame) + "的长度和 fmt 块的块长不符");
        if (at + static_cast<std::size_t>(size) > b.size())
            return failWith<ClipFormat>(fault, frameText(frame) + "不完整");
        at += static_cast<std::size_t>(size);
        ++c.frames;
    }
    if (c.frames == 0) return failWith<ClipFormat>(fault, "录音里没有一帧声音");
    return c;
}

std::optional<JpegFormat> readJpegFormat(ui::ByteView b, Text* fault) {
    const std::uint8_t* p = b.data();
    const std::size_t n = b.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return failWith<JpegFormat>(fault, "不是 JPEG 图片");
    JpegFormat size;
    bool frame = false, scan = false;
    std::size_t at = 2;
    while (true) {
        if (at >= n) break;
        if (p[at] != 0xFF) return failWith<JpegFormat>(fault, "JPEG 数据损坏（段落之间有多余的字节）");
        while (at < n && p[at] == 0xFF) ++at;  // fill bytes before a marker
        if (at >= n) break;
        const int marker = p[at++];
        if (marker == 0xD9) {
            if (!frame || !scan) return failWith<JpegFormat>(fault, "JPEG 没有图像数据");
            return size;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (at + 2 > n) break;
        // The length counts its own two bytes but not the marker, so at + length is where the next
        // segment starts and a value under 2 is refused. Each break out of the outer loop ends in
        // the cut-off message after it.
        const std::size_t length = static_cast<std::size_t>(be16(p + at));
        if (length < 2 || at + length > n) break;
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (length < 8) return failWith<JpegFormat>(fault, "JPEG 的图像头损坏");
            size.height = be16(p + at + 3);
            size.width = be16(p + at + 5);
            frame = true;
        }
        at += length;
        if (marker == 0xDA) {
            if (!frame) return failWith<JpegFormat>(fault, "JPEG 的图像数据前没有图像头");
            // A file may hold several scans, as progressive ones do, so the walk returns to
            // reading markers after each scan and succeeds only at the end marker.
            scan = true;
            // The entropy-coded data runs to the next marker other than a
            // stuffed zero or a restart marker.
            while (at + 1 < n && !(p[at] == 0xFF && p[at + 1] != 0x00 && !(p[at + 1] >= 0xD0 && p[at + 1] <= 0xD7)))
                ++at;
            if (at + 1 >= n) break;
        }
    }
    return failWith<JpegFormat>(fault, "JPEG 不完整：文件在结束标记之前就断了");
}

std::optional<GifFormat> readGifFormat(ui::ByteView b, Text* fault) {
    const std::uint8_t* p = b.data();
    const std::size_t n = b.size();
    if (n < 13 || (std::memcmp(p, "GIF89a", 6) != 0 && std::memcmp(p, "GIF87a", 6) != 0))
        return failWith<GifFormat>(fault, "不是 GIF 图片");
    GifFormat g;
    g.width = le16(p + 6);
    g.height = le16(p + 8);
    // Signature and screen descriptor take 13 bytes, and a colour table follows when bit 7 of the
    // flags is set. The low three bits give its size: 1 means 2 << 1 = 4 colours, so 12 bytes.
    std::size_t at = 13 + ((p[10] & 0x80) ? 3u * (2u << (p[10] & 7)) : 0u);
    // Data sub-blocks: a length byte, that many bytes, until a zero length.
    auto skipBlocks = [&](std::size_t q) -> std::optional<std::size_t> {
        while (q < n && p[q] != 0) q += p[q] + 1u;
        // A length byte can promise more than is left and carry q past n; that and a missing zero
        // length both count as a cut-off file.
        if (q >= n) return std::nullopt;
        return q + 1;
    };
    while (at < n) {
        std::optional<std::size_t> next;
        if (p[at] == 0x3B) return g;
        if (p[at] == 0x21 && at + 2 < n) {
            if (p[at + 1] == 0xF9 && at + 6 < n) g.delays.push_back(le16(p + at + 4));
            if (p[at + 1] == 0xFF && at + 14 < n && std::memcmp(p + at + 3, "NETSCAPE2.0", 11) == 0) g.loops = true;
            next = skipBlocks(at + 2);
        } else if (p[at] == 0x2C && at + 10 < n) {
            ++g.frames;
            const int flags = p[at + 9];
            next = skipBlocks(at + 10 + ((flags & 0x80) ? 3u * (2u << (flags & 7)) : 0u) + 1u);
        } else if (p[at] != 0x21 && p[at] != 0x2C) {
            return failWith<GifFormat>(fault, "GIF 数据损坏");
        }
        // Also empty when a block starts too near the end to hold its header, so such a file is
        // reported as cut off and not as damaged.
        if (!next) break;
        at = *next;
    }
    return failWith<GifFormat>(fault, "GIF 不完整：文件在结尾标记之前就断了");
}

bool wellFormedGbk(std::string_view t, std::size_t* brokenAt) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x80) continue;
        bool ok = c != 0x80 && c != 0xFF && i + 1 < t.size();
        if (ok) {
            const auto d = static_cast<unsigned char>(t[i + 1]);
            ok = d >= 0x40 && d != 0x7F && d != 0xFF;
        }
        if (!ok) {
            if (brokenAt) *brokenAt = i;
            return false;
        }
        // Steps over the trail byte, which can look like ASCII (0x5C is a backslash) or like a
        // lead byte and would be misread alone. For the bytes 0x41 0x81 0x20 the pair at 1 fails,
        // so *brokenAt is 1.
        ++i;
    }
    return true;
}

}  // namespace content::detail
