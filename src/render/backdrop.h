#pragma once

#include "render/nine_slice.h"
#include "render/output_scratch.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

namespace grumb {

class SoftwareScaler;
struct PixelView;

// The bottom of a frame: an opaque picture that covers the whole output (a screen's background), then
// translucent flat fills over the whole output (the shade behind a box opening) and nine-slice
// panels (the dark panel behind a list). On SDL's software renderer each of those costs a blend of
// every pixel it covers; held back, the picture and the leading layers found the same on two frames
// in a row are composed once into an opaque texture that is then copied row by row, and the layers
// that change are drawn over it. The renderer offers such draws and
// flushes what is held back before any other draw, clip change or rasterisation.
class Backdrop {
public:
    // `scaler` (may be null) makes the scaled copies of held pictures.
    Backdrop(SDL_Renderer* renderer, SoftwareScaler* scaler)
        : renderer_(renderer), scaler_(scaler), composite_(renderer, SDL_TEXTUREACCESS_STREAMING) {
        moved_.reserve(kMostMoves + 2);
    }

    // Starts a frame of `width` x `height` output pixels.
    void beginFrame(int width, int height);
    // Holds back an opaque, unmodulated copy of the picture `name` when it covers the output; false
    // when it does not (the caller draws it).
    bool offerPicture(std::string_view name, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst);
    // Holds back a flat fill over the output while a picture is held back; false otherwise.
    bool offerFill(const SDL_FRect& dst, SDL_Color colour);
    // Holds back a nine-slice picture (its modulation as set on its texture) while a picture is held
    // back; false otherwise. `draw(parts, dst)` draws it, onto the output or the composition.
    bool offerSliced(const SlicedTexture& parts, const SDL_FRect& dst);
    // Holds back an unrotated copy of a picture (blend mode and modulation as set on its texture) while
    // a picture is held back; false otherwise. `serial` tells the picture's rasterisations apart.
    bool offerCopy(SDL_Texture* texture, std::uint64_t serial, const SDL_Rect& src, const SDL_FRect& dst);
    // How a held nine-slice picture is drawn (the renderer's own nine-slice drawing).
    using SlicedDraw = void (*)(SDL_Renderer*, const SlicedTexture&, const SDL_FRect&, void* context);
    void setSlicedDraw(SlicedDraw draw, void* context) {
        slicedDraw_ = draw;
        slicedContext_ = context;
    }
    // Draws what is held back: the composed texture when the same backdrop was drawn last frame too.
    void flush();
    // How many times a backdrop was composed, and mended where pictures moved (for the benchmarks).
    int compositions() const { return compositions_; }
    int mends() const { return mends_; }

private:
    // A fill over the output, a nine-slice picture (`parts`) or a copy of a picture (`texture`).
    struct Layer {
        SDL_Color colour{0, 0, 0, 0}; // a fill's colour, or the picture's colour and alpha modulation
        const SlicedTexture* parts = nullptr;
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::uint64_t serial = 0;
        SDL_Rect src{0, 0, 0, 0};
        SDL_FRect dst{0, 0, 0, 0};
        bool operator==(const Layer& other) const;
    };
    struct Layers {
        std::string picture;
        SDL_Rect src{0, 0, 0, 0};
        SDL_Rect dst{0, 0, 0, 0};
        std::vector<Layer> over;
    };
    static constexpr std::size_t kNoBase = SIZE_MAX;
    bool covers(const SDL_FRect& r) const;
    // The held picture, then the held layers [from, to).
    void drawBase(SDL_Texture* picture) const;
    void drawLayers(std::size_t from, std::size_t to) const;
    // How many leading layers the held backdrop shares with `earlier`, or kNoBase when its picture differs.
    std::size_t sharedLayers(const Layers& earlier) const;
    // Whether the held picture and its first `layers` layers can be composed by our own loops:
    // textures whose pixels can be read, blended or copied.
    bool composable(std::size_t layers) const;
    // Where a held copy lands, on whole pixels.
    static SDL_Rect copyTarget(const Layer& layer);
    // Draws the held picture and its first `layers` layers into `canvas`, cut to `clip`.
    void paint(const PixelView& canvas, const SDL_Rect& clip, std::size_t layers) const;
    // Composes the held picture and its first `layers` layers into `composite_`; false when they
    // cannot be composed (they are then drawn straight).
    bool compose(std::size_t layers);
    // Whether the held backdrop, whose picture is the composed one's, is the composed one but for
    // pictures that moved; `moved_` receives the places to mend, where they were and where they are.
    bool findMoves();
    int width() const { return composite_.width(); }
    int height() const { return composite_.height(); }
    // Draws the held backdrop again over `moved_` in the composition, clipped to each place; false
    // when it cannot be composed.
    bool mendMoves();
    static constexpr std::size_t kMostMoves = 48;

    SDL_Renderer* renderer_;
    SoftwareScaler* scaler_;
    bool holding_ = false;
    SDL_Texture* heldTexture_ = nullptr;
    Layers held_;
    Layers lastFrame_; // what was drawn as a backdrop on the frame before
    Layers composed_;  // what `composite_` holds
    OutputScratch composite_;
    bool composedValid_ = false;
    int compositions_ = 0;
    int mends_ = 0;
    std::vector<SDL_Rect> moved_;
    SlicedDraw slicedDraw_ = nullptr;
    void* slicedContext_ = nullptr;
};

} // namespace grumb
