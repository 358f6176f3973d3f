// The Clip parser with the decoder. Each input is tried twice: as a whole
// Clip, and as the frames after a Clip's header wrapped in a container whose
// sizes agree. Most mutations break the strict container (its sizes must
// match the length exactly), so without the second try they would never reach
// the decoder. Invariants: a refused container is never decoded; decoding all
// at once and frame by frame give the same samples, never more than counted;
// makeClip's containers parse back to what they were made from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "check.h"
#include "core/clip.h"
#include "ui/sound/clipdecoder.h"

namespace {

using Samples = std::vector<std::int16_t>;

constexpr std::size_t kHeaderBytes = 58;  // RIFF, fmt chunk and data chunk header
constexpr std::size_t kRateOffset = 24;

// What a voice of the sound service does: frame after frame into the room the
// stream counted, until the end or a failure.
Samples framesOf(ui::ClipStream& stream, bool& failed) {
    Samples out(stream.totalSamples());
    std::size_t used = 0;
    for (;;) {
        std::size_t written = 0;
        const auto step = stream.next(out.data() + used, out.size() - used, written);
        if (step == ui::ClipStream::Step::Frame) {
            FUZZ_CHECK(written > 0 && written <= ui::ClipStream::kMaxFrameSamples);
            FUZZ_CHECK(written <= out.size() - used);
            used += written;
            continue;
        }
        FUZZ_CHECK(written == 0);
        failed = step == ui::ClipStream::Step::Failed;
        out.resize(used);
        return out;
    }
}

void checkClip(ui::ByteView clip) {
    const auto info = ui::parseClip(clip);
    ui::ClipStream stream(clip);
    const Samples whole = ui::decodeClip(clip);
    if (!info) {
        FUZZ_CHECK(!stream.ok());
        FUZZ_CHECK(whole.empty());
        return;
    }
    FUZZ_CHECK(info->data.data() >= clip.data() && info->data.data() + info->data.size() <= clip.data() + clip.size());
    FUZZ_CHECK(info->formatTag == 85);

    // The same container made again from what was parsed parses to the same.
    if (info->sampleRate >= 0 && info->avgBytesPerSecond >= 0) {
        const ui::ByteSet again = ui::makeClip(info->data, info->sampleRate, info->avgBytesPerSecond, info->blockSize);
        const auto back = ui::parseClip(again);
        FUZZ_CHECK(back);
        FUZZ_CHECK(back->sampleRate == info->sampleRate && back->blockSize == info->blockSize);
        FUZZ_CHECK(back->data.size() == info->data.size() &&
                   std::equal(back->data.begin(), back->data.end(), info->data.begin()));
    }

    if (!stream.ok()) {
        FUZZ_CHECK(whole.empty());
        FUZZ_CHECK(stream.totalSamples() == 0);
        return;
    }
    FUZZ_CHECK(stream.sampleRate() == info->sampleRate);
    FUZZ_CHECK(stream.totalSamples() > 0);
    bool failed = false;
    const Samples joined = framesOf(stream, failed);
    if (failed) {
        FUZZ_CHECK(whole.empty());
    } else {
        FUZZ_CHECK(joined == whole);
        FUZZ_CHECK(whole.size() <= stream.totalSamples());
    }
}

std::uint32_t u32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ui::ByteView input(data, size);
    checkClip(input);
    if (size > kHeaderBytes) {
        const std::uint32_t rate = u32(data + kRateOffset);
        const ui::ByteSet wrapped = ui::makeClip(input.subspan(kHeaderBytes), int(rate & 0x7FFFFFFF), 2000, 72);
        FUZZ_CHECK(ui::parseClip(wrapped));
        checkClip(wrapped);
    }
    return 0;
}
