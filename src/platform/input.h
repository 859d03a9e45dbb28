#pragma once

#include "base/geometry.h"

#include <array>
#include <cstdint>
#include <string>

namespace grumb {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// Keys the game reads directly.
enum class Key { Delete, Escape, Enter, Backspace, Left, Right, LeftControl, Count };

// What the fingers and keys do this frame. The app (window or script) feeds it between frames; a
// mouse press is one touch. The pointer is the first finger down; other fingers on the screen only
// add to the touch count. A lifted pointer still counts for the frame it was lifted in, with phase
// Ended, so a button released by it sees one touch.
class Input {
public:
    int touchCount() const { return touchCount_; }
    TouchPhase firstTouchPhase() const { return phase_; }
    // Pointer position in canvas units (y up).
    Vec2 pointer() const { return pointer_; }
    bool keyHeld(Key key) const { return keys_[static_cast<size_t>(key)]; }
    // Counts every change of what it reports, for controllers that rest while nothing moves.
    const uint64_t& changes() const { return changes_; }

    // Fed by the app.
    void pressPointer(Vec2 at);
    void movePointer(Vec2 to);
    void releasePointer(Vec2 at);
    void setKey(Key key, bool held) {
        bool& flag = keys_[static_cast<size_t>(key)];
        if (flag != held) ++changes_;
        flag = held;
    }
    // Fingers on the screen besides the pointer (touch screens, tests of the one-finger rule).
    void setExtraTouches(int count);
    // Called once a frame after the controllers ran: Began becomes Stationary, Ended disappears.
    void endFrame();

private:
    uint64_t changes_ = 0;
    int touchCount_ = 0;
    int extraTouches_ = 0;
    bool down_ = false;
    bool liftedThisFrame_ = false;
    TouchPhase phase_ = TouchPhase::Ended;
    Vec2 pointer_;
    std::array<bool, static_cast<size_t>(Key::Count)> keys_{};
};

} // namespace grumb
