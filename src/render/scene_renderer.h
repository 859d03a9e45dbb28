#pragma once

#include "render/compositor.h"
#include "render/picture_cache.h"
#include "render/picture_sizing.h"
#include "render/text_renderer.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

class Log;
class Node;
class Scene;

// Draws the active node tree onto an SDL renderer: pictures (9-slice, fills, tint, rotation, turn),
// plain rectangles, texts and text inputs. The canvas (720 units wide) fills the output.
//
// A frame walks the tree in drawing order (what a whole-output cover hides is skipped, a held button
// shrinks, clipping nodes clip), and each picture goes through three stages:
//  1. sizing (`PictureSizing`): the pixel size it is drawn at and how its texture is to be made;
//  2. textures (`PictureCache`): the kept texture of that size, or one made now or on the worker;
//  3. composition (`Compositor`): the draw onto the output, straight or through the software
//     renderer's fast paths.
// Nine-slice pictures skip the first stage (their size follows the output's scale); texts are laid
// out and kept by `TextRenderer` and composed like pictures.
class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& assetsDir, Log& log);

    // What a node whose picture hides the whole output (the start-up splash) covers is not drawn;
    // its pictures are rasterised meanwhile, one after another until this much of a frame has gone,
    // to be ready when it goes.
    static constexpr std::chrono::milliseconds kPreparingPerFrame{4};

    // Draws the scene into an output of this size: into all of it, or into its centred portrait frame
    // when it is wider than 9:16 (`portraitFrame`), with the backdrop's colour beside the frame.
    void render(const Scene& scene, int outputWidth, int outputHeight);
    // Renders the frame again until no picture in it stands in for one the worker is making (a
    // screenshot): the same frame as a renderer that rasterises in the frame would draw.
    void renderSettled(const Scene& scene, int outputWidth, int outputHeight);
    PictureCache& pictures() { return pictures_; }
    // The node that hid everything drawn before it in the last frame, or null.
    const Node* lastCover() const { return cover_; }
    const TextRenderer& texts() const { return texts_; }
    // Time in seconds, for the text cursor's blink.
    void setClock(double seconds) { clock_ = seconds; }

private:
    void drawNode(const Node& node, float opacity);
    // The node's own picture and text, without its children.
    void drawOwn(const Node& node, const SDL_FRect& dst, float opacity);
    void drawImage(const Node& node, const SDL_FRect& dst, float opacity);
    // A plain picture (not nine-sliced) from `texture`, tinted and filled as `node` says, over `dst`.
    void drawPicture(const Node& node, const PictureTexture& texture, const PictureSizing::Sized& sized, SDL_FRect dst,
                     SDL_Color tint);
    struct ChosenPicture {
        PictureTexture picture;
        PictureSizing::Sized sized;
    };
    // Stages 1 and 2 for a node's picture (not nine-sliced) drawn over `box` (pixels, unturned): its
    // size, and its texture, rasterised now if it is not kept. Drawing, preparing and the cover test
    // all ask here.
    ChosenPicture pictureFor(const Node& node, const SDL_FRect& box, Uint8 alpha);
    // Asks for `picture` at the sizes `node` (a hint's element) draws its picture at.
    void prefetch(const Node& node, std::string_view picture);
    // Asks for every nine-slice picture under `node`, shown or not, at the output's scale.
    void prefetchSliced(const Node& node);
    // The last node in drawing order under `node` that hides the whole output, or null.
    const Node* findCover(const Node& node, float opacity, bool shrunk, bool clipped);
    bool coversOutput(const Node& node, float opacity);
    // Rasterises the picture a hidden node will need, while this frame's time for it lasts.
    void prepareImage(const Node& node, const SDL_FRect& box, float opacity);
    SDL_FRect toPixels(const Rect& canvasRect) const;

    SDL_Renderer* renderer_;
    PictureCache pictures_;
    TextRenderer texts_;
    PictureSizing sizing_;
    std::unique_ptr<Compositor> compositor_; // the software renderer's fast paths, or straight draws
    float scale_ = 1.0f;
    float canvasHeight_ = 1280.0f;
    float outputWidth_ = 0.0f;
    float outputHeight_ = 0.0f;
    const Node* cover_ = nullptr; // drawn over everything before it in this frame
    bool hidden_ = false;         // drawing has not reached cover_ yet
    bool preparing_ = false;      // time is left this frame for rasterising hidden pictures
    std::chrono::steady_clock::time_point preparingUntil_;
    double clock_ = 0.0;
    std::string inputMarkup_;
    const Node* pressed_ = nullptr; // the button a finger holds, drawn slightly smaller
    float pressFactor_ = 1.0f;
    SDL_FPoint pressCentre_{0, 0};
    std::deque<std::vector<Node*>> drawOrder_; // one buffer per depth of the tree, reused every frame
    size_t treeDepth_ = 0;
    float slicedAskedAt_ = 0.0f;  // the scale the nine-slice pictures were asked for at
    std::uint64_t hintsSeen_ = 0; // the scene's picture hints up to this revision are asked for
};

} // namespace grumb
