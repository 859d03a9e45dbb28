#include "render/nine_slice.h"

#include "render/pixel_loops.h"
#include "render/software_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace grumb {

namespace {
constexpr int kPad = 1;

uint32_t* pixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch) + x;
}
} // namespace

SDL_Rect slicedPartRect(const SlicedTexture& sliced, int col, int row) {
    int x = kPad + col * 2 * kPad;
    for (int i = 0; i < col; ++i) x += sliced.cols[i];
    int y = kPad + row * 2 * kPad;
    for (int i = 0; i < row; ++i) y += sliced.rows[i];
    return {x, y, sliced.cols[col], sliced.rows[row]};
}

SDL_Surface* padSlicedSurface(SDL_Surface* source, const int cols[3], const int rows[3]) {
    SDL_Surface* src = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!src) return nullptr;
    const int width = cols[0] + cols[1] + cols[2] + 6 * kPad;
    const int height = rows[0] + rows[1] + rows[2] + 6 * kPad;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        SDL_FreeSurface(src);
        return nullptr;
    }
    SDL_FillRect(out, nullptr, 0);
    SlicedTexture layout;
    std::copy(cols, cols + 3, layout.cols);
    std::copy(rows, rows + 3, layout.rows);
    SDL_LockSurface(src);
    SDL_LockSurface(out);
    int srcY = 0;
    for (int row = 0; row < 3; ++row) {
        int srcX = 0;
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect at = slicedPartRect(layout, col, row);
            if (at.w > 0 && at.h > 0) {
                // The part and its padding: each padded pixel takes the nearest pixel of the part.
                for (int y = -kPad; y < at.h + kPad; ++y) {
                    const int sy = srcY + std::clamp(y, 0, at.h - 1);
                    for (int x = -kPad; x < at.w + kPad; ++x) {
                        const int sx = srcX + std::clamp(x, 0, at.w - 1);
                        *pixelAt(out, at.x + x, at.y + y) = *pixelAt(src, sx, sy);
                    }
                }
            }
            srcX += cols[col];
        }
        srcY += rows[row];
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(src);
    SDL_FreeSurface(src);
    return out;
}

void findUniformParts(SDL_Surface* padded, SlicedTexture& sliced) {
    SDL_LockSurface(padded);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect at = slicedPartRect(sliced, col, row);
            std::vector<SDL_Color>& colours = sliced.rowColours[row][col];
            colours.clear();
            bool flat = at.w > 0 && at.h > 0;
            for (int y = 0; flat && y < at.h; ++y) {
                const uint32_t first = *pixelAt(padded, at.x, at.y + y);
                for (int x = 1; flat && x < at.w; ++x) flat = *pixelAt(padded, at.x + x, at.y + y) == first;
                SDL_Color c;
                SDL_GetRGBA(first, padded->format, &c.r, &c.g, &c.b, &c.a);
                colours.push_back(c);
            }
            if (!flat) colours.clear();
        }
    SDL_UnlockSurface(padded);
}

void nineSliceEdges(float start, float length, int border0, int border1, int edges[4]) {
    const int first = static_cast<int>(std::lround(start));
    const int last = std::max(first, static_cast<int>(std::lround(start + length)));
    const int span = last - first;
    int b0 = border0;
    int b1 = border1;
    if (b0 + b1 > span && b0 + b1 > 0) {
        b0 = static_cast<int>(std::lround(static_cast<float>(span) * static_cast<float>(border0) /
                                          static_cast<float>(border0 + border1)));
        b1 = span - b0;
    }
    edges[0] = first;
    edges[1] = first + b0;
    edges[2] = last - b1;
    edges[3] = last;
}

