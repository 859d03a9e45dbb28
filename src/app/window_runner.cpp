#include "app/window_runner.h"

#include "app/game_host.h"
#include "app/window_input.h"
#include "base/portrait_frame.h"
#include "render/output_target.h"
#include "render/scene_renderer.h"
#include "runtime/script_runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace grumb {

namespace {

constexpr const char* kHeadlessHint = "To run without a window use: grumb --headless --script FILE";

// The game's window: its renderer, the scene drawn into it, and the input events it turns into
// the session's pointer and key calls.
class GameWindow {
public:
    GameWindow(GameHost& host, Log& log) : host_(host), session_(host.session()), log_(log), input_(session_) {}
    ~GameWindow() {
        scene_.reset();
        if (renderer_ && !softwareFrame_) SDL_DestroyRenderer(renderer_);
        softwareFrame_.reset();
        if (window_) SDL_DestroyWindow(window_);
    }

    // Opens the window (`width` x `height` points, high DPI allowed unless `exactPixels`); false
    // with the reason logged when there is no display.
    bool open(const std::filesystem::path& assetsDir, int width, int height, bool exactPixels, bool vsync) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log_.error(std::string("no display available (") + SDL_GetError() + "). " + kHeadlessHint);
            return false;
        }
        // Without a display SDL falls back to drivers that show nothing; the game would then run
        // unseen for ever. They serve only when asked for by name (SDL_VIDEODRIVER).
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            log_.error(std::string("no display available. ") + kHeadlessHint);
            return false;
        }
        const Uint32 flags = SDL_WINDOW_RESIZABLE | (exactPixels ? 0u : static_cast<Uint32>(SDL_WINDOW_ALLOW_HIGHDPI));
        window_ = SDL_CreateWindow("Grumb", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window_) {
            log_.error(std::string("cannot open a window: ") + SDL_GetError());
            return false;
        }
        assetsDir_ = assetsDir;
        vsync_ = vsync;
        // SDL_RENDER_DRIVER=software asks for the software renderer: no accelerated one is tried, so
        // that no OpenGL library is loaded.
        const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const bool softwareAsked = renderDriver && SDL_strcasecmp(renderDriver, "software") == 0;
        if (!softwareAsked)
            renderer_ =
                SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (!renderer_ && !openSoftwareFrame()) {
            log_.error(std::string("cannot draw into the window: ") + SDL_GetError());
            return false;
        }
        startScene();
        resized();
        SDL_StartTextInput();
        return true;
    }

    const char* rendererName() const {
        SDL_RendererInfo info;
        return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "none";
    }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

    // Handles every queued event; false once the window was closed.
    bool pumpEvents() {
        // handle(e) stands on the left of the && in the loop, so events queued behind a quit are
        // still delivered, while one false result sticks.
        bool running = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) running = handle(e) && running;
        return running;
    }

    // The renderer draws the game in the output's portrait frame, the bars beside it in its backdrop.
    void draw(double clock) {
        scene_->setClock(clock);
        scene_->render(session_.scene(), width_, height_);
    }
    // A frame with every picture at the size it is drawn at, none standing in for one being made.
    void drawSettled(double clock) {
        scene_->setClock(clock);
        scene_->renderSettled(session_.scene(), width_, height_);
    }

    // Where a canvas point is in window coordinates (what mouse events carry).
    SDL_Point toWindow(Vec2 canvas) const {
        const float scale = static_cast<float>(frame_.w) / session_.scene().canvas.w;
        const float kx = width_ > 0 ? static_cast<float>(windowW_) / static_cast<float>(width_) : 1.0f;
        const float ky = height_ > 0 ? static_cast<float>(windowH_) / static_cast<float>(height_) : 1.0f;
        return {static_cast<int>(std::lround((static_cast<float>(frame_.x) + canvas.x * scale) * kx)),
                static_cast<int>(
                    std::lround((static_cast<float>(frame_.y) + (session_.scene().canvas.h - canvas.y) * scale) * ky))};
    }

    // Resizes the window (in points), as a player dragging its edge would, and waits up to a second
    // for the display's size event; false when the window did not take the size.
    bool resize(int width, int height) {
        SDL_SetWindowSize(window_, width, height);
        for (int tries = 0; tries < 200 && (windowW_ != width || windowH_ != height); ++tries) {
            SDL_Delay(5);
            pumpEvents();
        }
        return windowW_ == width && windowH_ == height;
    }

    // Shows the frame drawn: the renderer's present, or the software frame copied to the window.
    void present() {
        if (!softwareFrame_) {
            SDL_RenderPresent(renderer_);
            return;
        }
        SDL_Surface* drawn = softwareFrame_->finish();
        SDL_Surface* shown = SDL_GetWindowSurface(window_);
        if (drawn && shown) {
            SDL_BlitSurface(drawn, nullptr, shown, nullptr);
            SDL_UpdateWindowSurface(window_);
        }
        if (!vsync_) return;
        // No display sync for a window surface: the frame is paced to 60 a second instead.
        const auto due = lastShown_ + std::chrono::microseconds(16667);
        const auto now = std::chrono::steady_clock::now();
        if (now < due)
            SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count()));
        lastShown_ = std::chrono::steady_clock::now();
    }

