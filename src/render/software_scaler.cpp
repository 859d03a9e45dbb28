#include "render/software_scaler.h"

#include "render/picture_raster.h"

namespace grumb {

bool SoftwareScaler::copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    if ((src.w == dst.w && src.h == dst.h) || dst.w <= 0 || dst.h <= 0 || dst.w > scratch_.width() ||
        dst.h > scratch_.height())
        return false;
    SDL_Texture* scratch = scratch_.get();
    if (!scratch) return false;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    // Back to where it was drawing: the output, or a backdrop being composed, with its clip (SDL keeps
    // the output's across a target change, not a texture's).
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_Rect clip{0, 0, 0, 0};
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    if (SDL_SetRenderTarget(renderer_, scratch) != 0) return false;
    // The stretch copies pixels as they are; blending and modulation come with the second copy.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Rect stretched{0, 0, dst.w, dst.h};
    SDL_RenderCopy(renderer_, texture, &src, &stretched);
    SDL_SetRenderTarget(renderer_, previous);
    if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(scratch, blend);
    SDL_SetTextureColorMod(scratch, r, g, b);
    SDL_SetTextureAlphaMod(scratch, a);
    SDL_RenderCopy(renderer_, scratch, &stretched, &dst);
    return true;
}

} // namespace grumb
