#pragma once

#include <cstdint>
#include <limits>

namespace grumb {

// a + b, held at the ends of the 32-bit range instead of overflowing: stored counters come from a
// file anyone may edit.
inline int32_t addSaturating(int32_t a, int32_t b) {
    int32_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

} // namespace grumb
