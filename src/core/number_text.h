#pragma once

#include <array>
#include <cstdint>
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

struct TextComponent;

// A text that shows a number, formatted again only when the number (compared bit for bit) changes
// or someone else has written the text meanwhile.
class NumberLabel {
public:
    NumberLabel() = default;
    explicit NumberLabel(TextComponent& text) : text_(&text) {}
    void show(float value);

private:
    TextComponent* text_ = nullptr;
    uint32_t shownBits_ = 0;
    uint32_t shownRevision_ = 0;
    bool shown_ = false;
};

// The whole part of a counter value, rounded down, as shown on the currency counters.
float wholePart(float value);

} // namespace grumb
