#include "render/software_rotator.h"

#include "render/picture_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace grumb {

namespace {
// x * m / 255, rounded as SDL's blitters round a modulation.
inline Uint32 modulate(Uint32 x, Uint32 m) {
    Uint32 v = x * m + 1;
    v += v >> 8;
    return v >> 8;
}

inline Uint32 modulatePixel(Uint32 p, Uint32 r, Uint32 g, Uint32 b, Uint32 a) {
    return modulate(p >> 24, a) << 24 | modulate((p >> 16) & 0xff, r) << 16 | modulate((p >> 8) & 0xff, g) << 8 |
           modulate(p & 0xff, b);
}

// The steps i in [0, count) where start + i * step lies in [0, limit).
void clampSpan(double start, double step, double limit, int count, int& from, int& to) {
    if (std::abs(step) < 1e-12) {
        if (start < 0.0 || start >= limit) to = from;
        return;
    }
    double a = (0.0 - start) / step;
    double b = (limit - start) / step;
    if (a > b) std::swap(a, b);
    from = std::max(from, static_cast<int>(std::floor(a)));
    to = std::min(to, std::min(count, static_cast<int>(std::ceil(b)) + 1));
}
} // namespace

bool SoftwareRotator::copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double degrees,
                           bool mirrored) {
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || format != kTexturePixelFormat ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_GetTextureBlendMode(texture, &blend) != 0 ||
        blend != SDL_BLENDMODE_BLEND || SDL_GetTextureScaleMode(texture, &scaleMode) != 0 ||
        scaleMode != SDL_ScaleModeNearest || SDL_GetRenderTarget(renderer_) != nullptr || src.w <= 0 || src.h <= 0 ||
        dst.w <= 0.0f || dst.h <= 0.0f || src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > th) {
        return false;
    }
    SDL_Texture* scratch = scratch_.get();
    if (!scratch) return false;
    SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_BLEND);

    // The turned box's bounds on the output, cut to the output and the clip.
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double cx = dst.x + dst.w * 0.5, cy = dst.y + dst.h * 0.5;
    const double hw = dst.w * 0.5, hh = dst.h * 0.5;
    const double ex = std::abs(hw * c) + std::abs(hh * s), ey = std::abs(hw * s) + std::abs(hh * c);
    SDL_Rect box{static_cast<int>(std::floor(cx - ex)), static_cast<int>(std::floor(cy - ey)), 0, 0};
    box.w = static_cast<int>(std::ceil(cx + ex)) - box.x;
    box.h = static_cast<int>(std::ceil(cy + ey)) - box.y;
    SDL_Rect limit{0, 0, scratch_.width(), scratch_.height()};
    if (SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&limit, &clip, &limit)) return true;
    }
    if (!SDL_IntersectRect(&box, &limit, &box)) return true;

    void* texels = nullptr;
    int texelPitch = 0;
    if (SDL_LockTexture(texture, nullptr, &texels, &texelPitch) != 0) return false;
    void* out = nullptr;
    int outPitch = 0;
    if (SDL_LockTexture(scratch, &box, &out, &outPitch) != 0) {
        SDL_UnlockTexture(texture);
        return false;
    }
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    const bool modulated = (r & g & b & a) != 255;
    const bool tinted = (r & g & b) != 255; // a colour besides the opacity: rare, four products a pixel

    // An output pixel's offset from the centre, turned back, is its place in the unturned box; scaled
    // to the source rectangle it is the texel. Along a row both texel coordinates step evenly.
    const double kx = src.w / static_cast<double>(dst.w), ky = src.h / static_cast<double>(dst.h);
    const double mirror = mirrored ? -1.0 : 1.0;
    const double du = mirror * c * kx, dv = -s * ky;
    constexpr double kOne = 65536.0;
    const auto stepU = static_cast<std::int64_t>(std::llround(du * kOne));
    const auto stepV = static_cast<std::int64_t>(std::llround(dv * kOne));
    const auto* base = static_cast<const Uint8*>(texels);
    const auto uLimit = static_cast<std::uint64_t>(src.w) << 16;
    const auto vLimit = static_cast<std::uint64_t>(src.h) << 16;
    for (int row = 0; row < box.h; ++row) {
        auto* line = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + static_cast<std::ptrdiff_t>(row) * outPitch);
        const double py = box.y + row + 0.5 - cy;
        const double px = box.x + 0.5 - cx;
        const double u0 = (mirror * (px * c + py * s) + hw) * kx;
        const double v0 = (-px * s + py * c + hh) * ky;
        // The row's span of pixels that land inside the source; what lies around it is cleared.
        int from = 0, to = box.w;
        clampSpan(u0, du, src.w, box.w, from, to);
        clampSpan(v0, dv, src.h, box.w, from, to);
        from = std::clamp(from, 0, box.w);
        to = std::clamp(to, from, box.w);
        std::memset(line, 0, static_cast<size_t>(from) * 4);
        std::memset(line + to, 0, static_cast<size_t>(box.w - to) * 4);
        std::int64_t u = std::llround((u0 + du * from) * kOne);
        std::int64_t v = std::llround((v0 + dv * from) * kOne);
        for (int x = from; x < to; ++x, u += stepU, v += stepV) {
            // The span is found in floating point: a pixel at its ends may still fall just outside.
            if (static_cast<std::uint64_t>(u) >= uLimit || static_cast<std::uint64_t>(v) >= vLimit) {
                line[x] = 0;
                continue;
            }
            const auto* texelRow = reinterpret_cast<const Uint32*>(
                base + static_cast<std::ptrdiff_t>(src.y + static_cast<int>(v >> 16)) * texelPitch);
            const Uint32 p = texelRow[src.x + static_cast<int>(u >> 16)];
            line[x] = !modulated ? p
                      : tinted   ? modulatePixel(p, r, g, b, a)
                                 : (p & 0xffffffu) | modulate(p >> 24, a) << 24;
        }
    }
    SDL_UnlockTexture(scratch);
    SDL_UnlockTexture(texture);
    SDL_RenderCopy(renderer_, scratch, &box, &box);
    return true;
}

} // namespace grumb
