// A scripted random source for the models' tests: each draw takes the next
// number of the script (the low end once the script is used up) and every
// call is logged, so a test sees the draw sequence a rule makes.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exercisekit/randomsource.h"

namespace exercisekittest {

class FakeRandom : public exercisekit::IRandom {
public:
    FakeRandom() = default;
    explicit FakeRandom(std::initializer_list<int> script) : script(script) {}

    void reseed() override { log.push_back("reseed"); }
    int draw(int low, int high) override {
        log.push_back("draw " + std::to_string(low) + ".." + std::to_string(high));
        if (low >= high) return low;
        if (script.empty()) return low;
        const int n = script.front();
        script.pop_front();
        if (n < low || n > high) ADD_FAILURE() << "scripted draw " << n << " outside " << low << ".." << high;
        return n;
    }
    // Appends further scripted draws.
    void then(std::initializer_list<int> more) { script.insert(script.end(), more); }

    std::deque<int> script;
    std::vector<std::string> log;
};

}  // namespace exercisekittest
