#pragma once

#include <cmath>
#include <cstdint>

namespace grumb {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // The unit vector in this direction; a zero vector stays zero.
    Vec2 normalized() const {
        const float len = length();
        return len > 1e-12f ? Vec2{x / len, y / len} : Vec2{};
    }
};

// Colour with components 0..1, as the scene writes them.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    // Parses "#rrggbb" or "#rrggbbaa" (the '#' is optional); false on anything else.
    static bool parseHex(const char* text, std::size_t length, Color& out);
};

// Axis-aligned rectangle in canvas units, y pointing up.
struct Rect {
    float x = 0.0f; // left
    float y = 0.0f; // bottom
    float w = 0.0f;
    float h = 0.0f;

    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;
};

// Canvas units per world unit. Movement speeds and distances given in world units (a token flies at
// 8 units per second and arrives within 0.5) are converted with this one constant.
inline constexpr float kCanvasUnitsPerWorldUnit = 100.0f;

} // namespace grumb
