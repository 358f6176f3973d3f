// Readers of the pack's binary formats, for checking a pack before it is
// used: the Clip container frame by frame, a JPEG's segments and scans up to
// its end marker (so a cut-off file is found, which a decoder would fill with
// grey), a GIF's blocks up to its trailer, and GBK well-formedness. Each
// reader gives what the checks compare or, in *fault, what is wrong (GBK).
// Internal to the content library.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/value.h"

namespace content::detail {

struct ClipFormat {
    int sampleRate = 0, avgBytesPerSecond = 0, blockSize = 0, frames = 0;
};
std::optional<ClipFormat> readClipFormat(ui::ByteView clip, ui::Text* fault);

struct JpegFormat {
    int width = 0, height = 0;
};
std::optional<JpegFormat> readJpegFormat(ui::ByteView jpeg, ui::Text* fault);

struct GifFormat {
    int width = 0, height = 0, frames = 0;
    std::vector<int> delays;  // hundredths of a second, one per graphic control block
    bool loops = false;
};
std::optional<GifFormat> readGifFormat(ui::ByteView gif, ui::Text* fault);

// Every lead byte 0x81..0xFE is followed by a trail byte 0x40..0xFE other
// than 0x7F. Otherwise false, with the byte offset of the broken character.
bool wellFormedGbk(std::string_view text, std::size_t* brokenAt = nullptr);

}  // namespace content::detail
