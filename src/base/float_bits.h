#pragma once

#include <cstdint>
#include <cstring>

namespace grumb {

// The bits of a float, for comparisons that must tell every value apart (0.0 from -0.0, and a NaN from
// itself never). std::bit_cast would do, but the web build's C++ library does not have it.
inline uint32_t floatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float floatFromBits(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace grumb
