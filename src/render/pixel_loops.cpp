/*
 * Fills and copies ARGB8888 pixels directly in memory, with integer arithmetic that follows SDL's
 * rounding. blendFill and copyPixels both cut their target with visible before touching a row, and
 * copyPixels picks a plain or a modulated blend for each texel. To draw from a texture, a caller
 * checks it with readableTexture, then holds a LockedPixels while its view is in use.
 */
#include "render/pixel_loops.h"

#include "render/picture_raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace grumb {

namespace {
// v / 255 for v up to 255 * 255, as SDL's blitters divide.
inline Uint32 div255(Uint32 v) {
    // Exact without a division: 65025 becomes 65026, plus 254 is 65280, and shifted by 8 gives
    // 255; 254 gives 0 and 255 gives 1.
    ++v;
    return (v + (v >> 8)) >> 8;
}

inline Uint32* row(const PixelView& view, int y) {
    return reinterpret_cast<Uint32*>(view.pixels + static_cast<std::ptrdiff_t>(y) * view.pitch);
}

// A blended copy of an unmodulated texel, as SDL's per-pixel alpha blit between ARGB8888 surfaces
// rounds it on x86-64 (its MMX path): each channel's two products shifted down apart.
inline Uint32 blendPlain(Uint32 s, Uint32 d) {
    const Uint32 alpha = s >> 24;
    if (alpha == 0) return d;
    // The shift by 8 below divides by 256, so without this case an opaque channel of 255 would
    // come out as 254.
    if (alpha == 255) return s;
    const Uint32 keep = 255 - alpha;
    auto channel = [&](int shift, Uint32 weight) {
        // Each product is cut down before the sum: 200 at alpha 128 over 100 gives 100 + 49 = 149.
        return (((s >> shift) & 0xffu) * weight >> 8) + (((d >> shift) & 0xffu) * keep >> 8);
    };
    return channel(24, 255) << 24 | channel(16, alpha) << 16 | channel(8, alpha) << 8 | channel(0, alpha);
}

// A copy of a modulated texel, blended or not, as SDL's generic blitter makes it.
inline Uint32 blendModulated(Uint32 s, Uint32 d, const CopyStyle& style) {
    Uint32 sa = div255((s >> 24) * style.a);
    Uint32 sr = div255(((s >> 16) & 0xffu) * style.r);
    Uint32 sg = div255(((s >> 8) & 0xffu) * style.g);
    Uint32 sb = div255((s & 0xffu) * style.b);
    // An unblended copy keeps its colours unweighted by alpha and ignores what lies beneath.
    if (!style.blend) return sa << 24 | sr << 16 | sg << 8 | sb;
    // Weights the colours by the modulated alpha; at 255 this would change nothing.
    if (sa < 255) {
        sr = div255(sr * sa);
        sg = div255(sg * sa);
        sb = div255(sb * sa);
    }
    // A weighted colour is at most sa and the share of the destination at most 255 - sa, so no sum
    // passes 255 and spills into the next channel.
    const Uint32 keep = 255 - sa;
    const Uint32 dr = sr + div255(keep * ((d >> 16) & 0xffu));
    const Uint32 dg = sg + div255(keep * ((d >> 8) & 0xffu));
    const Uint32 db = sb + div255(keep * (d & 0xffu));
    const Uint32 da = sa + div255(keep * (d >> 24));
    return da << 24 | dr << 16 | dg << 8 | db;
}

// `rect` cut to `clip` and to the view.
SDL_Rect visible(const PixelView& dst, const SDL_Rect& clip, const SDL_Rect& rect) {
    const SDL_Rect all{0, 0, dst.width, dst.height};
    SDL_Rect out{0, 0, 0, 0};
    SDL_Rect cut{0, 0, 0, 0};
    // No overlap gives an empty rectangle, which callers recognise by its zero width and height.
    if (!SDL_IntersectRect(&rect, &clip, &cut) || !SDL_IntersectRect(&cut, &all, &out)) return {0, 0, 0, 0};
    return out;
}
} // namespace

