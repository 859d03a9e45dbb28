/*
 * Sets up an SDL renderer over one of several outputs, an offscreen surface, a hidden window's
 * surface or a hidden OpenGL window, and ends each frame so that its drawing cost falls inside the
 * measured time. Construction reports failure through `error_` instead of throwing, so callers
 * check it before they draw or call `finish()`. The kind chosen at construction also decides how
 * `finish()` completes a frame. The renderer, window and separate surface belong to the target and
 * go with it.
 */
#include "render_targets.h"

#include "render/picture_raster.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>

namespace grumb::bench {

RenderTarget::RenderTarget(Kind kind, int width, int height) : kind_(kind), width_(width), height_(height) {
    // Set before `SDL_Init`, because SDL otherwise may turn Ctrl-C into a quit event, which a
    // benchmark loop that polls no events would ignore.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (kind != Kind::Software && !std::getenv("DISPLAY")) {
        error_ = "no display: run the GL rows under a virtual one, e.g. xvfb-run -a -s \"-screen 0 1280x1600x24\" "
                 "build/release/bench/grumb_bench --benchmark_filter=Gl";
        return;
    }
    // Offscreen drawing needs no video subsystem, so the Software kind also runs on a machine
    // without a display.
    const Uint32 systems = kind != Kind::Software ? SDL_INIT_VIDEO : 0;
    if (SDL_Init(systems) != 0 || TTF_Init() != 0) {
        error_ = std::string("cannot start SDL: ") + SDL_GetError();
        return;
    }
    IMG_Init(IMG_INIT_PNG);
    if (kind == Kind::Software) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTexturePixelFormat);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) error_ = std::string("cannot start the software renderer: ") + SDL_GetError();
        return;
    }
    if (kind == Kind::SoftwareWindow || kind == Kind::SoftwareOnWindowSurface) {
        // The window's own surface, not an OpenGL texture; the game's software window scales
        // unfiltered, as headless screenshots do, the earlier one filtered.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, kind == Kind::SoftwareWindow ? "0" : "1");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow("grumb_bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                   SDL_WINDOW_HIDDEN);
        // This surface belongs to the window, so it is never stored in `surface_`, which the
        // destructor frees.
        SDL_Surface* shown = window_ ? SDL_GetWindowSurface(window_) : nullptr;
        if (shown && kind == Kind::SoftwareWindow) {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, kTexturePixelFormat);
            renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        } else if (shown) {
            renderer_ = SDL_CreateSoftwareRenderer(shown);
        }
        if (!renderer_) error_ = std::string("cannot draw into a hidden window's surface: ") + SDL_GetError();
        return;
    }
    // As the window opens its renderer: filtered scaling, no vertical sync (it would measure the wait).
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    window_ = SDL_CreateWindow("grumb_bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    // The driver hint is only a preference: SDL can fall back to another driver, so the name is
    // checked to keep its timings out of the OpenGL rows.
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || std::string(info.name) != "opengl")
        error_ = std::string("cannot open an opengl renderer in a hidden window: ") + SDL_GetError();
}

// The renderer goes first, since it draws into the window or surface freed after it.
RenderTarget::~RenderTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

void RenderTarget::finish() {
    if (kind_ == Kind::Software) {
        // SDL batches draw calls; the flush makes the software renderer execute them now, within
        // the timed frame.
        SDL_RenderFlush(renderer_);
        return;
    }
    if (kind_ == Kind::SoftwareWindow || kind_ == Kind::SoftwareOnWindowSurface) {
        SDL_RenderFlush(renderer_);
        SDL_Surface* shown = SDL_GetWindowSurface(window_);
        if (kind_ == Kind::SoftwareWindow && shown) {
            // Copies pixels as they are; blending would mix a translucent frame with the one shown
            // before.
            SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(surface_, nullptr, shown, nullptr);
        }
        SDL_UpdateWindowSurface(window_);
        return;
    }
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    // Reading one pixel back (4 bytes a row) makes the CPU wait until OpenGL has drawn the frame.
    // It comes before the present, after which the back buffer's contents are undefined.
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_RenderPresent(renderer_);
}

} // namespace grumb::bench
