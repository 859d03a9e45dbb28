#pragma once

#include "base/geometry.h"
#include "ui/controller.h"

#include <array>
#include <cstdint>
#include <vector>

namespace grumb {

class ControllerContext;
class Node;

// A colour as four 8-bit channels.
struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8&) const = default;
};

enum class GradientType { Vertical = 0, Horizontal = 1 };

// The gradient's colour for each vertex of a mesh: along y (vertical) or x (horizontal), the low end
// gets `end`, the high end `start`, shifted by `offset`; each channel truncated to a whole number.
// A mesh whose vertices share one coordinate gets `end` everywhere. An empty mesh gives nothing.
std::vector<Rgba8> gradientColours(const std::vector<Vec2>& vertices, GradientType type, float offset, Rgba8 start,
                                   Rgba8 end);

// A two-colour gradient drawn into an element's vertex colours (its rectangle's four corners).
class Gradient1 : public Controller {
public:
    explicit Gradient1(ControllerContext& context);
    void start() override;
    void update(float dt) override;

    GradientType Type = GradientType::Vertical;
    float Offset = 0.0f;
    // White to black unless the scene sets them.
    static constexpr Rgba8 kDefaultStart{255, 255, 255, 255};
    static constexpr Rgba8 kDefaultEnd{0, 0, 0, 255};
    Rgba8 StartColor = kDefaultStart;
    Rgba8 EndColor = kDefaultEnd;

private:
    void apply();

    Node& node_;
    bool applied_ = false;
};

} // namespace grumb
