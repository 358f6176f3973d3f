// Drawing speech out in time with its pitch kept (SoundTouch's overlap-add
// time stretch), a little at a time: samples go in as they are decoded and
// the stretched ones come out as soon as they are ready, so a slowed Clip
// starts sounding before the rest of it is stretched. It plays nothing and
// does not change the sample rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "ui/services.h"

namespace ui {

class Stretcher {
public:
    // Samples at most handed over or taken per call inside; longer spans are
    // worked through in pieces of this size, so nothing grows with them.
    static constexpr std::size_t kPiece = 1152;

    // rate: the samples' own rate; speed: how fast they are to sound.
    Stretcher(int rate, PlaySpeed speed);
    ~Stretcher();
    Stretcher(const Stretcher&) = delete;
    Stretcher& operator=(const Stretcher&) = delete;

    // More input.
    void put(std::span<const std::int16_t> samples);
    // No more input: what is still inside comes out through take().
    void finish();
    // Up to out.size() stretched samples, as many as are ready; 0 when none
    // is ready yet, or, after finish(), when all have been taken.
    std::size_t take(std::span<std::int16_t> out);
    bool finished() const { return finished_; }
    // Stretched samples ready to be taken.
    std::size_t ready() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    bool finished_ = false;
    std::vector<float> scratch_;
};

// The whole of samples stretched at once, as a voice at that speed sounds
// them (before it is brought to the device's rate).
std::vector<std::int16_t> stretchSamples(std::span<const std::int16_t> samples, int rate, PlaySpeed speed);

}  // namespace ui
