/*
 * Turns picture bytes into SDL surfaces and surfaces into textures. rasterisePicture decodes the
 * bytes, first passing an SVG through svgStretchedTo when its aspect differs from the size asked
 * for. PictureWorker::run then hands the surface to inTextureFormat and, for a baked opacity, to
 * multiplyAlpha. textureFromSurface is the one step here that needs a renderer, and it leaves the
 * surface it is given to its caller.
 */
#include "render/picture_raster.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace grumb {

namespace {
// Removes attribute `name` (with its quoted value) from an element's start tag, if present.
void removeAttribute(std::string& tag, std::string_view name) {
    // The search finds the name anywhere in the tag, so a hit counts only with whitespace before
    // it and =" right after it: for "width", the one inside stroke-width="2" is passed over.
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        const bool startsName = at > 0 && std::string_view(" \n\t\r").find(tag[at - 1]) != std::string_view::npos;
        const size_t valueAt = at + name.size();
        if (!startsName || tag.compare(valueAt, 2, "=\"") != 0) continue;
        const size_t end = tag.find('"', valueAt + 2);
        // A value with no closing quote leaves the tag as it was.
        if (end == std::string::npos) return;
        // The whitespace before the name goes as well, so removing width from <svg width="96"
        // id="a" leaves <svg id="a".
        tag.erase(at - 1, end + 1 - (at - 1));
        return;
    }
}

bool allOpaque(SDL_Surface* surface) {
    // A format without alpha bits has no transparency to look for.
    if (!surface->format->Amask) return true;
    const Uint32 mask = surface->format->Amask;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are reached through the pitch, which is in bytes and may be larger than four times
        // the width.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}
} // namespace

std::string svgStretchedTo(std::string_view svg, int width, int height, float naturalW, float naturalH) {
    const size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return {};
    const size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return {};
    // The tag stops short of its '>', which comes back with the rest of the file when the pieces
    // are joined.
    std::string tag(svg.substr(open, close - open));
    const bool hasViewBox = tag.find(" viewBox=\"") != std::string::npos;
    // The view box is what maps the drawing's units onto the new size. Without one it must be
    // built from the natural size, so a size that is not positive leaves nothing to build it from.
    if (!hasViewBox && (naturalW <= 0.0f || naturalH <= 0.0f)) return {};
    // The old attributes go first, since an XML element may not carry the same attribute twice.
    removeAttribute(tag, "width");
    removeAttribute(tag, "height");
    removeAttribute(tag, "preserveAspectRatio");
    std::string sized = " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                        "\" preserveAspectRatio=\"none\"";
    // A 96 x 48 picture without a view box gets viewBox="0 0 96 48".
    if (!hasViewBox)
        sized += " viewBox=\"0 0 " + std::to_string(std::lround(naturalW)) + " " +
                 std::to_string(std::lround(naturalH)) + "\"";
    // Position 4 is just past "<svg", ahead of the attributes that were kept.
    tag.insert(4, sized);
    std::string out;
    out.reserve(svg.size() + sized.size());
    out.append(svg.substr(0, open)).append(tag).append(svg.substr(close));
    return out;
}

SDL_Surface* rasterisePicture(std::string_view bytes, bool svg, int width, int height, bool stretch, float naturalW,
                              float naturalH) {
    std::string stretched;
    if (svg && stretch && naturalW > 0.0f && naturalH > 0.0f) {
        // Only when the aspect differs: otherwise the file rasterises to this size as it is.
        const float k = std::min(static_cast<float>(width) / naturalW, static_cast<float>(height) / naturalH);
        // A 100 x 50 picture asked for at 200 x 100 has k = 2 and comes out at exactly that size,
        // so it is left alone; at 200 x 200, k is still 2 but the height would be 100, so the SVG
        // is rewritten.
        if (std::lround(naturalW * k) != width || std::lround(naturalH * k) != height)
            stretched = svgStretchedTo(bytes, width, height, naturalW, naturalH);
    }
    // An SVG that could not be rewritten falls back to its own bytes. The view may point into
    // `stretched`, which therefore has to live until decoding is over.
    const std::string_view source = stretched.empty() ? bytes : std::string_view(stretched);
    SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
    // Neither loader closes the stream (the 0 tells IMG_Load_RW not to), so the one close below
    // serves both.
    SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return surface;
}

SDL_Surface* inTextureFormat(SDL_Surface* surface) {
    // Null passes straight through, so a failed rasterisation can be handed in unchecked.
    if (!surface || surface->format->format == kTexturePixelFormat) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kTexturePixelFormat, 0);
    SDL_FreeSurface(surface);
    return converted;
}

void multiplyAlpha(SDL_Surface* surface, Uint8 alpha) {
    const SDL_PixelFormat* format = surface->format;
    const bool eightBitAlpha = format->BytesPerPixel == 4 && format->Amask != 0 && format->Aloss == 0;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * surface->pitch);
        if (eightBitAlpha) {
            // The alpha byte scaled in place: the colour bits stay as they are.
            const Uint32 mask = format->Amask;
            const Uint32 shift = format->Ashift;
            for (int x = 0; x < surface->w; ++x) {
                const Uint32 a = (row[x] & mask) >> shift;
                // The division rounds down: a pixel alpha of 200 at `alpha` 128 becomes 25600 /
                // 255 = 100.
                row[x] = (row[x] & ~mask) | ((a * alpha / 255) << shift);
            }
            continue;
        }
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(row[x], format, &r, &g, &b, &a);
            row[x] = SDL_MapRGBA(format, r, g, b, static_cast<Uint8>(a * alpha / 255));
        }
    }
    SDL_UnlockSurface(surface);
}

SDL_Texture* textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, TextureTraits* traits) {
    if (!surface) return nullptr;
    // Unlike inTextureFormat this never frees the surface passed in; a converted copy is its own
    // to free further down.
    SDL_Surface* converted = surface->format->format == kTexturePixelFormat
                                 ? surface
                                 : SDL_ConvertSurfaceFormat(surface, kTexturePixelFormat, 0);
    if (!converted) return nullptr;
    // The scan comes after the conversion because allOpaque reads each pixel as 32 bits.
    if (traits) traits->opaque = allOpaque(converted);
    // On the software renderer a streaming texture is the same surface, whose pixels the turned-copy
    // path can read; elsewhere a static one, without the CPU copy a streaming texture keeps.
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_Texture* texture = nullptr;
    if (software) {
        texture =
            SDL_CreateTexture(renderer, kTexturePixelFormat, SDL_TEXTUREACCESS_STREAMING, converted->w, converted->h);
        if (texture && SDL_UpdateTexture(texture, nullptr, converted->pixels, converted->pitch) != 0) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    }
    // Also reached on the software renderer when the streaming texture could not be made or
    // filled.
    if (!texture) texture = SDL_CreateTextureFromSurface(renderer, converted);
    if (converted != surface) SDL_FreeSurface(converted);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

} // namespace grumb