private:
    // The software renderer draws into a frame of its own in the textures' format (ARGB8888), where
    // SDL's blending and copies are fastest, and each frame is copied to the window's surface once
    // (RGB888 on most displays: blending every picture onto it costs three times as much). The
    // window's surface is the display's own, not an OpenGL texture, so that no OpenGL library loads.
    // Its pictures are scaled unfiltered, as in headless screenshots: SDL's filtered software stretch
    // costs three times the whole frame, and the frame is then the screenshot's, pixel for pixel.
    bool openSoftwareFrame() {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        SDL_Surface* shown = SDL_GetWindowSurface(window_);
        if (!shown) return false;
        softwareFrame_ = std::make_unique<SurfaceTarget>(shown->w, shown->h);
        renderer_ = softwareFrame_->renderer();
        if (!renderer_) softwareFrame_.reset();
        return renderer_ != nullptr;
    }
    void startScene() {
        scene_ = std::make_unique<SceneRenderer>(renderer_, assetsDir_, log_);
        // A picture at a new size is made beside the frame, which meanwhile draws one it has.
        scene_->pictures().setAsync(true);
    }
    // A software frame follows the window's size: frame, renderer and the textures made for it anew.
    void resizeSoftwareFrame() {
        SDL_Surface* shown = SDL_GetWindowSurface(window_);
        if (!shown || (shown->w == softwareFrame_->width() && shown->h == softwareFrame_->height())) return;
        scene_.reset();
        softwareFrame_.reset();
        renderer_ = nullptr;
        if (!openSoftwareFrame()) {
            log_.error(std::string("cannot draw into the resized window: ") + SDL_GetError());
            return;
        }
        startScene();
    }

    void resized() {
        if (softwareFrame_) resizeSoftwareFrame();
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
        SDL_GetWindowSize(window_, &windowW_, &windowH_);
        frame_ = portraitFrame(width_, height_);
        session_.setScreenSize(frame_.w, frame_.h);
        input_.setSizes(width_, height_, windowW_, windowH_, frame_);
        host_.system().screenWidth = frame_.w;
        host_.system().screenHeight = frame_.h;
    }

    bool handle(const SDL_Event& e) {
        // Input is offered first; only what WindowInput refuses is looked at here.
        if (input_.handle(e)) return true;
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            // SDL sends this event for size changes made by the user and by the program alike.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized();
            break;
        default:
            break;
        }
        return true;
    }

    GameHost& host_;
    GameSession& session_;
    Log& log_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SurfaceTarget> softwareFrame_; // the software renderer's own frame, and its renderer
    std::filesystem::path assetsDir_;
    bool vsync_ = false;
    std::chrono::steady_clock::time_point lastShown_;
    WindowInput input_;
    std::unique_ptr<SceneRenderer> scene_;
    int width_ = 0;
    int height_ = 0;
    int windowW_ = 0;
    int windowH_ = 0;
    PixelRect frame_;
};

// Puts a mouse event for a canvas point into the window's event queue, as the display server would.
void pushMouse(const GameWindow& window, Uint32 type, Vec2 canvas) {
    const SDL_Point at = window.toWindow(canvas);
    // Zeroing leaves `which` at 0, which differs from SDL_TOUCH_MOUSEID, so WindowInput does not
    // drop the event as a made-up touch.
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = at.x;
        e.motion.y = at.y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
    }
    // The session hears of this only at the next pumpEvents().
    SDL_PushEvent(&e);
}

} // namespace

