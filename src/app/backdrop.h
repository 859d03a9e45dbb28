#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace grumb {

// The bottom of a frame: an opaque picture that covers the whole output (a screen's background) and
// translucent flat fills over the whole output (the shade behind a box opening or a panel). On SDL's
// software renderer each of those costs a blend of every pixel; held back and found the same on two
// frames in a row, they are composed once into an opaque texture that is then copied row by row.
// The renderer offers such draws and flushes what is held back before any other draw.
class Backdrop {
public:
    explicit Backdrop(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    // Starts a frame of `width` x `height` output pixels.
    void beginFrame(int width, int height);
    // Holds back an opaque, unmodulated copy of the picture `name` when it covers the output; false
    // when it does not (the caller draws it).
    bool offerPicture(std::string_view name, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst);
    // Holds back a flat fill over the output while a picture is held back; false otherwise.
    bool offerFill(const SDL_FRect& dst, SDL_Color colour);
    // Draws what is held back: the composed texture when the same backdrop was drawn last frame too.
    void flush();
    // How many times a backdrop was composed (for the benchmarks).
    int compositions() const { return compositions_; }

private:
    struct Layers {
        std::string picture;
        SDL_Rect src{0, 0, 0, 0};
        SDL_Rect dst{0, 0, 0, 0};
        std::vector<SDL_Color> fills;
        bool operator==(const Layers& other) const;
    };
    bool covers(const SDL_FRect& r) const;
    void drawLayers(SDL_Texture* picture) const;

    SDL_Renderer* renderer_;
    int width_ = 0;
    int height_ = 0;
    bool holding_ = false;
    SDL_Texture* heldTexture_ = nullptr;
    Layers held_;
    Layers lastFrame_; // what was drawn as a backdrop on the frame before
    Layers composed_;  // what `composite_` holds
    SDL_Texture* composite_ = nullptr;
    bool composedValid_ = false;
    int compositions_ = 0;
};

} // namespace grumb
