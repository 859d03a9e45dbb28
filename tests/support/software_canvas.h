#pragma once

#include "render/picture_raster.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace grumb::testing {

// A surface with SDL's software renderer drawing into it, as headless runs draw: no display needed.
struct SoftwareCanvas {
    SoftwareCanvas(int w, int h, Uint32 format = kTexturePixelFormat)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    ~SoftwareCanvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // The surface's bytes once everything queued is drawn.
    std::vector<Uint8> pixels() {
        SDL_RenderFlush(renderer);
        const auto* p = static_cast<const Uint8*>(surface->pixels);
        return {p, p + static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h)};
    }
    // Opaque black, with blending on for what is drawn next.
    void clear() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
};

} // namespace grumb::testing
