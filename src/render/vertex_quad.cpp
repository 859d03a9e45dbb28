/*
 * Both functions work out positions, texture coordinates and colours per vertex and hand them to
 * SDL_RenderGeometry in one call, keeping no state between calls.
 */
#include "render/vertex_quad.h"

#include "ui/components.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace grumb {

namespace {
// Rounds to nearest: a corner of 0.5 with a tint of 255 gives 127.5 + 0.5, stored as 128.
Uint8 times(float corner, Uint8 tint) {
    return static_cast<Uint8>(std::clamp(corner, 0.0f, 1.0f) * static_cast<float>(tint) + 0.5f);
}
} // namespace

void drawGradientQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst, const SDL_FRect& uv,
                      const VertexColours& colours, SDL_Color tint) {
    // Corners in the gradient's order: bottom-left, bottom-right, top-right, top-left (screen y is down).
    const SDL_FPoint at[4] = {
        {dst.x, dst.y + dst.h}, {dst.x + dst.w, dst.y + dst.h}, {dst.x + dst.w, dst.y}, {dst.x, dst.y}};
    const SDL_FPoint tex[4] = {{uv.x, uv.y + uv.h}, {uv.x + uv.w, uv.y + uv.h}, {uv.x + uv.w, uv.y}, {uv.x, uv.y}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const Color& c = colours.corners[i];
        vertices[i] = {at[i], {times(c.r, tint.r), times(c.g, tint.g), times(c.b, tint.b), times(c.a, tint.a)}, tex[i]};
    }
    // The two triangles share the diagonal from bottom-left (0) to top-right (2).
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
}

void drawRadialFill(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst, float amount, SDL_Color tint) {
    constexpr float kPi = 3.14159265f;
    // A full turn takes 48 slices and a quarter 12; an amount of 0 still gives one, without area.
    const int segments = std::max(1, static_cast<int>(std::ceil(amount * 48.0f)));
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<size_t>(segments) * 3);
    const SDL_FPoint c{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f};
    auto point = [&](float t) {
        // Screen y points down, so a growing angle turns clockwise: t = 0 is up, t = 0.25 is
        // right.
        const float angle = -kPi / 2 + t * 2 * kPi;
        // Project the ray onto the rectangle's border so that the whole picture can be covered.
        const float dx = std::cos(angle), dy = std::sin(angle);
        // The longer component decides where the ray stops: at 45 degrees both are 0.707, so k is
        // 0.707 and the point is the corner (1, 1). A component near zero gets 1e6 and loses the
        // min.
        const float k = std::min(std::abs(dx) > 1e-6f ? 0.5f / std::abs(dx) : 1e6f,
                                 std::abs(dy) > 1e-6f ? 0.5f / std::abs(dy) : 1e6f);
        const float u = 0.5f + dx * k, v = 0.5f + dy * k;
        return SDL_Vertex{{dst.x + u * dst.w, dst.y + v * dst.h}, tint, {u, v}};
    };
    for (int i = 0; i < segments; ++i) {
        const float a = amount * static_cast<float>(i) / static_cast<float>(segments);
        const float b = amount * static_cast<float>(i + 1) / static_cast<float>(segments);
        vertices.push_back({c, tint, {0.5f, 0.5f}});
        vertices.push_back(point(a));
        vertices.push_back(point(b));
    }
    // Without indices each three vertices form a triangle, which is why every slice repeats the
    // centre.
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

} // namespace grumb
