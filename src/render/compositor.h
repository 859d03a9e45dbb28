#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>

namespace grumb {

struct SlicedTexture;
struct VertexColours;

// A copy of (part of) a picture's texture, its blend mode and modulation set on the texture.
struct PictureCopy {
    SDL_Texture* texture = nullptr;
    std::string_view picture; // the picture's name
    std::uint64_t serial = 0; // which rasterisation made the texture
    SDL_Rect src{0, 0, 0, 0};
    SDL_FRect dst{0, 0, 0, 0}; // on whole pixels
    double degrees = 0.0;      // turned clockwise about its centre
    bool mirrored = false;     // mirrored left to right before it is turned
    bool opaque = false;       // copied without blending: it hides what lies beneath
};

// The last stage of a frame: how each draw reaches the output. The renderer has decided what is
// drawn where, at what size and from which texture; a compositor puts it on the output, straight
// (`DirectCompositor`) or through the software renderer's fast paths (`SoftwareCompositor`), which
// may hold draws back to compose them. Whatever is held back is drawn by `flush`, which the renderer
// calls before a clip change and before a rasterisation that may free a held texture.
class Compositor {
public:
    virtual ~Compositor() = default;
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Starts a frame of `width` x `height` output pixels.
    virtual void beginFrame(int width, int height) = 0;
    // A flat fill, blended.
    virtual void fill(const SDL_FRect& dst, SDL_Color colour) = 0;
    // A nine-slice picture over `dst` (pixels), its modulation set on its texture.
    virtual void nineSlice(const SlicedTexture& parts, const SDL_FRect& dst) = 0;
    virtual void copy(const PictureCopy& copy) = 0;
    // A text's texture (`whole` is all of it) stretched over `dst`, over everything drawn before.
    virtual void text(SDL_Texture* texture, const SDL_Rect& whole, const SDL_FRect& dst) = 0;
    // Draws what is held back.
    virtual void flush() = 0;

    // Part `uv` (0..1) of `texture` over `dst` with a gradient's corner colours, each times `tint`.
    void gradient(SDL_Texture* texture, const SDL_FRect& dst, const SDL_FRect& uv, const VertexColours& colours,
                  SDL_Color tint);
    // `amount` of `texture` over `dst`, a fan clockwise from the top (a radial fill), times `tint`.
    void radial(SDL_Texture* texture, const SDL_FRect& dst, float amount, SDL_Color tint);

protected:
    explicit Compositor(SDL_Renderer* renderer) : renderer_(renderer) {}
    SDL_Renderer* renderer_;
};

// Every draw straight onto the renderer: what GL and the other accelerated renderers want, where a
// stretch or a turn costs the CPU nothing and every extra draw call costs.
class DirectCompositor final : public Compositor {
public:
    explicit DirectCompositor(SDL_Renderer* renderer) : Compositor(renderer) {}
    void beginFrame(int, int) override {}
    void fill(const SDL_FRect& dst, SDL_Color colour) override;
    void nineSlice(const SlicedTexture& parts, const SDL_FRect& dst) override;
    void copy(const PictureCopy& copy) override;
    void text(SDL_Texture* texture, const SDL_Rect& whole, const SDL_FRect& dst) override;
    void flush() override {}
};

} // namespace grumb
