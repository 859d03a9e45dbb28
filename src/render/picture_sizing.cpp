#include "render/picture_sizing.h"

#include "ui/node.h"

#include <algorithm>
#include <cmath>

namespace grumb {

SDL_FRect snapToPixels(const SDL_FRect& r) {
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::max(1.0f, std::round(r.x + r.w) - x0), std::max(1.0f, std::round(r.y + r.h) - y0)};
}

SDL_FRect fitToPicture(SDL_FRect r, SDL_FPoint natural, bool fitted) {
    if (!fitted) return r;
    const float k = std::min(r.w / natural.x, r.h / natural.y);
    const float w = natural.x * k, h = natural.y * k;
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

float squashOf(const Node& node) {
    const Vec2 s = node.layout.scale;
    return s.y > 0.0f && s.x > 0.0f && s.x < s.y ? s.x / s.y : 1.0f;
}

namespace {
// The pixels a node's picture covers over `box` (pixels, unturned): unsquashed (a turning card
// squashes one texture instead of asking for a new width every frame; an element squashed sideways
// by its scale is drawn from the texture of its unsquashed box, as texts are) and fitted to the
// picture's aspect where it keeps it.
SDL_FRect pictureBox(const Node& node, const SDL_FRect& box, SDL_FPoint natural, bool fitted) {
    const float squash = squashOf(node);
    SDL_FRect unsquashed = box;
    if (squash < 1.0f) {
        unsquashed.w = box.w / squash;
        unsquashed.x = box.x + (box.w - unsquashed.w) * 0.5f;
    }
    return snapToPixels(fitToPicture(unsquashed, natural, fitted));
}

bool keepsAspect(const ImageComponent& image, SDL_FPoint natural) {
    return image.preserveAspect && natural.x > 0 && natural.y > 0;
}
} // namespace

void PictureSizing::beginFrame() {
    ++frame_;
    sizes_.forgetUnseen(frame_);
}

PictureSizing::Sized PictureSizing::forDrawing(const Node& node, const SDL_FRect& box, SDL_FPoint natural,
                                               Uint8 alpha) {
    const ImageComponent& image = *node.image;
    const bool fitted = keepsAspect(image, natural);
    const SDL_FRect whole = pictureBox(node, box, natural, fitted);
    const int wantW = static_cast<int>(whole.w);
    const int wantH = static_cast<int>(whole.h);
    const Vec2 s = node.layout.scale;
    const bool unscaled = std::abs(s.x - 1.0f) < 1e-4f && std::abs(s.y - 1.0f) < 1e-4f;
    const DrawnSizes::Seen seen = sizes_.seen(&node, wantW, wantH, alpha, frame_);
    // SDL's software renderer rotates, then blends an alpha-modulated copy several times slower than
    // a plain one: a picture turning at a steady opacity has it in its pixels instead.
    const bool baked = seen.steadyAlpha && alpha < 255 && node.rect.rotation != 0.0f &&
                       image.fill == FillMethod::None && !node.vertexColours;
    const Uint8 bakedAlpha = baked ? alpha : 255;
    PictureRequest request =
        seen.steady && unscaled
            ? PictureRequest{image.picture, wantW, wantH, true, fitted, bakedAlpha}
            : PictureRequest{image.picture, seen.largestW, seen.largestH, false, fitted, bakedAlpha};
    return {request, natural, fitted};
}

int PictureSizing::ahead(const Node& node, std::string_view picture, SDL_FRect box, SDL_FPoint natural,
                         float pixelsPerUnit, PictureRequest out[2]) const {
    const bool fitted = keepsAspect(*node.image, natural);
    // The sizes the node's own picture was drawn at: exact where it held still, and the largest it
    // reached, stepped, for its animation.
    const Vec2 s = node.layout.scale;
    const float scale = std::max(s.x, s.y) > 0.0f ? std::max(s.x, s.y) : 1.0f;
    box.w /= scale;
    box.h /= scale;
    // A template never shown has no layout yet: a fixed-size one is drawn at its size.
    const RectTransform& r = node.rect;
    if ((box.w < 1.0f || box.h < 1.0f) && r.anchorMin.x == r.anchorMax.x && r.anchorMin.y == r.anchorMax.y)
        box = {0.0f, 0.0f, r.size.x * pixelsPerUnit, r.size.y * pixelsPerUnit};
    if (box.w < 1.0f || box.h < 1.0f) return 0;
    const SDL_FRect whole = pictureBox(node, box, natural, fitted);
    out[0] = {picture, static_cast<int>(whole.w), static_cast<int>(whole.h), true, fitted, 255};
    const std::optional<DrawnSizes::Seen> seen = sizes_.find(&node);
    if (!seen || (seen->largestW <= whole.w && seen->largestH <= whole.h)) return 1;
    out[1] = {picture, seen->largestW, seen->largestH, false, fitted, 255};
    return 2;
}

} // namespace grumb
