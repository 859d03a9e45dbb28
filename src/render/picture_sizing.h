#pragma once

#include "render/drawn_sizes.h"
#include "render/picture_cache.h"

#include <SDL.h>

#include <cstdint>
#include <string_view>

namespace grumb {

class Node;

// A box placed on whole pixels (at least one pixel each way), so that every renderer samples alike.
SDL_FRect snapToPixels(const SDL_FRect& box);
// `box` fitted inside itself to a picture of size `natural`, centred, when `fitted`; else `box`.
SDL_FRect fitToPicture(SDL_FRect box, SDL_FPoint natural, bool fitted);
// How much narrower than tall the node's scale makes it (a card of the turning list), 1 when it is not.
float squashOf(const Node& node);

// The first stage of drawing a picture that is not nine-sliced: the size it is drawn at and how its
// texture is to be made. An element whose drawn size held since the last frame, and that nothing
// scales, asks for a texture of exactly its pixel size (copied one texel to a pixel); an element an
// animation or the turning list scales asks for the stepped size of the largest it has reached (its
// sizes pass through too many values to rasterise each, and come back to sizes it had); a squashed
// one for its unsquashed size. A picture turning at a steady opacity asks for that opacity in its
// pixels. What each element was drawn at is kept here (`DrawnSizes`).
class PictureSizing {
public:
    struct Sized {
        PictureRequest request;
        SDL_FPoint natural{0, 0}; // the picture's natural size
        bool fitted = false;      // drawn fitted to that aspect
    };

    // Starts a frame; elements not drawn for a while are forgotten now and then.
    void beginFrame();
    // What `node`'s picture, of natural size `natural`, asks for when drawn over `box` (pixels,
    // unturned) at opacity `alpha`; records the size drawn this frame.
    Sized forDrawing(const Node& node, const SDL_FRect& box, SDL_FPoint natural, Uint8 alpha);
    // What to ask for ahead when `node` will show `picture` (of natural size `natural`), its layout
    // giving `box` (pixels) at `pixelsPerUnit`: its exact size and, when it reached a larger one, that
    // size stepped. Returns how many of `out` it filled (0 when the node has no size yet).
    int ahead(const Node& node, std::string_view picture, SDL_FRect box, SDL_FPoint natural, float pixelsPerUnit,
              PictureRequest out[2]) const;

private:
    DrawnSizes sizes_;
    std::uint64_t frame_ = 0;
};

} // namespace grumb
