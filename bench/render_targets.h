#pragma once

#include <SDL.h>

#include <string>

namespace grumb::bench {

// What the render benchmarks draw into: SDL with SDL_ttf and SDL_image started, and a renderer of
// 720x1280 pixels or another phone size. `finish()` waits until the frame drawn so far is really drawn.
class RenderTarget {
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1280;

    enum class Kind {
        Software, // SDL's software renderer over an ARGB8888 surface, as headless screenshots are made
        Gl,       // the window's renderer: SDL's opengl one in a hidden window (Mesa without a GPU under Xvfb)
        // The window's software renderer: drawing into an ARGB8888 frame copied to a hidden window's
        // own surface each frame, as the game does.
        SoftwareWindow,
        // SDL's software renderer drawing straight onto a hidden window's surface (the display's
        // RGB888), the game's earlier way.
        SoftwareOnWindowSurface,
    };
    explicit RenderTarget(Kind kind, int width = kWidth, int height = kHeight);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Empty when the target is ready; otherwise why not (no display for the GL target, say).
    const std::string& error() const { return error_; }
    SDL_Renderer* renderer() { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The software renderer draws its queue; the GL one also waits for the driver to finish the frame
    // (a read of one pixel) and presents it, as the window does.
    void finish();

private:
    Kind kind_;
    int width_;
    int height_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

} // namespace grumb::bench
