/*
 * Holds back the full-screen bottom layers of a frame and, once they repeat, replaces them with
 * one copy of a pre-blended texture. A frame starts with beginFrame; offerPicture then opens a
 * hold, offerFill stacks colours on it, and flush draws the result and ends the hold. The held,
 * last drawn and composed layer sets are compared by value to decide between drawing, composing
 * and copying.
 */
#include "app/backdrop.h"

#include "app/picture_raster.h"

#include <cmath>

namespace grumb {

namespace {
// Rounds outwards so that no partly covered pixel is lost: x = -0.5 with w = 721 gives x = -1 and
// a right edge of 721, so a width of 722.
SDL_Rect toRect(const SDL_FRect& r) {
    const int x = static_cast<int>(std::floor(r.x));
    const int y = static_cast<int>(std::floor(r.y));
    return {x, y, static_cast<int>(std::ceil(r.x + r.w)) - x, static_cast<int>(std::ceil(r.y + r.h)) - y};
}
bool sameColour(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

bool Backdrop::Layers::operator==(const Layers& other) const {
    if (picture != other.picture || !SDL_RectEquals(&src, &other.src) || !SDL_RectEquals(&dst, &other.dst) ||
        fills.size() != other.fills.size())
        return false;
    for (size_t i = 0; i < fills.size(); ++i)
        if (!sameColour(fills[i], other.fills[i])) return false;
    return true;
}

Backdrop::~Backdrop() {
    if (composite_) SDL_DestroyTexture(composite_);
}

void Backdrop::beginFrame(int width, int height) {
    // The composite is made at output size, so a resize invalidates it.
    if (width != width_ || height != height_) {
        if (composite_) SDL_DestroyTexture(composite_);
        composite_ = nullptr;
        composedValid_ = false;
    }
    width_ = width;
    height_ = height;
    holding_ = false;
}

bool Backdrop::covers(const SDL_FRect& r) const {
    // An active clip rectangle would cut the draw short, so even a full-size one does not count as
    // covering.
    return SDL_RenderIsClipEnabled(renderer_) != SDL_TRUE && r.x <= 0.0f && r.y <= 0.0f &&
           r.x + r.w >= static_cast<float>(width_) && r.y + r.h >= static_cast<float>(height_);
}

bool Backdrop::offerPicture(std::string_view name, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst) {
    if (!covers(dst)) return false;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    // The AND is 255 only if all four modulation values are 255; any tint or fade leaves the draw
    // to the caller.
    if ((r & g & b & a) != 255) return false;
    // It hides whatever was drawn before, held back or not.
    holding_ = true;
    heldTexture_ = texture;
    held_.picture.assign(name);
    held_.src = src;
    held_.dst = toRect(dst);
    held_.fills.clear();
    return true;
}

bool Backdrop::offerFill(const SDL_FRect& dst, SDL_Color colour) {
    if (!holding_ || !covers(dst)) return false;
    held_.fills.push_back(colour);
    return true;
}

void Backdrop::drawLayers(SDL_Texture* picture) const {
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, picture, &held_.src, &held_.dst);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    for (const SDL_Color& c : held_.fills) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        const SDL_Rect all{0, 0, width_, height_};
        SDL_RenderFillRect(renderer_, &all);
    }
}

void Backdrop::flush() {
    if (!holding_) return;
    holding_ = false;
    const bool worthComposing = !held_.fills.empty();
    // With no fills, a single opaque copy is already as cheap as copying the composite, so only
    // shaded pictures get this far.
    if (worthComposing && composedValid_ && held_ == composed_) {
        SDL_RenderCopy(renderer_, composite_, nullptr, nullptr);
        lastFrame_ = held_;
        return;
    }
    // The second equal frame in a row pays for composing: frame 1 draws the layers, frame 2
    // composes, frame 3 onwards copies. A backdrop that changes every frame never gets composed.
    if (worthComposing && held_ == lastFrame_) {
        if (!composite_) {
            composite_ = SDL_CreateTexture(renderer_, kTexturePixelFormat, SDL_TEXTUREACCESS_TARGET, width_, height_);
            if (composite_) SDL_SetTextureBlendMode(composite_, SDL_BLENDMODE_NONE);
        }
        if (composite_ && SDL_SetRenderTarget(renderer_, composite_) == 0) {
            drawLayers(heldTexture_);
            SDL_SetRenderTarget(renderer_, nullptr);
            composed_ = held_;
            composedValid_ = true;
            ++compositions_;
            SDL_RenderCopy(renderer_, composite_, nullptr, nullptr);
            // lastFrame_ needs no update here, as it already equals held_.
            return;
        }
    }
    // Also reached when the texture cannot be created or targeted, so a failure costs speed and
    // not the picture.
    drawLayers(heldTexture_);
    lastFrame_ = held_;
}

} // namespace grumb
