#include "app/window_runner.h"

#include "app/game_host.h"
#include "app/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

namespace grumb {

namespace {

std::optional<Key> keyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    default:
        return std::nullopt;
    }
}

} // namespace

int runWindow(GameHost& host, const std::filesystem::path& assetsDir, Log& log) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log.error(std::string("no display available (") + SDL_GetError() +
                  "). To run without a window use: grumb --headless --script FILE");
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Grumb", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 900,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log.error(std::string("cannot open a window: ") + SDL_GetError());
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        log.error(std::string("cannot draw into the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return 1;
    }
    {
        SceneRenderer sceneRenderer(renderer, assetsDir, log);
        GameSession& session = host.session();
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        session.setScreenSize(width, height);
        host.system().screenWidth = width;
        host.system().screenHeight = height;
        SDL_StartTextInput();

        auto toCanvas = [&](float px, float py) {
            const float scale = static_cast<float>(width) / session.scene().canvas.w;
            return Vec2{px / scale, session.scene().canvas.h - py / scale};
        };
        int windowW = 0;
        int windowH = 0;
        SDL_GetWindowSize(window, &windowW, &windowH);
        auto mouseToPixels = [&](int x, int y) {
            // Mouse coordinates are in window points; the renderer may have more pixels (high DPI).
            const float kx = windowW > 0 ? static_cast<float>(width) / static_cast<float>(windowW) : 1.0f;
            const float ky = windowH > 0 ? static_cast<float>(height) / static_cast<float>(windowH) : 1.0f;
            return toCanvas(static_cast<float>(x) * kx, static_cast<float>(y) * ky);
        };

        auto last = std::chrono::steady_clock::now();
        const auto begin = last;
        bool running = true;
        bool toldSaveFailing = false;
        bool shownSaveBox = false;
        while (running) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        SDL_GetRendererOutputSize(renderer, &width, &height);
                        SDL_GetWindowSize(window, &windowW, &windowH);
                        session.setScreenSize(width, height);
                        host.system().screenWidth = width;
                        host.system().screenHeight = height;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) session.pointerDown(mouseToPixels(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) session.pointerUp(mouseToPixels(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    session.pointerMove(mouseToPixels(e.motion.x, e.motion.y));
                    break;
                case SDL_FINGERDOWN:
                    session.pointerDown(
                        toCanvas(e.tfinger.x * static_cast<float>(width), e.tfinger.y * static_cast<float>(height)));
                    break;
                case SDL_FINGERUP:
                    session.pointerUp(
                        toCanvas(e.tfinger.x * static_cast<float>(width), e.tfinger.y * static_cast<float>(height)));
                    break;
                case SDL_FINGERMOTION:
                    session.pointerMove(
                        toCanvas(e.tfinger.x * static_cast<float>(width), e.tfinger.y * static_cast<float>(height)));
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (e.key.repeat == 0 || e.key.keysym.sym == SDLK_BACKSPACE)
                        if (const auto key = keyOf(e.key.keysym.sym)) session.key(*key, e.type == SDL_KEYDOWN);
                    break;
                case SDL_TEXTINPUT:
                    session.typeText(e.text.text);
                    break;
                default:
                    break;
                }
            }
            const auto now = std::chrono::steady_clock::now();
            const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
            last = now;
            session.step(dt);
            if (host.store().saveFailing() != toldSaveFailing) {
                toldSaveFailing = !toldSaveFailing;
                // The title stays on while saving fails; the box says it once.
                SDL_SetWindowTitle(window, toldSaveFailing ? "Grumb — progress is NOT being saved" : "Grumb");
                if (toldSaveFailing && !shownSaveBox) {
                    shownSaveBox = true;
                    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Grumb",
                                             "Your progress cannot be saved: the profile file cannot be written (see "
                                             "the log). The game keeps trying; changes made now may be lost.",
                                             window);
                }
            }
            sceneRenderer.setClock(std::chrono::duration<double>(now - begin).count());
            sceneRenderer.render(session.scene(), width, height);
            SDL_RenderPresent(renderer);
        }
        SDL_StopTextInput();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return 0;
}

} // namespace grumb
