/*
 * Passes each draw directly to SDL or to a quad, fan or nine-slice helper, in call order and with
 * nothing held back by the direct compositor itself. Gradients and radial fills are shared by
 * every compositor.
 */
#include "render/compositor.h"

#include "render/nine_slice.h"
#include "render/vertex_quad.h"

namespace grumb {

void Compositor::gradient(SDL_Texture* texture, const SDL_FRect& dst, const SDL_FRect& uv, const VertexColours& colours,
                          SDL_Color tint) {
    // Held draws belong beneath this one; flushed later, they would cover it.
    flush();
    drawGradientQuad(renderer_, texture, dst, uv, colours, tint);
}

void Compositor::radial(SDL_Texture* texture, const SDL_FRect& dst, float amount, SDL_Color tint) {
    flush();
    drawRadialFill(renderer_, texture, dst, amount, tint);
}

void DirectCompositor::fill(const SDL_FRect& dst, SDL_Color colour) {
    // Blending follows the renderer's draw blend mode, which must already be set.
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(renderer_, &dst);
}

void DirectCompositor::nineSlice(const SlicedTexture& parts, const SDL_FRect& dst) {
    drawNineSlice(renderer_, parts, dst);
}

void DirectCompositor::copy(const PictureCopy& c) {
    // Only a turned or mirrored copy needs the Ex call; its null centre means the middle of `dst`.
    if (c.degrees != 0.0 || c.mirrored)
        SDL_RenderCopyExF(renderer_, c.texture, &c.src, &c.dst, c.degrees, nullptr,
                          c.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    else
        SDL_RenderCopyF(renderer_, c.texture, &c.src, &c.dst);
}

void DirectCompositor::text(SDL_Texture* texture, const SDL_Rect& whole, const SDL_FRect& dst) {
    SDL_RenderCopyF(renderer_, texture, &whole, &dst);
}

} // namespace grumb
