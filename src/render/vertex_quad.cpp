#include "render/vertex_quad.h"

#include "ui/components.h"

#include <algorithm>

namespace grumb {

namespace {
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
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
}

} // namespace grumb
