// The random numbers of the services: a generator reseeded from the clock
// before each draw sequence, with a running offset mixed in so that two
// reseeds within one clock tick still give different sequences.
#pragma once

#include <cstdint>
#include <random>

namespace ui {

class RandomSource {
public:
    void seed(std::int64_t nowMs) {
        const auto now = static_cast<std::uint64_t>(nowMs);
        ++offset_;
        std::seed_seq seq{static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32), offset_};
        engine_.seed(seq);
    }
    // From low to high, both included; low when low >= high.
    int next(int low, int high) {
        if (low >= high) return low;
        std::uniform_int_distribution<long long> pick(low, high);
        return static_cast<int>(pick(engine_));
    }

private:
    std::mt19937 engine_{5489u};
    std::uint32_t offset_ = 0;
};

}  // namespace ui
