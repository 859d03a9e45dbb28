#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace grumb {

// What a headless run draws into: a surface in the textures' pixel format with SDL's software
// renderer on it, so that a screenshot is the picture the window would show, without a display.
class SurfaceTarget {
public:
    SurfaceTarget(int width, int height);
    ~SurfaceTarget();
    SurfaceTarget(const SurfaceTarget&) = delete;
    SurfaceTarget& operator=(const SurfaceTarget&) = delete;

    // Null when the surface or its renderer could not be made (SDL_GetError says why).
    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    // Writes what was drawn as a PNG; false, with `reason`, when it cannot.
    bool save(const std::filesystem::path& file, std::string& reason);
    // Draws what is queued and gives the surface drawn into, to be shown (a software-rendered window
    // draws into a target in the textures' format, where SDL blends fastest, and converts it once a
    // frame); its blend mode is none, so that it copies onto what it is blitted to.
    SDL_Surface* finish();

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Reads back the `width` x `height` pixels `renderer` has drawn (a window's frame, before it is
// shown) and writes them as an opaque PNG; false, with `reason`, when it cannot.
bool saveDrawnFrame(SDL_Renderer* renderer, int width, int height, const std::filesystem::path& file,
                    std::string& reason);

} // namespace grumb
