// libmpg123 in feed mode: the whole data chunk is fed at once. Opening parses
// every frame header with the frame-by-frame calls, then reopens the same
// handle and feeds the data again for decoding.
#include "ui/sound/clipdecoder.h"

#include <mpg123.h>

#include <cstring>
#include <mutex>

#include "core/clip.h"

namespace ui {

namespace {

mpg123_handle* openDecoder() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });

    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return nullptr;
    // Without gapless trimming the sample count is the frame count times the
    // frame size, whatever the stream's tags say.
    mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    // The data chunk holds whole frames, so the first frame need not wait for
    // the next one to confirm it: a Clip of one frame decodes too.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_READAHEAD, 0);
    mpg123_format_none(h);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) mpg123_format(h, rates[i], MPG123_MONO, MPG123_ENC_SIGNED_16);
    return h;
}

bool formatIs(mpg123_handle* h, long wantedRate) {
    long rate = 0;
    int channels = 0, encoding = 0;
    return mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK && rate == wantedRate &&
           channels == MPG123_MONO && encoding == MPG123_ENC_SIGNED_16;
}

bool feed(mpg123_handle* h, ByteView data) {
    return mpg123_open_feed(h) == MPG123_OK && mpg123_feed(h, data.data(), data.size()) == MPG123_OK;
}

// The samples of every frame, read from the headers; 0 when a header does not
// parse or a frame's rate is not the Clip's.
std::size_t countSamples(mpg123_handle* h, ByteView data, long rate) {
    if (!feed(h, data)) return 0;
    std::size_t total = 0;
    for (;;) {
        const int rc = mpg123_framebyframe_next(h);
        if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) return total;
        if (rc == MPG123_NEW_FORMAT) {
            if (!formatIs(h, rate)) return 0;
        } else if (rc != MPG123_OK) {
            return 0;
        }
        const int spf = mpg123_spf(h);
        if (spf <= 0) return 0;
        total += std::size_t(spf);
    }
}

}  // namespace

ClipStream::ClipStream(ByteView clip) {
    const auto info = parseClip(clip);
    if (!info || info->formatTag != kMpegLayer3Tag || info->data.empty() || info->sampleRate <= 0) return;
    mpg123_handle* h = openDecoder();
    if (!h) return;
    total_ = countSamples(h, info->data, info->sampleRate);
    if (total_ == 0 || !feed(h, info->data)) {
        mpg123_delete(h);
        total_ = 0;
        return;
    }
    handle_ = h;
    rate_ = info->sampleRate;
}

ClipStream::~ClipStream() {
    if (handle_) mpg123_delete(handle_);
}

ClipStream::Step ClipStream::next(std::int16_t* out, std::size_t room, std::size_t& written) {
    written = 0;
    if (!handle_) return Step::Failed;
    for (;;) {
        off_t frame = 0;
        unsigned char* audio = nullptr;
        std::size_t bytes = 0;
        const int rc = mpg123_decode_frame(handle_, &frame, &audio, &bytes);
        if (rc == MPG123_NEW_FORMAT) {
            if (!formatIs(handle_, rate_)) return Step::Failed;
        } else if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) {
            return Step::End;
        } else if (rc != MPG123_OK) {
            return Step::Failed;
        }
        if (bytes == 0) continue;
        const std::size_t samples = bytes / sizeof(std::int16_t);
        if (samples > room) return Step::Failed;
        std::memcpy(out, audio, samples * sizeof(std::int16_t));
        written = samples;
        return Step::Frame;
    }
}

std::vector<std::int16_t> decodeClip(ByteView clip) {
    ClipStream stream(clip);
    if (!stream.ok()) return {};
    std::vector<std::int16_t> out(stream.totalSamples());
    std::size_t used = 0;
    for (;;) {
        std::size_t written = 0;
        switch (stream.next(out.data() + used, out.size() - used, written)) {
        case ClipStream::Step::Frame:
            used += written;
            break;
        case ClipStream::Step::End:
            out.resize(used);
            return out;
        case ClipStream::Step::Failed:
            return {};
        }
    }
}

}  // namespace ui
