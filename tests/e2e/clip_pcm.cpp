// Writes, for each Clip file given, the 48 kHz samples the sound output sends
// for it when it plays alone: its frames decoded by the program's decoder and
// stepped to the device rate as the mixer steps a voice (linear between two
// samples, the position kept whole plus a remainder, so 16 and 24 kHz land on
// the decoded samples). The end-to-end runs look for these samples in what
// SDL's disk driver was given, which tells where each recording began.
//
// Usage: clip_pcm OUT_DIR CLIP.wav...   (writes OUT_DIR/NAME.raw, signed 16-bit
// little-endian mono; exit status 1 when a Clip does not decode)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ui/sound/clipdecoder.h"

namespace {

constexpr std::int64_t kDeviceRate = 48000;

std::vector<std::int16_t> atDeviceRate(const std::vector<std::int16_t>& samples, std::int64_t rate) {
    std::vector<std::int16_t> out;
    std::size_t index = 0;
    std::int64_t phase = 0;
    while (index < samples.size()) {
        const std::int32_t a = samples[index];
        const std::int32_t b = index + 1 < samples.size() ? samples[index + 1] : 0;
        out.push_back(static_cast<std::int16_t>(a + std::int32_t(std::int64_t(b - a) * phase / kDeviceRate)));
        phase += rate;
        while (phase >= kDeviceRate) {
            phase -= kDeviceRate;
            ++index;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: clip_pcm OUT_DIR CLIP.wav...\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const ui::ByteView clip(bytes.data(), bytes.size());
        const ui::ClipStream stream(clip);
        const std::vector<std::int16_t> samples = ui::decodeClip(clip);
        if (!stream.ok() || samples.empty()) {
            std::fprintf(stderr, "clip_pcm: %s does not decode\n", argv[i]);
            status = 1;
            continue;
        }
        const std::vector<std::int16_t> out = atDeviceRate(samples, stream.sampleRate());
        std::ofstream file(outDir / (std::filesystem::path(argv[i]).stem().string() + ".raw"), std::ios::binary);
        for (std::int16_t s : out) {
            const unsigned char le[2] = {static_cast<unsigned char>(s & 0xff), static_cast<unsigned char>((s >> 8) & 0xff)};
            file.write(reinterpret_cast<const char*>(le), 2);
        }
    }
    return status;
}
