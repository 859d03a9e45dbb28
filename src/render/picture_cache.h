#pragma once

#include "render/nine_slice.h"
#include "render/picture_worker.h"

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
    Uint8 bakedAlpha = 255;   // the opacity multiplied into its pixels (255: none)
};

// A picture as the sizing stage asks for it: its name, a pixel size and how its texture is made.
struct PictureRequest {
    std::string_view name;
    int width = 0;
    int height = 0;
    bool exact = false;     // rasterised at exactly this size; else at the 1/8 octave step that holds it
    bool keepAspect = true; // exact only: fitted inside the size rather than stretched to it
    Uint8 bakedAlpha = 255; // the opacity multiplied into its pixels (255: none)
};

// Pictures by name, rasterised from assets/pictures/<name>.svg (or .png) at the pixel size they are
// drawn at, and kept while they fit a memory budget: past it the least recently used texture goes.
// A missing picture gives a visible placeholder and one log line.
//
// Rasterised on the frame's thread, or, once `setAsync(true)`, on a worker: a size not kept is then
// drawn from another size of the same picture (scaled) while the worker makes it, and only a picture
// with no size kept at all is rasterised in the frame, unless it was asked for ahead (`prefetch`) and
// is on its way: it is then left out of a frame or two until it is made.
class PictureCache {
public:
    PictureCache(SDL_Renderer* renderer, std::filesystem::path folder, Log& log);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Texture pixels kept before the least recently used textures are freed: what a screen and a box
    // opening over it show together (a background or two, the opening's glows, box and reveals, the
    // screen's own pictures), so that a box bought again, or the screen come back to, makes nothing
    // in the frame. Pictures grow with the output's area, and so does most of the budget: a fixed
    // part and so many output frames of pixels, 31 MB at 720x1280 and 72 MB at 1080x2400.
    static constexpr double kBudgetFrames = 6.5;
    static constexpr std::size_t kBudgetFixedBytes = 8u << 20;
    // The budget until an output is known: that of 720x1280.
    static constexpr std::size_t kDefaultBudgetBytes =
        kBudgetFixedBytes + static_cast<std::size_t>(kBudgetFrames * 720 * 1280 * 4);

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
    // The texture `request` asks for: `exact` or `stepped`.
    PictureTexture fetch(const PictureRequest& request) {
        return request.exact
                   ? exact(request.name, request.width, request.height, request.keepAspect, request.bakedAlpha)
                   : stepped(request.name, request.width, request.height, request.bakedAlpha);
    }
    // The picture cut into nine parts for drawing at `pixelsPerUnit` pixels per picture unit, with
    // borders of `slice` picture units (left, bottom, right, top). Its pixel size is exact (not rounded
    // up like `get`), so that the borders are drawn one texture pixel to one screen pixel.
    const SlicedTexture& sliced(std::string_view name, float pixelsPerUnit, const float slice[4]);
    // The picture's own size in picture units (its SVG width/height), or {0,0} when missing.
    SDL_FPoint naturalSize(std::string_view name);
    // Whether a texture `get` gave has no pixel that lets what lies beneath show through.
    bool opaque(SDL_Texture* texture) const { return opaque_.count(texture) != 0; }
    bool exists(std::string_view name) const;
    // Whether sizes not kept are made on the worker (see the class comment). Off by default: a
    // headless screenshot shows every picture at its exact size.
    void setAsync(bool on) { async_ = on; }
    bool async() const { return async_; }
    // Asks the worker for the picture at that size (exact, or its stepped size) unless it is kept or
    // asked for already. Does nothing when not asynchronous.
    void prefetch(std::string_view name, int width, int height, bool exact, bool keepAspect);
    void prefetch(const PictureRequest& request) {
        prefetch(request.name, request.width, request.height, request.exact, request.keepAspect);
    }
    // Asks the worker for the picture cut into nine parts as `sliced` would, unless it is kept or asked
    // for already. Does nothing when not asynchronous.
    void prefetchSliced(std::string_view name, float pixelsPerUnit, const float slice[4]);
    // Turns what the worker finished into textures; called at the start of a frame.
    void beginFrame();
    // Waits for the worker's jobs and keeps what they made.
    void finishPending();
    // Sizes asked of the worker and not yet kept.
    int pending() const { return static_cast<int>(pending_.size()); }
    // A fixed budget, whatever the output's size.
    void setBudgetBytes(std::size_t bytes) {
        budgetBytes_ = bytes;
        budgetFixed_ = true;
    }
    // Sizes the budget for an output of `width` x `height` pixels (`kBudgetFrames` of them), unless
    // one was fixed.
    void fitBudgetToOutput(int width, int height);
    std::size_t budgetBytes() const { return budgetBytes_; }
    // Called before a rasterisation, which may free textures to make room: whoever holds textures
    // back to draw later (the renderer's backdrop) draws them first.
    void setBeforeRasterise(std::function<void()> call) { beforeRasterise_ = std::move(call); }
    // The earlier sizing (16 pixel steps up to 256, then 64), kept as the benchmarks' baseline.
    void setPixelSteps(bool on) { pixelSteps_ = on; }
    // Pixel bytes of the textures kept now, how many pictures were rasterised since creation, and how
    // many of those on the frame's thread.
    std::size_t bytes() const { return bytes_; }
    int rasterisations() const { return rasterisations_; }
    int frameRasterisations() const { return frameRasterisations_; }
    // How many draws showed another size of their picture, or left it out, while its own size was
    // made on the worker (a texture of the right size with another opacity baked in looks the same
    // and does not count).
    int standIns() const { return standIns_; }
    const std::set<std::string>& missing() const { return missing_; }

private:
    struct Sized {
        int w;
        int h;
        SDL_Texture* texture;
        std::uint64_t lastUse = 0;
        std::uint64_t lastFrame = 0; // the frame that last drew it, or that kept it until one does
        bool drawn = false;          // drawn since it was kept (else it was asked for ahead)
        bool exact = false;          // rasterised at exactly this size rather than at a step
        bool stretch = false;        // filling its size whatever the picture's aspect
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
        const std::string* name = nullptr; // its key in sources_
        std::string bytes;                 // file content
        bool svg = false;
        SDL_FPoint natural{0, 0};
        bool found = false;
        float rasterScale = 1.0f; // each side's share rasterised: below 1 for a soft picture
        std::vector<Sized> textures;
        std::list<Sliced> sliced; // a list: the renderer may hold a part's address until it draws it
    };
    // What a worker job makes, to be kept when it is finished.
    struct Pending {
        Source* source = nullptr;
        int w = 0;
        int h = 0;
        bool exact = false;
        bool stretch = false;
        Uint8 bakedAlpha = 255;
        bool sliced = false; // cut into nine parts, at pixelsPerUnit with borders `slice`
        float pixelsPerUnit = 0.0f;
        float slice[4] = {0, 0, 0, 0};
        std::uint64_t id = 0;
        std::uint64_t frame = 0; // when it was asked for
        // The same picture made the same way.
        bool sameAs(const Pending& other) const;
    };
    Source& source(std::string_view name);
    // Marks a kept size as drawn in this frame.
    void use(Sized& sized);
    // Whether a kept size is on the output now: drawn in this frame or the last, or asked for ahead
    // and not yet drawn.
    bool shown(const Sized& sized) const;
    // The pixels a side of `pixels` is rasterised at: fewer for a soft picture.
    static int rasterSide(const Source& s, int pixels);
    // Rasterises and keeps a new texture of `s`.
    Sized& rasterise(Source& s, std::string_view name, int w, int h, bool exact, bool stretch, Uint8 bakedAlpha);
    // Keeps a texture made of `surface` (freed here) as a size of `s`.
    Sized& keep(Source& s, std::string_view name, SDL_Surface* surface, int w, int h, bool exact, bool stretch,
                Uint8 bakedAlpha);
    // A kept size of `s` to draw in place of one not kept: the smallest at least `w` wide, else the
    // largest; its opacity baked in as asked or not at all. Null when none is kept.
    Sized* standIn(Source& s, int w, Uint8 bakedAlpha);
    // Asks the worker for `job` (its id and frame are set here), unless the same is asked for already
    // or, when `oneAtATime`, any size of its picture is (a size that changes every frame is then asked
    // for once the last one is made).
    void request(Pending job, bool oneAtATime);
    static PictureTexture texture(const Sized& sized, PictureTexture placeholder);
    // The stepped size a side of `pixels` is rasterised at.
    int steppedSide(int pixels) const;
    // The worker cannot start: from now on sizes are rasterised in the frame, as headless.
    void noWorker();
    Sliced* keptSliced(Source& s, int w, int h, float pixelsPerUnit, const float slice[4]);
    // Keeps the nine parts cut from `surface` (freed here) as a sliced size of `s`.
    const SlicedTexture& keepSliced(Source& s, std::string_view name, SDL_Surface* surface, int w, int h,
                                    float pixelsPerUnit, const float slice[4]);
    // Whether a picture with nothing kept to stand in for it is being made already, asked for ahead
    // a few frames ago at most: it is then drawn once made rather than rasterised in the frame.
    bool comingSoon(const Source& s) const;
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
    bool budgetFixed_ = false;
    std::size_t bytes_ = 0;
    std::uint64_t useClock_ = 0;
    int rasterisations_ = 0;
    int frameRasterisations_ = 0;
    int standIns_ = 0;
    bool pixelSteps_ = false;
    bool async_ = false;
    std::vector<Pending> pending_;
    std::uint64_t nextJob_ = 0;
    std::uint64_t frame_ = 0; // counted by beginFrame
    PictureWorker worker_;    // last: its thread ends before the sources it reads go
    std::function<void()> beforeRasterise_;
};

} // namespace grumb
