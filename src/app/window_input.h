#pragma once

#include "base/geometry.h"
#include "base/portrait_frame.h"

#include <SDL.h>

#include <vector>

namespace grumb {

class GameSession;

// Turns the window's mouse, finger, key and text events into the game session's input. Fingers are
// tracked by id: the first finger down is the pointer that presses, drags and releases; every other
// finger on the screen only counts as a touch, so that rules about the number of fingers (one finger
// to buy) hold on a touch screen as they do with a mouse.
class WindowInput {
public:
    explicit WindowInput(GameSession& session) : session_(session) {}

    // The renderer's output in pixels, the window in points (they differ on high-DPI screens) and the
    // frame of output pixels the game is drawn into.
    void setSizes(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight, PixelRect frame);

    // Feeds one event to the session; false when it is not input, for the caller to handle.
    bool handle(const SDL_Event& event);

private:
    Vec2 pixelsToCanvas(float px, float py) const;
    Vec2 mouseToCanvas(int x, int y) const;
    Vec2 fingerToCanvas(const SDL_TouchFingerEvent& finger) const;
    void fingerDown(const SDL_TouchFingerEvent& finger);
    void fingerUp(const SDL_TouchFingerEvent& finger);
    void fingerMotion(const SDL_TouchFingerEvent& finger);
    int otherFingers() const;

    GameSession& session_;
    int pixelWidth_ = 720;
    int pixelHeight_ = 1280;
    int windowWidth_ = 720;
    int windowHeight_ = 1280;
    PixelRect frame_{0, 0, 720, 1280};
    std::vector<SDL_FingerID> fingers_; // every finger on the screen, the pointer's among them
    SDL_FingerID pointerFinger_ = 0;
    bool pointerIsFinger_ = false;
};

} // namespace grumb
