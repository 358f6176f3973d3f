// Wraps a stream of constant-size MPEG layer-3 frames into a Clip; used by
// testdata/make_testdata.sh to build the committed test Clips.
//   clipwrap IN.mp3 SAMPLE_RATE AVG_BYTES_PER_SECOND BLOCK_SIZE OUT.wav
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/clip.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s IN.mp3 SAMPLE_RATE AVG_BYTES_PER_SECOND BLOCK_SIZE OUT.wav\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const ui::ByteSet frames((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int block = std::atoi(argv[4]);
    if (frames.empty() || block <= 0 || frames.size() % std::size_t(block) != 0) {
        std::fprintf(stderr, "%s: not whole frames of %d bytes\n", argv[1], block);
        return 1;
    }
    for (std::size_t at = 0; at < frames.size(); at += std::size_t(block)) {
        if (frames[at] != 0xFF || (frames[at + 1] & 0xE0) != 0xE0) {
            std::fprintf(stderr, "%s: no frame sync at %zu\n", argv[1], at);
            return 1;
        }
    }
    const ui::ByteSet clip = ui::makeClip(frames, std::atoi(argv[2]), std::atoi(argv[3]), block);
    std::ofstream out(argv[5], std::ios::binary);
    out.write(reinterpret_cast<const char*>(clip.data()), std::streamsize(clip.size()));
    return out ? 0 : 1;
}
