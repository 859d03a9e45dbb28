/*
 * Sums up samples as quantiles and gives a confidence interval for an observed rate.
 */
#include "sim/stats.h"

#include <algorithm>
#include <cmath>

namespace grumb::sim {

float quantile(std::vector<float> values, float q) {
    if (values.empty()) return 0.0f;
    std::sort(values.begin(), values.end());
    // For 10, 20, 30, 40 and q 0.5 the position is 1.5, so the result lies halfway between 20 and
    // 30, at 25.
    const double at = std::clamp(static_cast<double>(q), 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(at));
    const size_t hi = std::min(lo + 1, values.size() - 1);
    const double t = at - static_cast<double>(lo);
    return static_cast<float>(values[lo] + (values[hi] - values[lo]) * t);
}

Interval wilson(double k, double n, double z) {
    // Without trials nothing is known about the rate, so the interval spans all of 0 to 1.
    if (n <= 0.0) return {0.0, 1.0};
    const double p = k / n;
    const double z2 = z * z;
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half = z * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

} // namespace grumb::sim
