#pragma once

#include "render/output_scratch.h"

#include <SDL.h>

namespace grumb {

// Turned and mirrored copies on SDL's software renderer in one pass. SDL scales the picture into a new
// surface, rotates that into another (the whole turned square, most of a large glow lying off the
// screen) and blends the result: three passes and two allocations a draw, 10 ms and more for a
// full-screen glow. This maps each visible output pixel back to its texel (nearest, as SDL samples a
// texture without filtering), modulates it into a scratch texture and blends that unscaled. The
// picture's texture must be a streaming one, whose pixels can be read (`textureFromSurface` makes
// them so on the software renderer). Small copies (a calendar cell's tilted icon) go this way too:
// SDL's surfaces for them would be allocated and freed on every frame.
class SoftwareRotator {
public:
    explicit SoftwareRotator(SDL_Renderer* renderer)
        : renderer_(renderer), scratch_(renderer, SDL_TEXTUREACCESS_STREAMING) {}

    // Starts a frame of `width` x `height` output pixels.
    void beginFrame(int width, int height) { scratch_.beginFrame(width, height); }
    // Draws `src` of `texture` (its modulation as set on it, blended) into `dst` turned by `degrees`
    // clockwise about its centre, mirrored left to right first when `mirrored`; false when this copy
    // is not one it makes (filtered, or not from a streaming texture): the caller draws it through SDL.
    bool copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double degrees, bool mirrored);

private:
    SDL_Renderer* renderer_;
    OutputScratch scratch_;
};

} // namespace grumb
