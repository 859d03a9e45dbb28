#pragma once

#include "render/picture_raster.h"

#include <SDL.h>

namespace grumb {

// A texture as large as the output, made when first asked for and dropped when the output's size
// changes: the software renderer's fast paths draw through one.
class OutputScratch {
public:
    OutputScratch(SDL_Renderer* renderer, SDL_TextureAccess access) : renderer_(renderer), access_(access) {}
    ~OutputScratch() {
        if (texture_) SDL_DestroyTexture(texture_);
    }
    OutputScratch(const OutputScratch&) = delete;
    OutputScratch& operator=(const OutputScratch&) = delete;

    // Starts a frame of `width` x `height` output pixels; true when the size changed, so that what
    // the texture held is gone.
    bool beginFrame(int width, int height) {
        if (width == width_ && height == height_) return false;
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        width_ = width;
        height_ = height;
        return true;
    }
    // The texture, made now if needed; null when the renderer refuses it.
    SDL_Texture* get() {
        if (!texture_) texture_ = SDL_CreateTexture(renderer_, kTexturePixelFormat, access_, width_, height_);
        return texture_;
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    SDL_Renderer* renderer_;
    SDL_TextureAccess access_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace grumb
