// Independent readers of the pack's formats for the tests: the Clip container
// walked frame by frame, JPEG and GIF headers, GBK well-formedness.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/value.h"

namespace packcheck {

struct ClipFormat {
    int sampleRate = 0, avgBytesPerSecond = 0, blockSize = 0, frames = 0;
    friend bool operator==(const ClipFormat&, const ClipFormat&) = default;
};
// The format of a well-formed Clip; the reason in *why otherwise.
std::optional<ClipFormat> readClip(ui::ByteView clip, std::string* why);

struct Size {
    int width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
std::optional<Size> jpegSize(ui::ByteView jpeg);

struct GifInfo {
    int width = 0, height = 0, frames = 0;
    std::vector<int> delays;  // hundredths of a second, one per graphic control block
    bool loops = false;
};
std::optional<GifInfo> readGif(ui::ByteView gif);

// Every lead byte 0x81..0xFE is followed by a trail byte 0x40..0xFE other than 0x7F.
bool wellFormedGbk(const std::string& text);

}  // namespace packcheck
