// SoundTouch works on floats here (as Debian builds it); samples are scaled
// to and from 16 bits at the edges. Its sequence, seek window and overlap
// are set for speech: 40 ms pieces of the voice, matched within 15 ms and
// blended over 8 ms, keep the syllables' own waveform, so the pitch stays.
#include "ui/sound/stretcher.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace ui {

static_assert(std::is_same_v<soundtouch::SAMPLETYPE, float>, "SoundTouch built with float samples expected");

struct Stretcher::Impl {
    soundtouch::SoundTouch st;
};

Stretcher::Stretcher(int rate, PlaySpeed speed) : d_(std::make_unique<Impl>()), scratch_(kPiece) {
    d_->st.setSampleRate(unsigned(std::max(1, rate)));
    d_->st.setChannels(1);
    d_->st.setTempo(speedFactor(speed));
    d_->st.setSetting(SETTING_SEQUENCE_MS, 40);
    d_->st.setSetting(SETTING_SEEKWINDOW_MS, 15);
    d_->st.setSetting(SETTING_OVERLAP_MS, 8);
}

Stretcher::~Stretcher() = default;

void Stretcher::put(std::span<const std::int16_t> samples) {
    if (finished_) return;
    while (!samples.empty()) {
        const std::size_t n = std::min(samples.size(), kPiece);
        for (std::size_t i = 0; i < n; ++i) scratch_[i] = float(samples[i]) * (1.0f / 32768.0f);
        d_->st.putSamples(scratch_.data(), unsigned(n));
        samples = samples.subspan(n);
    }
}

void Stretcher::finish() {
    if (finished_) return;
    finished_ = true;
    d_->st.flush();
}

std::size_t Stretcher::take(std::span<std::int16_t> out) {
    std::size_t total = 0;
    while (total < out.size()) {
        const std::size_t want = std::min(out.size() - total, kPiece);
        const std::size_t got = d_->st.receiveSamples(scratch_.data(), unsigned(want));
        if (got == 0) break;
        for (std::size_t i = 0; i < got; ++i) {
            const float v = std::nearbyint(scratch_[i] * 32768.0f);
            out[total + i] = std::int16_t(std::clamp(v, -32768.0f, 32767.0f));
        }
        total += got;
    }
    return total;
}

std::size_t Stretcher::ready() const { return d_->st.numSamples(); }

std::vector<std::int16_t> stretchSamples(std::span<const std::int16_t> samples, int rate, PlaySpeed speed) {
    Stretcher s(rate, speed);
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> piece(Stretcher::kPiece);
    auto drain = [&] {
        while (const std::size_t n = s.take(piece)) out.insert(out.end(), piece.begin(), piece.begin() + std::ptrdiff_t(n));
    };
    while (!samples.empty()) {
        const std::size_t n = std::min(samples.size(), Stretcher::kPiece);
        s.put(samples.first(n));
        samples = samples.subspan(n);
        drain();
    }
    s.finish();
    drain();
    return out;
}

}  // namespace ui