// `begin` is the origin of the drawing clock and `last` the time of the previous frame.
// `toldSaveFailing` mirrors what the title says now, while `shownSaveBox` is never cleared, which
// keeps the box to one showing.
struct WindowGame::State {
    State(GameHost& h, Log& l) : host(h), window(h, l) {}
    GameHost& host;
    GameWindow window;
    std::chrono::steady_clock::time_point begin;
    std::chrono::steady_clock::time_point last;
    bool toldSaveFailing = false;
    bool shownSaveBox = false;
};

std::unique_ptr<WindowGame> WindowGame::open(GameHost& host, const std::filesystem::path& assetsDir, Log& log,
                                             int width, int height) {
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<WindowGame> game(new WindowGame);
    game->state_ = std::make_unique<State>(host, log);
    if (!game->state_->window.open(assetsDir, width, height, false, true)) return nullptr;
    // Taken after the window is open, so the time spent opening it does not count as game time in
    // the first frame.
    game->state_->begin = game->state_->last = std::chrono::steady_clock::now();
    return game;
}

// The body runs before state_ is destroyed, so text input stops while the window still exists.
WindowGame::~WindowGame() {
    if (state_) SDL_StopTextInput();
}

bool WindowGame::frame() {
    State& s = *state_;
    if (!s.window.pumpEvents()) return false;
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::clamp(std::chrono::duration<float>(now - s.last).count(), 0.0f, 0.1f);
    s.last = now;
    s.host.session().step(dt);
    if (s.host.store().saveFailing() != s.toldSaveFailing) {
        s.toldSaveFailing = !s.toldSaveFailing;
        // The title stays on while saving fails; the box says it once.
        SDL_SetWindowTitle(s.window.window(), s.toldSaveFailing ? "Grumb — progress is NOT being saved" : "Grumb");
        if (s.toldSaveFailing && !s.shownSaveBox) {
            s.shownSaveBox = true;
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Grumb",
                                     "Your progress cannot be saved: the profile file cannot be written (see "
                                     "the log). The game keeps trying; changes made now may be lost.",
                                     s.window.window());
        }
    }
    s.window.draw(std::chrono::duration<double>(now - s.begin).count());
    s.window.present();
    return true;
}

void WindowGame::toWindow(float canvasX, float canvasY, int& x, int& y) const {
    const SDL_Point at = state_->window.toWindow(Vec2{canvasX, canvasY});
    x = at.x;
    y = at.y;
}

int runWindow(GameHost& host, const std::filesystem::path& assetsDir, Log& log) {
    auto game = WindowGame::open(host, assetsDir, log, 450, 900);
    if (!game) return 1;
    // Nothing here sleeps; where the renderer has vsync, presenting the frame sets the pace.
    while (game->frame()) {
    }
    return 0;
}

int runWindowScript(GameHost& host, const std::filesystem::path& assetsDir, Log& log, std::istream& script, int width,
                    int height, int fps, std::string& error) {
    GameWindow window(host, log);
    if (!window.open(assetsDir, width, height, true, false)) {
        error = "cannot open the window";
        return 1;
    }
    std::fprintf(stderr, "window: %dx%d pixels, renderer %s\n", window.pixelWidth(), window.pixelHeight(),
                 window.rendererName());
    double clock = 0.0;
    ScriptRunner::Driver driver;
    driver.pointerDown = [&](Vec2 p) { pushMouse(window, SDL_MOUSEBUTTONDOWN, p); };
    driver.pointerMove = [&](Vec2 p) { pushMouse(window, SDL_MOUSEMOTION, p); };
    driver.pointerUp = [&](Vec2 p) { pushMouse(window, SDL_MOUSEBUTTONUP, p); };
    driver.resize = [&](int w, int h) { return window.resize(w, h); };
    driver.step = [&](float dt) {
        // The queued events first, then one frame of game time, drawn and shown: the window's own loop.
        window.pumpEvents();
        host.session().step(dt);
        clock += static_cast<double>(dt);
        window.draw(clock);
        window.present();
    };
    auto screenshot = [&](const std::filesystem::path& file, std::string& reason) {
        // Events still queued (a press) reach the game first, as they would before the next frame.
        window.pumpEvents();
        window.drawSettled(clock);
        const bool ok = saveDrawnFrame(window.renderer(), window.pixelWidth(), window.pixelHeight(), file, reason);
        window.present();
        return ok;
    };
    ScriptRunner runner(host.session(), fps, false, screenshot, driver);
    const int code = runner.run(script, error);
    SDL_StopTextInput();
    return code;
}

} // namespace grumb
