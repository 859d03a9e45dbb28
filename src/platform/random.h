#pragma once

#include <cstdint>
#include <random>

namespace grumb {

// The one source of random draws; seeded so that a run can be repeated exactly.
class Random {
public:
    explicit Random(uint64_t seed) : engine_(seed) {}

    // A float between lo and hi, both ends included.
    float range(float lo, float hi) {
        if (hi <= lo) return lo;
        std::uniform_real_distribution<float> dist(lo, std::nextafter(hi, hi + 1.0f));
        const float v = dist(engine_);
        return v > hi ? hi : v;
    }
    // A whole number between lo and hi, both ends included.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        std::uniform_int_distribution<int> dist(lo, hi);
        return dist(engine_);
    }

private:
    std::mt19937_64 engine_;
};

} // namespace grumb
