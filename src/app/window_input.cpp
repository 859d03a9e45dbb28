#include "app/window_input.h"

#include "runtime/game_session.h"

#include <algorithm>
#include <optional>

namespace grumb {

namespace {

// An empty result makes handle() swallow the key event without telling the session.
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
    case SDLK_LCTRL:
        return Key::LeftControl;
    default:
        return std::nullopt;
    }
}

} // namespace

void WindowInput::setSizes(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight, PixelRect frame) {
    frame_ = frame;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
}

Vec2 WindowInput::pixelsToCanvas(float px, float py) const {
    const Rect& canvas = session_.scene().canvas;
    // A point in a bar beside the frame lands outside the canvas, where nothing is hit.
    const float scale = frame_.w > 0 ? static_cast<float>(frame_.w) / canvas.w : 1.0f;
    return Vec2{(px - static_cast<float>(frame_.x)) / scale, canvas.h - (py - static_cast<float>(frame_.y)) / scale};
}

Vec2 WindowInput::mouseToCanvas(int x, int y) const {
    // Mouse coordinates are in window points; the renderer may have more pixels (high DPI).
    const float kx = windowWidth_ > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_) : 1.0f;
    const float ky = windowHeight_ > 0 ? static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_) : 1.0f;
    return pixelsToCanvas(static_cast<float>(x) * kx, static_cast<float>(y) * ky);
}

Vec2 WindowInput::fingerToCanvas(const SDL_TouchFingerEvent& finger) const {
    // Finger coordinates are fractions of the window.
    return pixelsToCanvas(finger.x * static_cast<float>(pixelWidth_), finger.y * static_cast<float>(pixelHeight_));
}

// The pointer's finger is in the list as well: three fingers with a pointer among them give 2,
// without one 3.
int WindowInput::otherFingers() const {
    const int all = static_cast<int>(fingers_.size());
    return pointerIsFinger_ ? all - 1 : all;
}

void WindowInput::fingerDown(const SDL_TouchFingerEvent& finger) {
    // A second down for an id already held would count the same finger twice.
    if (std::find(fingers_.begin(), fingers_.end(), finger.fingerId) != fingers_.end()) return;
    fingers_.push_back(finger.fingerId);
    if (!pointerIsFinger_) {
        // The first finger (or the first after the pointer was lifted) becomes the pointer.
        pointerIsFinger_ = true;
        pointerFinger_ = finger.fingerId;
        // The flag is already set, so the new pointer is left out of the count, and the session
        // knows the count before it gets the press.
        session_.otherTouches(otherFingers());
        session_.pointerDown(fingerToCanvas(finger));
    } else {
        session_.otherTouches(otherFingers());
    }
}

void WindowInput::fingerUp(const SDL_TouchFingerEvent& finger) {
    const auto it = std::find(fingers_.begin(), fingers_.end(), finger.fingerId);
    if (it == fingers_.end()) return;
    fingers_.erase(it);
    if (pointerIsFinger_ && finger.fingerId == pointerFinger_) {
        // The fingers still on the screen stay mere touches; the next finger down is the pointer.
        session_.pointerUp(fingerToCanvas(finger));
        // Cleared after the release but before the count below: with two fingers down, lifting the
        // pointer's reports 1, not 0.
        pointerIsFinger_ = false;
    }
    session_.otherTouches(otherFingers());
}

void WindowInput::fingerMotion(const SDL_TouchFingerEvent& finger) {
    if (pointerIsFinger_ && finger.fingerId == pointerFinger_) session_.pointerMove(fingerToCanvas(finger));
}

bool WindowInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touches reach the game as finger events; the mouse events SDL makes of them are dropped.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            session_.pointerDown(mouseToCanvas(e.button.x, e.button.y));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            session_.pointerUp(mouseToCanvas(e.button.x, e.button.y));
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) session_.pointerMove(mouseToCanvas(e.motion.x, e.motion.y));
        return true;
    case SDL_FINGERDOWN:
        fingerDown(e.tfinger);
        return true;
    case SDL_FINGERUP:
        fingerUp(e.tfinger);
        return true;
    case SDL_FINGERMOTION:
        fingerMotion(e.tfinger);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped except for Backspace, so holding it keeps deleting.
        if (e.key.repeat == 0 || e.key.keysym.sym == SDLK_BACKSPACE)
            if (const auto key = keyOf(e.key.keysym.sym)) session_.key(*key, e.type == SDL_KEYDOWN);
        return true;
    case SDL_TEXTINPUT:
        session_.typeText(e.text.text);
        return true;
    default:
        return false;
    }
}

} // namespace grumb
