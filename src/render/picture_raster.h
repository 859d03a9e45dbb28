#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

namespace grumb {

// Turning picture files into textures: the one place that rasterises and converts pixels.

// The pixel format headless targets and cached textures share.
constexpr Uint32 kTexturePixelFormat = SDL_PIXELFORMAT_ARGB8888;

// The SVG with its root element sized `width` x `height` and its view box stretched to fill that
// size whatever its aspect, so that a picture drawn stretched is rasterised at the exact pixel size
// it is drawn at. Empty when the file has no root element to rewrite.
std::string svgStretchedTo(std::string_view svg, int width, int height, float naturalW, float naturalH);

// The picture rasterised at `width` x `height` pixels (an SVG; a PNG keeps its own size). A picture
// drawn stretched (`stretch`) fills that size exactly; otherwise it keeps its aspect inside it.
// Null when it cannot be decoded.
SDL_Surface* rasterisePicture(std::string_view bytes, bool svg, int width, int height, bool stretch, float naturalW,
                              float naturalH);

// The surface in the textures' pixel format (`kTexturePixelFormat`): itself when it is already, else
// a converted copy, the surface being freed. Null when it cannot be converted (the surface is freed).
// The worker converts, so that the frame that makes the texture does not copy the pixels once more.
SDL_Surface* inTextureFormat(SDL_Surface* surface);

// Multiplies every pixel's alpha by `alpha` / 255, as a texture's alpha modulation would when drawn.
void multiplyAlpha(SDL_Surface* surface, Uint8 alpha);

// What a texture made from the surface lets the renderer skip.
struct TextureTraits {
    bool opaque = false; // every pixel fully opaque: it may be drawn without blending
};

// A texture of `surface` in ARGB8888, the format SDL's software renderer blends and scales fastest
// onto an ARGB8888 target (and the one GL takes without swizzling), with its blend mode set.
// `traits` receives what the pixels allow. On the software renderer the texture is a streaming one,
// so that its pixels can be read (see SoftwareRotator). Null when the renderer refuses it.
SDL_Texture* textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, TextureTraits* traits = nullptr);

} // namespace grumb
