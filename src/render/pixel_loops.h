#pragma once

#include <SDL.h>

namespace grumb {

// Drawing with our own loops straight into ARGB8888 pixels: the software renderer's backdrop is
// composed this way. SDL's own copies between surfaces remake the source's blit map (an allocation)
// whenever a surface is drawn to another target than the last time or with other modulation flags,
// which a composition that draws the same pictures into itself and onto the output does every frame.
// The loops sample and blend as SDL's software renderer does, so the picture is the same but for the
// last bit of a blend's rounding.

// ARGB8888 pixels in memory, `pitch` bytes a row.
struct PixelView {
    Uint8* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// How a copy is drawn: the texture's colour and alpha modulation, and whether it is blended over what
// lies beneath or copied as it is (SDL_BLENDMODE_NONE).
struct CopyStyle {
    Uint8 r = 255;
    Uint8 g = 255;
    Uint8 b = 255;
    Uint8 a = 255;
    bool blend = true;
};

// Blends `colour` over `rect` of `dst`, cut to `clip`, as SDL fills a blended rectangle.
void blendFill(const PixelView& dst, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color colour);

// Draws part `src` of `from` over `to` on `dst`, cut to `clip` (and to `dst`): each pixel takes its
// nearest texel, stepping as SDL's unfiltered stretch does, so an unscaled copy is texel for pixel.
void copyPixels(const PixelView& dst, const SDL_Rect& clip, const PixelView& from, const SDL_Rect& src,
                const SDL_Rect& to, const CopyStyle& style);

// Whether these loops can read `texture`: a streaming ARGB8888 texture (as every picture is on the
// software renderer), unfiltered when it is drawn `scaled`.
bool readableTexture(SDL_Texture* texture, bool scaled);

// A readable texture's pixels, locked for the lifetime of this object.
class LockedPixels {
public:
    explicit LockedPixels(SDL_Texture* texture);
    ~LockedPixels();
    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;
    bool ok() const { return view_.pixels != nullptr; }
    const PixelView& view() const { return view_; }

private:
    SDL_Texture* texture_;
    PixelView view_;
};

} // namespace grumb
