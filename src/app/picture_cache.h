#pragma once

#include "app/nine_slice.h"

#include <SDL.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

class Log;

// Pictures by name, rasterised from assets/pictures/<name>.svg (or .png) at the pixel size they are
// drawn at, and kept. A missing picture gives a visible placeholder and one log line.
class PictureCache {
public:
    PictureCache(SDL_Renderer* renderer, std::filesystem::path folder, Log& log);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // A texture of the picture about `width` x `height` pixels (rounded up, so that nearby sizes share
    // one texture). `natural` receives the picture's own size in picture units.
    SDL_Texture* get(std::string_view name, int width, int height, SDL_FPoint* natural = nullptr);
    // The picture cut into nine parts for drawing at `pixelsPerUnit` pixels per picture unit, with
    // borders of `slice` picture units (left, bottom, right, top). Its pixel size is exact (not rounded
    // up like `get`), so that the borders are drawn one texture pixel to one screen pixel.
    const SlicedTexture& sliced(std::string_view name, float pixelsPerUnit, const float slice[4]);
    // The picture's own size in picture units (its SVG width/height), or {0,0} when missing.
    SDL_FPoint naturalSize(std::string_view name);
    bool exists(std::string_view name) const;
    const std::set<std::string>& missing() const { return missing_; }

private:
    struct Sized {
        int w;
        int h;
        SDL_Texture* texture;
    };
    struct Sliced {
        int w;
        int h;
        float pixelsPerUnit;
        float slice[4];
        SlicedTexture parts;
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

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    Log& log_;
    std::map<std::string, Source, std::less<>> sources_;
    std::set<std::string> missing_;
    SDL_Texture* placeholder_ = nullptr;
    SlicedTexture placeholderSliced_;
};

} // namespace grumb
