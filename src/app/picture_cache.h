#pragma once

#include "app/nine_slice.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

class Log;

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
        std::vector<Sliced> sliced;
    };
    Source& source(std::string_view name);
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
};

} // namespace grumb
