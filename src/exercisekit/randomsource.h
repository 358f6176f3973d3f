// The one random source of the exercises. Every draw sequence is reseeded
// from the clock first and its ranges are closed at both ends; the models
// take the source as an argument, so the window code hands them the run
// time's and a model's test hands them a scripted one.
#pragma once

#include <vector>

#include "ui/runtime.h"

namespace exercisekit {

class IRandom {
public:
    virtual ~IRandom() = default;
    virtual void reseed() = 0;
    // A whole number from low to high, both included; low when low >= high.
    virtual int draw(int low, int high) = 0;
};

// The run time's generator, reseeded from its clock.
class RuntimeRandom final : public IRandom {
public:
    explicit RuntimeRandom(ui::Runtime& rt) : rt_(rt) {}
    void reseed() override;
    int draw(int low, int high) override;

private:
    ui::Runtime& rt_;
};

// Draws after `misses` random draws that found nothing usable: from then on
// a draw is made among the usable candidates alone, so a page whose sentences
// are mostly (or all) unusable still ends the drawing.
inline constexpr int kMaxRandomDraws = 64;
inline bool drawAmongUsableOnly(int misses) { return misses >= kMaxRandomDraws; }

// One of the usable candidates, drawn among them alone (there must be one).
template <typename T>
const T& drawAmong(IRandom& random, const std::vector<T>& usable) {
    return usable[static_cast<std::size_t>(random.draw(1, static_cast<int>(usable.size())) - 1)];
}

}  // namespace exercisekit
