#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace grumb {

// Which of the fingers on a touch screen is the game's pointer, and how many others are down. A
// finger put down while no other is becomes the pointer; the rest only count (the one-finger rule
// for purchases reads them), so a second finger never presses or moves the pointer.
class FingerTracker {
public:
    using FingerId = int64_t;

    // True when this finger is the pointer (press it).
    bool down(FingerId finger);
    // True when this finger was the pointer (release it).
    bool up(FingerId finger);
    bool isPointer(FingerId finger) const { return pointer_ == finger; }
    // Fingers down besides the pointer.
    int extraFingers() const;

private:
    std::vector<FingerId> down_;
    std::optional<FingerId> pointer_;
};

} // namespace grumb
