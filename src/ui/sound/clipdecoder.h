// Decoding a Clip's MPEG layer-3 frames to 16-bit mono samples at the Clip's
// own sample rate, all at once or one frame at a time. It does not play or
// resample anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/value.h"

struct mpg123_handle_struct;

namespace ui {

// The samples of a well-formed Clip: every frame gives its full frame of
// samples (576 for MPEG-2 layer III); decoder delay and encoder padding are
// kept, so a Clip of n frames gives n * 576 samples. A malformed Clip, frames
// that do not decode, or frames whose rate differs from the Clip's header give
// no samples.
std::vector<std::int16_t> decodeClip(ByteView clip);

// One Clip decoded frame by frame; the frames give exactly the samples
// decodeClip gives, in order. Opening reads through the frame headers of the
// whole Clip without decoding them (a few microseconds per frame), so the
// sample count is known before the first frame is decoded and a Clip whose
// frames do not match its header is refused at once. The Clip's bytes are
// copied in, so the Clip need not outlive the stream. A stream is used by one
// thread at a time.
class ClipStream {
public:
    static constexpr std::size_t kMaxFrameSamples = 1152;  // MPEG-1 layer III; MPEG-2 has 576

    explicit ClipStream(ByteView clip);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    // False for a malformed Clip, one without a whole frame, and one whose
    // frames' rate is not its header's: such a stream gives no samples.
    bool ok() const { return handle_ != nullptr; }
    int sampleRate() const { return rate_; }
    // The samples of all frames, as counted from their headers.
    std::size_t totalSamples() const { return total_; }

    enum class Step {
        Frame,   // one frame's samples were written
        End,     // every frame has been decoded
        Failed,  // a frame did not decode, or did not fit into room
    };
    // Decodes the next frame into out, which has room for room samples, and
    // sets written to its sample count (0 unless Frame). Allocates nothing
    // itself beyond what libmpg123 does inside.
    Step next(std::int16_t* out, std::size_t room, std::size_t& written);

private:
    mpg123_handle_struct* handle_ = nullptr;
    int rate_ = 0;
    std::size_t total_ = 0;
};

}  // namespace ui
