#pragma once

#include <array>
#include <string_view>

namespace grumb {

// A number as the game shows it: a 32-bit float with at most seven significant digits, trailing
// zeros dropped, and exponent form ("1.234568E+07") from 10,000,000 on. The decimal separator is
// always '.', whatever the device's culture, so that both languages read the same.
class NumberText {
public:
    explicit NumberText(float value);
    std::string_view view() const { return {buffer_.data(), length_}; }

private:
    std::array<char, 32> buffer_{};
    size_t length_ = 0;
};

// The whole part of a counter value, rounded down, as shown on the currency counters.
float wholePart(float value);

} // namespace grumb
