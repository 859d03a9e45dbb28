/*
 * Makes a scaled copy in two steps: a plain stretch of the source into the top-left corner of a
 * scratch texture, then an unscaled copy of that corner onto the destination with the source's
 * blend mode and modulation. `copy` first lets `stretchDirectly` fill the streaming scratch
 * through locked pixels, and when that declines it has SDL stretch into the render-target scratch
 * instead. Both routes end in the same final copy. `beginFrame` must have set the scratch size
 * first, since `copy` refuses destinations larger than it.
 */
#include "render/software_scaler.h"

#include "render/picture_raster.h"

#include <cstddef>

namespace grumb {

bool SoftwareScaler::copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    // Refusing empty destinations here also keeps the divisions by `dst.w` and `dst.h` in
    // `stretchDirectly` from dividing by zero.
    if ((src.w == dst.w && src.h == dst.h) || dst.w <= 0 || dst.h <= 0 || dst.w > scratch_.width() ||
        dst.h > scratch_.height())
        return false;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    const SDL_Rect stretched{0, 0, dst.w, dst.h};
    SDL_Texture* scratch = nullptr;
    if (stretchDirectly(texture, src, dst)) {
        scratch = streaming_.get();
    } else {
        scratch = scratch_.get();
        if (!scratch) return false;
        // Back to where it was drawing: the output, or a backdrop being composed, with its clip (SDL
        // keeps the output's across a target change, not a texture's).
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
        SDL_Rect clip{0, 0, 0, 0};
        if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
        // Nothing on `texture` has changed yet, so returning here needs no restoring.
        if (SDL_SetRenderTarget(renderer_, scratch) != 0) return false;
        // The stretch copies pixels as they are; blending and modulation come with the second copy.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_RenderCopy(renderer_, texture, &src, &stretched);
        SDL_SetRenderTarget(renderer_, previous);
        if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
    }
    // The stretch left the pixels unmodulated, so an alpha of 128 halves the opacity once, not
    // twice.
    SDL_SetTextureBlendMode(scratch, blend);
    SDL_SetTextureColorMod(scratch, r, g, b);
    SDL_SetTextureAlphaMod(scratch, a);
    SDL_RenderCopy(renderer_, scratch, &stretched, &dst);
    return true;
}

bool SoftwareScaler::stretchDirectly(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    // The loop below reads raw memory with no clipping by SDL, so `src` must lie wholly inside the
    // texture, and texels must be in the 32-bit format it copies.
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || format != kTexturePixelFormat ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_GetTextureScaleMode(texture, &scaleMode) != 0 ||
        scaleMode != SDL_ScaleModeNearest || src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > tw ||
        src.y + src.h > th)
        return false;
    SDL_Texture* scratch = streaming_.get();
    if (!scratch) return false;
    // Locking flushes whatever queued draw still reads either texture.
    void* texels = nullptr;
    int texelPitch = 0;
    if (SDL_LockTexture(texture, nullptr, &texels, &texelPitch) != 0) return false;
    const SDL_Rect area{0, 0, dst.w, dst.h};
    void* out = nullptr;
    int outPitch = 0;
    // The source is already locked and must be released before falling back, as `copy` then draws
    // from it.
    if (SDL_LockTexture(scratch, &area, &out, &outPitch) != 0) {
        SDL_UnlockTexture(texture);
        return false;
    }
    // SDL's nearest stretch: 16.16 steps, starting half a step in.
    const Uint32 stepX = (static_cast<Uint32>(src.w) << 16) / static_cast<Uint32>(dst.w);
    const Uint32 stepY = (static_cast<Uint32>(src.h) << 16) / static_cast<Uint32>(dst.h);
    const auto* base = static_cast<const Uint8*>(texels) + static_cast<std::ptrdiff_t>(src.x) * 4;
    Uint32 posY = stepY / 2;
    for (int y = 0; y < dst.h; ++y, posY += stepY) {
        const auto* row = reinterpret_cast<const Uint32*>(
            base + static_cast<std::ptrdiff_t>(src.y + static_cast<int>(posY >> 16)) * texelPitch);
        // Pitches count bytes and may exceed the row's pixels, hence the byte arithmetic before
        // the cast.
        auto* line = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + static_cast<std::ptrdiff_t>(y) * outPitch);
        Uint32 posX = stepX / 2;
        for (int x = 0; x < dst.w; ++x, posX += stepX) line[x] = row[posX >> 16];
    }
    SDL_UnlockTexture(scratch);
    SDL_UnlockTexture(texture);
    return true;
}

} // namespace grumb
