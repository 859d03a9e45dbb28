#include "app/window_runner.h"

#include "app/game_host.h"
#include "app/scene_renderer.h"
#include "app/window_input.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

namespace grumb {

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

        int windowW = 0;
        int windowH = 0;
        SDL_GetWindowSize(window, &windowW, &windowH);
        WindowInput input(session);
        input.setSizes(width, height, windowW, windowH);

        auto last = std::chrono::steady_clock::now();
        const auto begin = last;
        bool running = true;
        while (running) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (input.handle(e)) continue;
                switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        SDL_GetRendererOutputSize(renderer, &width, &height);
                        SDL_GetWindowSize(window, &windowW, &windowH);
                        session.setScreenSize(width, height);
                        input.setSizes(width, height, windowW, windowH);
                        host.system().screenWidth = width;
                        host.system().screenHeight = height;
                    }
                    break;
                default:
                    break;
                }
            }
            const auto now = std::chrono::steady_clock::now();
            const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
            last = now;
            session.step(dt);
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