namespace {
// Fills `d` with a part of flat rows, each screen row taking the part's nearest row as a stretch would,
// rows of one colour together: `fill(band, colour)` for each band, the colour modulated by `tint`
// (the texture's colour and alpha modulation).
template <typename Fill>
void fillRows(const std::vector<SDL_Color>& rows, const SDL_Rect& d, const Uint8 tint[4], Fill&& fill) {
    const int source = static_cast<int>(rows.size());
    auto modulated = [&](Uint8 v, int i) { return static_cast<Uint8>(v * tint[i] / 255); };
    auto colourAt = [&](int y) {
        const SDL_Color& c = rows[static_cast<size_t>(std::min(source - 1, (2 * y + 1) * source / (2 * d.h)))];
        return SDL_Color{modulated(c.r, 0), modulated(c.g, 1), modulated(c.b, 2), modulated(c.a, 3)};
    };
    int y = 0;
    while (y < d.h) {
        const SDL_Color c = colourAt(y);
        int end = y + 1;
        while (end < d.h) {
            const SDL_Color next = colourAt(end);
            if (next.r != c.r || next.g != c.g || next.b != c.b || next.a != c.a) break;
            ++end;
        }
        if (c.a > 0) fill(SDL_Rect{d.x, d.y + y, d.w, end - y}, c);
        y = end;
    }
}

// Trims a part stretched from `src` to `d` to what lies inside `bounds`, cutting `src` in proportion:
// SDL's software renderer makes a temporary surface for every scaled copy that crosses the output's
// edge (a panel wider than the screen), and the scaler copies only what fits its scratch texture.
void trimToBounds(SDL_Rect& src, SDL_Rect& d, const SDL_Rect& bounds) {
    auto trim = [](int& srcAt, int& srcLen, int& at, int& len, int lo, int hi) {
        const int from = std::max(at, lo);
        const int to = std::min(at + len, hi);
        if (from == at && to == at + len) return;
        if (to <= from) {
            len = 0;
            return;
        }
        const long long scaledLen = srcLen;
        const int srcFrom = srcAt + static_cast<int>(static_cast<long long>(from - at) * scaledLen / len);
        const int srcTo = srcAt + static_cast<int>((static_cast<long long>(to - at) * scaledLen + len - 1) / len);
        srcAt = srcFrom;
        srcLen = std::max(1, srcTo - srcFrom);
        at = from;
        len = to - from;
    };
    trim(src.x, src.w, d.x, d.w, bounds.x, bounds.x + bounds.w);
    trim(src.y, src.h, d.y, d.h, bounds.y, bounds.y + bounds.h);
}

// Visits the parts of the picture drawn over `dst`, placed on whole pixels, skipping those outside
// `clip` (when not null): `fill(band, colour)` for the bands of parts whose rows are flat and
// `copy(part, shown)` for the others, trimmed to `bounds` when stretched. With `fillFlat` false every
// part is copied whole.
template <typename Fill, typename Copy>
void forEachPart(const SlicedTexture& sliced, const SDL_FRect& dst, const Uint8 tint[4], const SDL_Rect* clip,
                 const SDL_Rect& bounds, bool fillFlat, Fill&& fill, Copy&& copy) {
    int xs[4];
    int ys[4];
    nineSliceEdges(dst.x, dst.w, sliced.cols[0], sliced.cols[2], xs);
    nineSliceEdges(dst.y, dst.h, sliced.rows[0], sliced.rows[2], ys);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src = slicedPartRect(sliced, col, row);
            const SDL_Rect d{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            if (clip && !SDL_HasIntersection(&d, clip)) continue;
            if (!fillFlat) {
                copy(src, d);
                continue;
            }
            if (!sliced.rowColours[row][col].empty()) {
                fillRows(sliced.rowColours[row][col], d, tint, fill);
                continue;
            }
            SDL_Rect part = src;
            SDL_Rect shown = d;
            if (part.w != shown.w || part.h != shown.h) trimToBounds(part, shown, bounds);
            if (shown.w > 0 && shown.h > 0) copy(part, shown);
        }
    }
}
} // namespace

void drawNineSlice(SDL_Renderer* renderer, const SlicedTexture& sliced, const SDL_FRect& dst,
                   SoftwareScaler* software) {
    if (!sliced.texture) return;
    Uint8 tint[4] = {255, 255, 255, 255};
    SDL_GetTextureColorMod(sliced.texture, &tint[0], &tint[1], &tint[2]);
    SDL_GetTextureAlphaMod(sliced.texture, &tint[3]);
    SDL_BlendMode drawMode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &drawMode);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Parts outside the clip are skipped: a backdrop mends a few small places of a large panel.
    SDL_Rect clip{0, 0, 0, 0};
    const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(renderer, &clip);
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &viewport);
    const SDL_Rect bounds{0, 0, viewport.w, viewport.h};
    forEachPart(
        sliced, dst, tint, clipped ? &clip : nullptr, bounds, software != nullptr,
        [&](const SDL_Rect& band, SDL_Color c) {
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer, &band);
        },
        [&](const SDL_Rect& part, const SDL_Rect& shown) {
            if (!software || !software->copy(sliced.texture, part, shown))
                SDL_RenderCopy(renderer, sliced.texture, &part, &shown);
        });
    SDL_SetRenderDrawBlendMode(renderer, drawMode);
}

void drawNineSlice(const PixelView& canvas, const SDL_Rect& clip, const SlicedTexture& sliced, const PixelView& texels,
                   const SDL_FRect& dst, SDL_Color tint) {
    const Uint8 mod[4] = {tint.r, tint.g, tint.b, tint.a};
    const SDL_Rect bounds{0, 0, canvas.width, canvas.height};
    const CopyStyle style{tint.r, tint.g, tint.b, tint.a, true};
    forEachPart(
        sliced, dst, mod, &clip, bounds, true,
        [&](const SDL_Rect& band, SDL_Color c) { blendFill(canvas, clip, band, c); },
        [&](const SDL_Rect& part, const SDL_Rect& shown) { copyPixels(canvas, clip, texels, part, shown, style); });
}

} // namespace grumb
