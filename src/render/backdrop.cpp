/*
 * Holds back the draws at the bottom of a frame and decides in flush how they reach the output
 * most cheaply. A covering picture starts the hold; fills, panels and copies offered after it
 * stack up as layers in drawing order. flush compares that stack with the one it drew last and
 * with the one in the composite texture, then mends the composite, reuses it, composes a new one
 * from the layers that held still, or draws everything straight. A frame runs beginFrame, offers,
 * flush. Textures and panels are held as bare pointers, so they must stay alive until flush.
 */
#include "render/backdrop.h"

#include "render/picture_raster.h"
#include "render/pixel_loops.h"
#include "render/software_scaler.h"

#include <cmath>
#include <cstddef>

namespace grumb {

namespace {
// Rounds outwards so that no touched pixel is lost: x 10.4 with w 20.2 ends at 30.6 and becomes x
// 10, w 21.
SDL_Rect toRect(const SDL_FRect& r) {
    const int x = static_cast<int>(std::floor(r.x));
    const int y = static_cast<int>(std::floor(r.y));
    return {x, y, static_cast<int>(std::ceil(r.x + r.w)) - x, static_cast<int>(std::ceil(r.y + r.h)) - y};
}
bool sameColour(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

// Tests whether `parts` and `texture` are set, not where they point; `serial` tells one
// rasterisation from another. `dst` is compared exactly, so even a shift of part of a pixel makes
// the layers differ.
bool Backdrop::Layer::operator==(const Layer& other) const {
    return sameColour(colour, other.colour) && (parts != nullptr) == (other.parts != nullptr) &&
           (texture != nullptr) == (other.texture != nullptr) && blend == other.blend && serial == other.serial &&
           SDL_RectEquals(&src, &other.src) && dst.x == other.dst.x && dst.y == other.dst.y && dst.w == other.dst.w &&
           dst.h == other.dst.h;
}

void Backdrop::beginFrame(int width, int height) {
    // Once `composedValid_` is false, flush neither mends nor reuses the old composition until
    // compose has filled it again.
    if (composite_.beginFrame(width, height)) composedValid_ = false;
    holding_ = false;
}

bool Backdrop::covers(const SDL_FRect& r) const {
    // A clip would let the draw reach only part of the output, so it rules out covering whatever
    // the size of `r`.
    return SDL_RenderIsClipEnabled(renderer_) != SDL_TRUE && r.x <= 0.0f && r.y <= 0.0f &&
           r.x + r.w >= static_cast<float>(width()) && r.y + r.h >= static_cast<float>(height());
}

bool Backdrop::offerPicture(std::string_view name, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst) {
    if (!covers(dst)) return false;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    // The AND of the four values is 255 only when each of them is 255; a red of 254 alone gives
    // 254 and the picture is refused.
    if ((r & g & b & a) != 255) return false;
    // It hides whatever was drawn before, held back or not.
    holding_ = true;
    heldTexture_ = texture;
    // Stacks of different frames are matched by this name and the two rectangles; the texture
    // pointer serves only for drawing.
    held_.picture.assign(name);
    held_.src = src;
    held_.dst = toRect(dst);
    held_.over.clear();
    return true;
}

bool Backdrop::offerFill(const SDL_FRect& dst, SDL_Color colour) {
    if (!holding_ || !covers(dst)) return false;
    // A layer with neither `parts` nor `texture` is a fill. Its rectangles stay zero because it is
    // drawn over the whole output.
    held_.over.push_back({colour, nullptr, nullptr, SDL_BLENDMODE_BLEND, 0, {0, 0, 0, 0}, {0, 0, 0, 0}});
    return true;
}

bool Backdrop::offerSliced(const SlicedTexture& parts, const SDL_FRect& dst) {
    if (!holding_ || !slicedDraw_ || !parts.texture || SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) return false;
    // The modulation is copied now, since another draw may change it on the texture before flush.
    SDL_Color tint{255, 255, 255, 255};
    SDL_GetTextureColorMod(parts.texture, &tint.r, &tint.g, &tint.b);
    SDL_GetTextureAlphaMod(parts.texture, &tint.a);
    held_.over.push_back({tint, &parts, nullptr, SDL_BLENDMODE_BLEND, parts.serial, {0, 0, 0, 0}, dst});
    return true;
}

bool Backdrop::offerCopy(SDL_Texture* texture, std::uint64_t serial, const SDL_Rect& src, const SDL_FRect& dst) {
    if (!holding_ || !texture || SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) return false;
    Layer layer{{255, 255, 255, 255}, nullptr, texture, SDL_BLENDMODE_BLEND, serial, src, dst};
    SDL_GetTextureColorMod(texture, &layer.colour.r, &layer.colour.g, &layer.colour.b);
    SDL_GetTextureAlphaMod(texture, &layer.colour.a);
    SDL_GetTextureBlendMode(texture, &layer.blend);
    held_.over.push_back(layer);
    return true;
}

void Backdrop::drawBase(SDL_Texture* picture) const {
    // Unmodulated, as it was offered: a layer drawn since may share its texture and modulate it.
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, picture, &held_.src, &held_.dst);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
}

void Backdrop::drawLayers(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i) {
        const Layer& layer = held_.over[i];
        const SDL_Color& c = layer.colour;
        if (layer.texture) {
            SDL_SetTextureColorMod(layer.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(layer.texture, c.a);
            SDL_SetTextureBlendMode(layer.texture, layer.blend);
            // Cut to whole pixels just as copyTarget does, so a layer lands on the same pixels
            // whether the scaler draws it here or paint composes it.
            const SDL_Rect target{static_cast<int>(layer.dst.x), static_cast<int>(layer.dst.y),
                                  static_cast<int>(layer.dst.w), static_cast<int>(layer.dst.h)};
            if (!scaler_ || !scaler_->copy(layer.texture, layer.src, target))
                SDL_RenderCopyF(renderer_, layer.texture, &layer.src, &layer.dst);
            continue;
        }
        if (layer.parts) {
            SDL_SetTextureColorMod(layer.parts->texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(layer.parts->texture, c.a);
            slicedDraw_(renderer_, *layer.parts, layer.dst, slicedContext_);
            continue;
        }
        // SDL blends this fill by the renderer's draw blend mode, which has to be set beforehand;
        // this method sets only the colour.
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        const SDL_Rect all{0, 0, width(), height()};
        SDL_RenderFillRect(renderer_, &all);
    }
}

std::size_t Backdrop::sharedLayers(const Layers& earlier) const {
    if (held_.picture != earlier.picture || !SDL_RectEquals(&held_.src, &earlier.src) ||
        !SDL_RectEquals(&held_.dst, &earlier.dst))
        return kNoBase;
    // Only an unbroken run from the bottom counts, because a composition holds a prefix of the
    // stack: A B C and A X C share 1 layer. A result of 0 still means the same picture.
    std::size_t n = 0;
    while (n < held_.over.size() && n < earlier.over.size() && held_.over[n] == earlier.over[n]) ++n;
    return n;
}

bool Backdrop::composable(std::size_t layers) const {
    auto scaled = [](const SDL_Rect& src, const SDL_Rect& dst) { return src.w != dst.w || src.h != dst.h; };
    // Everything is checked before a pixel is written, so a refusal leaves the composite as it
    // was.
    if (!readableTexture(heldTexture_, scaled(held_.src, held_.dst))) return false;
    for (std::size_t i = 0; i < layers; ++i) {
        const Layer& layer = held_.over[i];
        if (layer.texture && ((layer.blend != SDL_BLENDMODE_BLEND && layer.blend != SDL_BLENDMODE_NONE) ||
                              !readableTexture(layer.texture, scaled(layer.src, copyTarget(layer)))))
            return false;
        if (layer.parts && !readableTexture(layer.parts->texture, true)) return false;
    }
    return true;
}

SDL_Rect Backdrop::copyTarget(const Layer& layer) {
    return {static_cast<int>(layer.dst.x), static_cast<int>(layer.dst.y), static_cast<int>(layer.dst.w),
            static_cast<int>(layer.dst.h)};
}

void Backdrop::paint(const PixelView& canvas, const SDL_Rect& clip, std::size_t layers) const {
    {
        // The picture is copied without blending, so it wipes what the clip held before. The block
        // ends `base` before a layer, which may use the same texture, is locked.
        const LockedPixels base(heldTexture_);
        if (base.ok())
            copyPixels(canvas, clip, base.view(), held_.src, held_.dst, CopyStyle{255, 255, 255, 255, false});
    }
    for (std::size_t i = 0; i < layers; ++i) {
        const Layer& layer = held_.over[i];
        const SDL_Color& c = layer.colour;
        if (layer.texture) {
            const LockedPixels texels(layer.texture);
            if (texels.ok())
                copyPixels(canvas, clip, texels.view(), layer.src, copyTarget(layer),
                           CopyStyle{c.r, c.g, c.b, c.a, layer.blend == SDL_BLENDMODE_BLEND});
        } else if (layer.parts) {
            const LockedPixels texels(layer.parts->texture);
            if (texels.ok()) drawNineSlice(canvas, clip, *layer.parts, texels.view(), layer.dst, c);
        } else {
            blendFill(canvas, clip, SDL_Rect{0, 0, canvas.width, canvas.height}, c);
        }
    }
}

bool Backdrop::compose(std::size_t layers) {
    if (!composable(layers)) return false;
    const LockedPixels out(composite_.get());
    if (!out.ok()) return false;
    paint(out.view(), SDL_Rect{0, 0, width(), height()}, layers);
    // The composite already holds the blended result, so it must replace the output's pixels, not
    // blend with them.
    SDL_SetTextureBlendMode(composite_.get(), SDL_BLENDMODE_NONE);
    composed_.picture = held_.picture;
    composed_.src = held_.src;
    composed_.dst = held_.dst;
    // Only the composed prefix is recorded; layers above it are drawn over the copy on each frame.
    composed_.over.assign(held_.over.begin(), held_.over.begin() + static_cast<std::ptrdiff_t>(layers));
    composedValid_ = true;
    ++compositions_;
    return true;
}

bool Backdrop::findMoves() {
    moved_.clear();
    // Layers are paired by index, so a layer added or removed rules out mending.
    if (held_.over.size() != composed_.over.size()) return false;
    long long area = 0;
    const SDL_Rect output{0, 0, width(), height()};
    auto dirty = [&](const SDL_FRect& r) {
        SDL_Rect place = toRect(r);
        if (!SDL_IntersectRect(&place, &output, &place)) return;
        moved_.push_back(place);
        area += static_cast<long long>(place.w) * place.h;
    };
    for (size_t i = 0; i < held_.over.size(); ++i) {
        const Layer& now = held_.over[i];
        const Layer& before = composed_.over[i];
        if (now == before) continue;
        // Only a picture that moved (or changed its size) is mended; anything else is composed anew.
        Layer placed = now;
        // With the old place put in, equality covers all but the position. The texture pointers
        // are compared separately because == checks only that both are set.
        placed.dst = before.dst;
        if (!now.texture || now.texture != before.texture || !(placed == before)) return false;
        // The old place must show what lay beneath the picture, and the new place must show the
        // picture.
        dirty(before.dst);
        dirty(now.dst);
        if (moved_.size() > kMostMoves) return false;
    }
    if (moved_.empty()) return true;
    // Worth it only where drawing the backdrop again costs more than copying the composition and
    // drawing each mended place's layers there: under a shade or a large panel, not over the bare
    // background. Pixels touched stand for the cost.
    const long long whole = static_cast<long long>(width()) * height();
    auto covered = [&](const Layer& layer) {
        if (!layer.texture && !layer.parts) return output; // a fill covers the output
        SDL_Rect place = toRect(layer.dst);
        return SDL_IntersectRect(&place, &output, &place) ? place : SDL_Rect{0, 0, 0, 0};
    };
    // Example: on 1000 x 500 a 100 x 100 picture moves clear of its old place. Under a shade,
    // drawing again costs 500000 + 500000 + 10000 = 1010000 and mending 500000 + 20000 + 30000 =
    // 550000, so it mends. Without the shade it is 510000 against 530000, so it does not.
    long long drawAgain = whole;
    for (const Layer& layer : held_.over) {
        const SDL_Rect place = covered(layer);
        drawAgain += static_cast<long long>(place.w) * place.h;
    }
    long long mend = whole;
    for (const SDL_Rect& place : moved_) {
        // Starts at 1 for the base picture, which is repainted in each place.
        long long layers = 1;
        for (const Layer& layer : held_.over) {
            const SDL_Rect under = covered(layer);
            layers += SDL_HasIntersection(&place, &under) ? 1 : 0;
        }
        mend += static_cast<long long>(place.w) * place.h * layers;
    }
    return area <= whole && mend < drawAgain;
}

bool Backdrop::mendMoves() {
    if (!composable(held_.over.size())) return false;
    const LockedPixels out(composite_.get());
    if (!out.ok()) return false;
    // Places may overlap: each repaint starts from the unblended picture, so no layer is blended
    // twice onto the same pixels.
    for (const SDL_Rect& place : moved_) paint(out.view(), place, held_.over.size());
    SDL_SetTextureBlendMode(composite_.get(), SDL_BLENDMODE_NONE);
    // The picture and its rectangles need no update, as flush mends only when they match the
    // composed ones.
    composed_.over = held_.over;
    ++mends_;
    return true;
}

void Backdrop::flush() {
    if (!holding_) return;
    holding_ = false;
    const std::size_t kept = composedValid_ ? sharedLayers(composed_) : kNoBase;
    // Pictures that drift over a still backdrop (the decorations under a screen's panel) are mended
    // where they were and are in the composition, instead of the whole backdrop being drawn again.
    if (kept != kNoBase && findMoves() && !moved_.empty() && mendMoves()) {
        SDL_RenderCopy(renderer_, composite_.get(), nullptr, nullptr);
        lastFrame_ = held_;
        return;
    }
    // The layers that lie still under moving ones (the shade under a box that bounces) are composed
    // once; what changes from frame to frame is drawn over that composition.
    const std::size_t stable = sharedLayers(lastFrame_);
    // A stack seen for the first time is drawn straight, composed on the second frame and reused
    // from the third. If the composite holds 1 layer but 2 have now held still, `stable` exceeds
    // `kept` and a longer prefix is composed.
    std::size_t drawnFrom = kNoBase;
    if (kept != kNoBase && kept == composed_.over.size() && kept > 0 && (stable == kNoBase || stable <= kept)) {
        drawnFrom = kept;
    } else if (stable != kNoBase && stable > 0 && compose(stable)) {
        drawnFrom = stable;
    }
    if (drawnFrom != kNoBase) {
        SDL_RenderCopy(renderer_, composite_.get(), nullptr, nullptr);
        drawLayers(drawnFrom, held_.over.size());
    } else {
        drawBase(heldTexture_);
        drawLayers(0, held_.over.size());
    }
    lastFrame_ = held_;
}

} // namespace grumb
