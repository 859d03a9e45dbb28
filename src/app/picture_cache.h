#pragma once

#include "app/nine_slice.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

class Log;

// A texture to draw and what the renderer may skip for it.
struct PictureTexture {
    SDL_Texture* texture = nullptr;
    bool opaque = false;      // every pixel is fully opaque: drawn without blending where nothing else fades it
    std::uint64_t serial = 0; // which rasterisation made it, to tell a picture made again from the one kept
};

// Pictures by name, rasterised from assets/pictures/<name>.svg (or .png) at the pixel size they are
// drawn at, and kept while they fit a memory budget: past it the least recently used texture goes.
// A missing picture gives a visible placeholder and one log line.
class PictureCache {
public:
    PictureCache(SDL_Renderer* renderer, std::filesystem::path folder, Log& log);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Texture pixels kept before the least recently used textures are freed: a few screens' worth of
    // pictures at phone resolutions, well under the memory a phone gives a game.
    static constexpr std::size_t kDefaultBudgetBytes = 48u << 20;

    // A texture of the picture about `width` x `height` pixels: each side is rounded up to the next
    // 1/8 octave step, so that a size that changes every frame (an animation, the turning list) is
    // drawn from one texture scaled down by at most 9 % instead of being rasterised again. `natural` receives the
    // picture's own size in picture units.
    SDL_Texture* get(std::string_view name, int width, int height, SDL_FPoint* natural = nullptr);
    // A texture of the picture rasterised at exactly `width` x `height` pixels (stretched to it unless
    // `keepAspect`), for a picture whose drawn size holds still: it is copied one texel to one pixel,
    // far cheaper than a scaled copy. Rasterised on the first request of that size.
    // `bakedAlpha` below 255 multiplies the texture's opacity into its pixels, for a picture drawn
    // rotated at a steady opacity (a spinning glow): SDL's software renderer rotates and then blends
    // an alpha-modulated copy several times slower than a plain one.
    PictureTexture exact(std::string_view name, int width, int height, bool keepAspect, Uint8 bakedAlpha = 255);
    // The stepped texture of `get`, with its traits and, like `exact`, an opacity baked in.
    PictureTexture stepped(std::string_view name, int width, int height, Uint8 bakedAlpha = 255);
    // The picture cut into nine parts for drawing at `pixelsPerUnit` pixels per picture unit, with
    // borders of `slice` picture units (left, bottom, right, top). Its pixel size is exact (not rounded
    // up like `get`), so that the borders are drawn one texture pixel to one screen pixel.
    const SlicedTexture& sliced(std::string_view name, float pixelsPerUnit, const float slice[4]);
    // The picture's own size in picture units (its SVG width/height), or {0,0} when missing.
    SDL_FPoint naturalSize(std::string_view name);
    // Whether a texture `get` gave has no pixel that lets what lies beneath show through.
    bool opaque(SDL_Texture* texture) const { return opaque_.count(texture) != 0; }
    bool exists(std::string_view name) const;
    void setBudgetBytes(std::size_t bytes) { budgetBytes_ = bytes; }
    // Called before a rasterisation, which may free textures to make room: whoever holds textures
    // back to draw later (the renderer's backdrop) draws them first.
    void setBeforeRasterise(std::function<void()> call) { beforeRasterise_ = std::move(call); }
    // The earlier sizing (16 pixel steps up to 256, then 64), kept as the benchmarks' baseline.
    void setPixelSteps(bool on) { pixelSteps_ = on; }
    // Pixel bytes of the textures kept now, and how many pictures were rasterised since creation.
    std::size_t bytes() const { return bytes_; }
    int rasterisations() const { return rasterisations_; }
    const std::set<std::string>& missing() const { return missing_; }

private:
    struct Sized {
        int w;
        int h;
        SDL_Texture* texture;
        std::uint64_t lastUse = 0;
        bool exact = false;   // rasterised at exactly this size rather than at a step
        bool stretch = false; // filling its size whatever the picture's aspect
        bool opaque = false;
        Uint8 bakedAlpha = 255;
        std::uint64_t serial = 0;
    };
    struct Sliced {
        int w;
        int h;
        float pixelsPerUnit;
        float slice[4];
        SlicedTexture parts;
        std::uint64_t lastUse = 0;
    };
    struct Source {
        std::string bytes; // file content
        bool svg = false;
        SDL_FPoint natural{0, 0};
        bool found = false;
        std::vector<Sized> textures;
        std::list<Sliced> sliced; // a list: the renderer may hold a part's address until it draws it
    };
    Source& source(std::string_view name);
    // Rasterises and keeps a new texture of `s`.
    Sized& rasterise(Source& s, std::string_view name, int w, int h, bool exact, bool stretch, Uint8 bakedAlpha);
    SDL_Texture* placeholder();
    // Frees least recently used textures until `incoming` more bytes fit the budget.
    void makeRoom(std::size_t incoming);

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    Log& log_;
    std::map<std::string, Source, std::less<>> sources_;
    std::set<std::string> missing_;
    std::set<SDL_Texture*> opaque_;
    SDL_Texture* placeholder_ = nullptr;
    SlicedTexture placeholderSliced_;
    std::size_t budgetBytes_ = kDefaultBudgetBytes;
    std::size_t bytes_ = 0;
    std::uint64_t useClock_ = 0;
    int rasterisations_ = 0;
    bool pixelSteps_ = false;
    std::function<void()> beforeRasterise_;
};

} // namespace grumb
