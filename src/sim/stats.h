#pragma once

#include <vector>

namespace grumb::sim {

// The q-quantile (0..1) of `values` by linear interpolation between order statistics; 0 when empty.
float quantile(std::vector<float> values, float q);

struct Interval {
    double low = 0.0, high = 0.0;
};
// Wilson score interval of `successes` out of `trials` for the normal quantile `z`.
Interval wilson(double successes, double trials, double z);

} // namespace grumb::sim
