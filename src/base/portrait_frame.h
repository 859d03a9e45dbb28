#pragma once

namespace grumb {

// A rectangle of output pixels, y pointing down.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// The part of an output the game draws into. The layout is a phone's portrait one: an output wider
// than 9:16 (a desktop window, a tablet on its side) gets a 9:16 frame of its full height, centred,
// with bars at either side; a phone's narrower or taller output is used whole. The browser page keeps
// the same proportion.
constexpr PixelRect portraitFrame(int width, int height) {
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * 16 <= static_cast<long long>(height) * 9)
        return {0, 0, width, height};
    const int w = static_cast<int>((static_cast<long long>(height) * 9 + 8) / 16);
    return {(width - w) / 2, 0, w, height};
}

} // namespace grumb
