/*
 * Renders into a plain surface without a window, and saves frames as PNG from that surface or from
 * a given renderer. SDL queues draw calls, so the surface holds the whole picture only after a
 * flush, which `save` and `finish` do first.
 */
#include "render/output_target.h"

#include "render/picture_raster.h"
#include "render/png_file.h"

#include <cstddef>

namespace grumb {

// Members initialise in declaration order, so `surface_` is set before the renderer is made on it.
SurfaceTarget::SurfaceTarget(int width, int height)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTexturePixelFormat)),
      renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {}

SurfaceTarget::~SurfaceTarget() {
    // The renderer goes first, since it draws into the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SurfaceTarget::save(const std::filesystem::path& file, std::string& reason) {
    SDL_RenderFlush(renderer_);
    return savePng(surface_, file, reason);
}

SDL_Surface* SurfaceTarget::finish() {
    if (!renderer_) return nullptr;
    SDL_RenderFlush(renderer_);
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    return surface_;
}

bool saveDrawnFrame(SDL_Renderer* renderer, int width, int height, const std::filesystem::path& file,
                    std::string& reason) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // The whole output, bars beside a portrait frame included.
    SDL_RenderSetViewport(renderer, nullptr);
    // A null rectangle reads the whole viewport, reset just above to the full output, so `width`
    // and `height` must cover the output for its pixels to fit in `shot`.
    bool ok = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // The frame is opaque; a window's read-back may leave the alpha channel undefined.
        for (int y = 0; y < height; ++y) {
            auto* row = static_cast<Uint8*>(shot->pixels) + static_cast<std::ptrdiff_t>(y) * shot->pitch;
            for (int x = 0; x < width; ++x) row[x * 4 + 3] = 255;
        }
        ok = savePng(shot, file, reason);
    } else {
        reason = "cannot take a screenshot of the window: " + std::string(SDL_GetError());
    }
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

} // namespace grumb
