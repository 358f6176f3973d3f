// libmpg123 in feed mode: the whole data chunk is fed at once and read back
// frame by frame into one growing buffer.
#include "ui/sound/clipdecoder.h"

#include <mpg123.h>

#include <memory>
#include <mutex>

#include "ui/clip.h"

namespace ui {

namespace {

constexpr int kMpegLayer3Tag = 85;
constexpr std::size_t kMaxFrameSamples = 1152;  // MPEG-1 layer III; MPEG-2 has 576

struct HandleDeleter {
    void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

Handle openDecoder() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });

    int err = MPG123_OK;
    Handle h(mpg123_new(nullptr, &err));
    if (!h) return nullptr;
    // Without gapless trimming the sample count is the frame count times the
    // frame size, whatever the stream's tags say.
    mpg123_param(h.get(), MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    // The data chunk holds whole frames, so the first frame need not wait for
    // the next one to confirm it: a Clip of one frame decodes too.
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_READAHEAD, 0);
    mpg123_format_none(h.get());
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(h.get(), rates[i], MPG123_MONO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(h.get()) != MPG123_OK) return nullptr;
    return h;
}

}  // namespace

std::vector<std::int16_t> decodeClip(ByteView clip) {
    const auto info = parseClip(clip);
    if (!info || info->formatTag != kMpegLayer3Tag || info->data.empty()) return {};
    Handle h = openDecoder();
    if (!h) return {};
    if (mpg123_feed(h.get(), info->data.data(), info->data.size()) != MPG123_OK) return {};

    std::vector<std::int16_t> out;
    if (info->blockSize > 0) out.reserve((info->data.size() / std::size_t(info->blockSize) + 1) * 576);
    std::size_t used = 0;
    for (;;) {
        if (out.size() < used + kMaxFrameSamples) out.resize(used + kMaxFrameSamples * 8);
        std::size_t bytes = 0;
        const int rc = mpg123_read(h.get(), reinterpret_cast<unsigned char*>(out.data() + used),
                                   (out.size() - used) * sizeof(std::int16_t), &bytes);
        used += bytes / sizeof(std::int16_t);
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(h.get(), &rate, &channels, &encoding);
            if (rate != info->sampleRate || channels != MPG123_MONO || encoding != MPG123_ENC_SIGNED_16) return {};
        } else if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) {
            break;
        } else if (rc != MPG123_OK) {
            return {};
        }
    }
    out.resize(used);
    return out;
}

}  // namespace ui
