/*
 * Each draw is either taken by the backdrop or made at once. Before an immediate draw the backdrop
 * is flushed, so that what it holds lands underneath and the drawing order is kept. The caller
 * begins the frame first, and flushes before changing the clip and at the end.
 */
#include "render/software_compositor.h"

#include "render/nine_slice.h"

namespace grumb {

namespace {
// The casts drop the fraction: a left edge of 10.9 becomes 10.
SDL_Rect wholePixels(const SDL_FRect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}
} // namespace

// The backdrop is handed the scaler's address, so scaler_ has to stay declared before it.
SoftwareCompositor::SoftwareCompositor(SDL_Renderer* renderer)
    : Compositor(renderer), scaler_(renderer), rotator_(renderer), backdrop_(renderer, &scaler_) {
    backdrop_.setSlicedDraw(
        [](SDL_Renderer* target, const SlicedTexture& parts, const SDL_FRect& dst, void* scaler) {
            drawNineSlice(target, parts, dst, static_cast<SoftwareScaler*>(scaler));
        },
        &scaler_);
}

void SoftwareCompositor::beginFrame(int width, int height) {
    backdrop_.beginFrame(width, height);
    scaler_.beginFrame(width, height);
    rotator_.beginFrame(width, height);
}

void SoftwareCompositor::fill(const SDL_FRect& dst, SDL_Color colour) {
    if (backdrop_.offerFill(dst, colour)) return;
    backdrop_.flush();
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(renderer_, &dst);
}

void SoftwareCompositor::nineSlice(const SlicedTexture& parts, const SDL_FRect& dst) {
    if (backdrop_.offerSliced(parts, dst)) return;
    backdrop_.flush();
    drawNineSlice(renderer_, parts, dst, &scaler_);
}

void SoftwareCompositor::copy(const PictureCopy& c) {
    if (c.opaque && backdrop_.offerPicture(c.picture, c.texture, c.src, c.dst)) return;
    // An unrotated node arrives as -0.0, which still compares equal to 0.0.
    const bool turned = c.degrees != 0.0 || c.mirrored;
    if (!turned && backdrop_.offerCopy(c.texture, c.serial, c.src, c.dst)) return;
    backdrop_.flush();
    if (turned) {
        // A box wholly outside the clip also returns true, with nothing drawn, so SDL is asked
        // only after a refusal.
        if (!rotator_.copy(c.texture, c.src, c.dst, c.degrees, c.mirrored))
            SDL_RenderCopyExF(renderer_, c.texture, &c.src, &c.dst, c.degrees, nullptr,
                              c.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    // The fallback keeps the fractional box.
    if (!scaler_.copy(c.texture, c.src, wholePixels(c.dst))) SDL_RenderCopyF(renderer_, c.texture, &c.src, &c.dst);
}

void SoftwareCompositor::text(SDL_Texture* texture, const SDL_Rect& whole, const SDL_FRect& dst) {
    backdrop_.flush();
    if (!scaler_.copy(texture, whole, wholePixels(dst))) SDL_RenderCopyF(renderer_, texture, &whole, &dst);
}

} // namespace grumb