void blendFill(const PixelView& dst, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color colour) {
    const SDL_Rect at = visible(dst, clip, rect);
    if (at.w <= 0 || at.h <= 0) return;
    const Uint32 a = colour.a;
    const Uint32 keep = 255 - a;
    // The colour's own share is the same for every pixel, so it is worked out once.
    const Uint32 r = div255(colour.r * a), g = div255(colour.g * a), b = div255(colour.b * a);
    for (int y = at.y; y < at.y + at.h; ++y) {
        Uint32* line = row(dst, y);
        for (int x = at.x; x < at.x + at.w; ++x) {
            const Uint32 d = line[x];
            line[x] = (div255(keep * (d >> 24)) + a) << 24 | (div255(keep * ((d >> 16) & 0xffu)) + r) << 16 |
                      (div255(keep * ((d >> 8) & 0xffu)) + g) << 8 | (div255(keep * (d & 0xffu)) + b);
        }
    }
}

void copyPixels(const PixelView& dst, const SDL_Rect& clip, const PixelView& from, const SDL_Rect& src,
                const SDL_Rect& to, const CopyStyle& style) {
    // Texels are read below without further bounds checks, so the source part must lie wholly
    // inside `from`. The check on `to` also keeps the step divisions from dividing by zero.
    if (src.w <= 0 || src.h <= 0 || to.w <= 0 || to.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > from.width ||
        src.y + src.h > from.height)
        return;
    const SDL_Rect at = visible(dst, clip, to);
    if (at.w <= 0 || at.h <= 0) return;
    // SDL's nearest stretch: 16.16 steps from half a step in, over the whole destination rectangle.
    const std::uint64_t stepX = (static_cast<std::uint64_t>(src.w) << 16) / static_cast<std::uint64_t>(to.w);
    const std::uint64_t stepY = (static_cast<std::uint64_t>(src.h) << 16) / static_cast<std::uint64_t>(to.h);
    // With equal sizes the step is 65536 and the start 32768, so pixel n reads texel n. Four
    // texels over eight pixels step by 32768 from 16384, so each texel is read twice.
    const bool unscaled = src.w == to.w && src.h == to.h;
    // The bitwise and is 255 only when all four modulations are 255.
    const bool plain = (style.r & style.g & style.b & style.a) == 255;
    // Pixels cut off on the left still count as steps, so clipping does not shift the sampling:
    // with to.x 10 and at.x 13, sampling starts three steps in.
    const std::uint64_t firstX = stepX / 2 + static_cast<std::uint64_t>(at.x - to.x) * stepX;
    for (int y = at.y; y < at.y + at.h; ++y) {
        const std::uint64_t posY = stepY / 2 + static_cast<std::uint64_t>(y - to.y) * stepY;
        const Uint32* texels = row(from, src.y + static_cast<int>(posY >> 16)) + src.x;
        Uint32* line = row(dst, y) + at.x;
        if (unscaled && plain && !style.blend) {
            // memcpy requires that the two rows do not overlap in memory.
            std::memcpy(line, texels + (at.x - to.x), static_cast<size_t>(at.w) * 4);
            continue;
        }
        std::uint64_t posX = firstX;
        for (int x = 0; x < at.w; ++x, posX += stepX) {
            const Uint32 s = texels[posX >> 16];
            line[x] = plain ? (style.blend ? blendPlain(s, line[x]) : s) : blendModulated(s, line[x], style);
        }
    }
}

bool readableTexture(SDL_Texture* texture, bool scaled) {
    Uint32 format = 0;
    int access = 0;
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    if (!texture || SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0 ||
        format != kTexturePixelFormat || access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    // The filter matters only when scaling, because copyPixels takes the nearest texel and could
    // not reproduce a smoothed one.
    return !scaled || (SDL_GetTextureScaleMode(texture, &scaleMode) == 0 && scaleMode == SDL_ScaleModeNearest);
}

LockedPixels::LockedPixels(SDL_Texture* texture) : texture_(texture) {
    int w = 0, h = 0;
    void* pixels = nullptr;
    int pitch = 0;
    // Locking flushes whatever queued draw still reads or writes the texture.
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 ||
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        // Forgetting the texture keeps the destructor from unlocking what was never locked; view_
        // stays empty, so ok() is false.
        texture_ = nullptr;
        return;
    }
    view_ = {static_cast<Uint8*>(pixels), pitch, w, h};
}

LockedPixels::~LockedPixels() {
    if (texture_) SDL_UnlockTexture(texture_);
}

} // namespace grumb
