#pragma once

#include "render/output_scratch.h"

#include <SDL.h>

namespace grumb {

// Scaled copies on SDL's software renderer, made in two cheap steps instead of one slow one: SDL
// scales a blended copy through a generic per-pixel blit, several times slower than a plain stretch
// (a row-wise nearest copy) followed by an unscaled blended copy, which is what this does through a
// scratch texture. The picture is the same but for where the two stretches round a source pixel.
// A streaming, unfiltered source (every picture and text the renderer makes) is stretched here, pixel
// by pixel as SDL's nearest stretch does, straight into a streaming scratch: SDL would remap the
// source's blits each time it is drawn to the scratch and then to the output (a nine-slice panel's
// corners and middles), an allocation every time.
class SoftwareScaler {
public:
    explicit SoftwareScaler(SDL_Renderer* renderer)
        : renderer_(renderer), scratch_(renderer, SDL_TEXTUREACCESS_TARGET),
          streaming_(renderer, SDL_TEXTUREACCESS_STREAMING) {}

    // Starts a frame of `width` x `height` output pixels: no scratch texture is larger.
    void beginFrame(int width, int height) {
        scratch_.beginFrame(width, height);
        streaming_.beginFrame(width, height);
    }
    // Copies `src` of `texture` (blend mode and modulation as set on it) onto `dst`; false when this
    // copy is not scaled or does not fit the scratch texture (the caller copies it as usual).
    bool copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);

private:
    // The stretch into the streaming scratch; false when `texture` cannot be read.
    bool stretchDirectly(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);

    SDL_Renderer* renderer_;
    OutputScratch scratch_;   // a render target, for filtered sources
    OutputScratch streaming_; // written pixel by pixel
};

} // namespace grumb
