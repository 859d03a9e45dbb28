/*
 * Computes a two-colour blend per vertex and writes it into an element's four corner colours. The
 * constructor reads the settings from the scene and reports malformed ones, keeping the defaults;
 * start then calls apply, which runs gradientColours over a unit square and stores the result in
 * the node. After one successful apply, update does nothing, so later changes to Offset, Type or
 * the colours do not reach the node.
 */
#include "shell/gradient1.h"

#include "ui/controller_context.h"
#include "ui/node.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace grumb {

namespace {
// t = 1 gives `start` and t = 0 gives `end`. The fraction is cut off, not rounded: from 0 to 255
// at t = 0.5 is 127.5 and becomes 127.
uint8_t blend(uint8_t end, uint8_t start, float t) {
    const float v = static_cast<float>(end) + (static_cast<float>(start) - static_cast<float>(end)) * t;
    return static_cast<uint8_t>(std::clamp(std::trunc(v), 0.0f, 255.0f));
}

Rgba8 readColour(ControllerContext& context, std::string_view name, Rgba8 fallback) {
    const std::string text = context.string(name, "");
    if (text.empty()) return fallback;
    Color c;
    if (!Color::parseHex(text.data(), text.size(), c)) {
        context.error(fmt::format("value {}: needs \"#rrggbb\" or \"#rrggbbaa\"", name));
        return fallback;
    }
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}
} // namespace

std::vector<Rgba8> gradientColours(const std::vector<Vec2>& vertices, GradientType type, float offset, Rgba8 start,
                                   Rgba8 end) {
    std::vector<Rgba8> out;
    // Needed before the loop below, where size() - 1 would wrap round for an empty list.
    if (vertices.empty()) return out;
    auto coordinate = [type](const Vec2& v) { return type == GradientType::Horizontal ? v.x : v.y; };
    float lo = coordinate(vertices.front());
    float hi = lo;
    // From the last vertex down to the second, as the mesh lists them.
    for (size_t i = vertices.size() - 1; i >= 1; --i) {
        const float c = coordinate(vertices[i]);
        if (c > hi)
            hi = c;
        else if (c < lo)
            lo = c;
    }
    out.reserve(vertices.size());
    for (const Vec2& v : vertices) {
        // The offset is taken off after the position is scaled to 0..1: at the high end with
        // offset 0.25, t is 0.75, and white over black gives 191. The hi > lo test avoids a
        // division by zero.
        const float t = hi > lo ? std::clamp((coordinate(v) - lo) / (hi - lo) - offset, 0.0f, 1.0f) : 0.0f;
        out.push_back(
            {blend(end.r, start.r, t), blend(end.g, start.g, t), blend(end.b, start.b, t), blend(end.a, start.a, t)});
    }
    return out;
}

Gradient1::Gradient1(ControllerContext& context)
    : Offset(context.number("Offset", 0.0f)), StartColor(readColour(context, "StartColor", kDefaultStart)),
      EndColor(readColour(context, "EndColor", kDefaultEnd)), node_(context.host) {
    const std::string type = context.string("GradientType", "Vertical");
    if (type == "Horizontal")
        Type = GradientType::Horizontal;
    else if (type != "Vertical")
        context.error("value GradientType: \"Vertical\" or \"Horizontal\"");
}

void Gradient1::start() {
    apply();
}

void Gradient1::update(float) {
    if (!applied_) apply();
}

void Gradient1::apply() {
    // The element's mesh is its rectangle; the corners' colours do not depend on its size, so they are
    // computed once.
    const std::vector<Vec2> corners = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Rgba8> colours = gradientColours(corners, Type, Offset, StartColor, EndColor);
    if (colours.size() != 4) return;
    if (!node_.vertexColours) node_.vertexColours = std::make_unique<VertexColours>();
    for (size_t i = 0; i < 4; ++i) {
        const Rgba8& c = colours[i];
        node_.vertexColours->corners[i] = {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
                                           static_cast<float>(c.b) / 255.0f, static_cast<float>(c.a) / 255.0f};
    }
    applied_ = true;
}

} // namespace grumb
