/*
 * Parses hexadecimal colour text into components from 0 to 1, two digits each.
 */
#include "base/geometry.h"

namespace grumb {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool Color::parseHex(const char* text, std::size_t length, Color& out) {
    if (length > 0 && text[0] == '#') {
        ++text;
        --length;
    }
    if (length != 6 && length != 8) return false;
    // Alpha stays 1 when only six digits are given.
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < length / 2; ++i) {
        const int hi = hexDigit(text[2 * i]);
        const int lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        // "80" gives 8 * 16 + 0 = 128, so about 0.502. `out` is written only after all digits have
        // passed.
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

} // namespace grumb
