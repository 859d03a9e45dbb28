#pragma once

#include <SDL.h>

namespace grumb {

struct VertexColours;

// Draws `texture`'s part `uv` (0..1 texture coordinates) into `dst` with the four corner colours of a
// gradient, each multiplied by `tint`.
void drawGradientQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst, const SDL_FRect& uv,
                      const VertexColours& colours, SDL_Color tint);

// Draws `amount` (0..1) of `texture` over `dst` as a fan of triangles from the centre, clockwise from
// the top (a radial fill), multiplied by `tint`.
void drawRadialFill(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst, float amount, SDL_Color tint);

} // namespace grumb
