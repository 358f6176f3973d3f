// Decoding a Clip's MPEG layer-3 frames to 16-bit mono samples at the Clip's
// own sample rate. It does not play or resample anything.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/value.h"

namespace ui {

// The samples of a well-formed Clip: every frame gives its full frame of
// samples (576 for MPEG-2 layer III); decoder delay and encoder padding are
// kept, so a Clip of n frames gives n * 576 samples. A malformed Clip, frames
// that do not decode, or frames whose rate differs from the Clip's header give
// no samples.
std::vector<std::int16_t> decodeClip(ByteView clip);

}  // namespace ui
