#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace grumb {

// SDL, SDL_image and SDL_ttf for as long as it lives; no window or audio until asked for. SDL leaves
// signals to the game, so that a kill or an interrupt reaches its own handlers.
struct SdlLibraries {
    bool ok = false;
    SdlLibraries() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ok = SDL_Init(0) == 0 && TTF_Init() == 0;
        IMG_Init(IMG_INIT_PNG);
    }
    ~SdlLibraries() {
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
};

} // namespace grumb
