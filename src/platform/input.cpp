#include "platform/input.h"

namespace grumb {

void Input::pressPointer(Vec2 at) {
    ++changes_;
    pointer_ = at;
    down_ = true;
    liftedThisFrame_ = false;
    phase_ = TouchPhase::Began;
    touchCount_ = 1 + extraTouches_;
}

void Input::movePointer(Vec2 to) {
    if (!(to == pointer_)) ++changes_;
    if (down_ && !(to == pointer_) && phase_ != TouchPhase::Began) phase_ = TouchPhase::Moved;
    pointer_ = to;
}

void Input::releasePointer(Vec2 at) {
    ++changes_;
    pointer_ = at;
    down_ = false;
    liftedThisFrame_ = true;
    phase_ = TouchPhase::Ended;
    touchCount_ = 1 + extraTouches_;
}

void Input::setExtraTouches(int count) {
    ++changes_;
    extraTouches_ = count;
    // While the pointer is on the screen (or was lifted this frame) the count follows at once, so that a
    // hold or a release sees every finger; without the pointer it follows at the end of the frame.
    if (down_ || liftedThisFrame_) touchCount_ = 1 + extraTouches_;
}

void Input::endFrame() {
    if (down_ || liftedThisFrame_ || touchCount_ != extraTouches_) ++changes_;
    if (down_) {
        phase_ = TouchPhase::Stationary;
    } else {
        touchCount_ = extraTouches_;
    }
    liftedThisFrame_ = false;
}

} // namespace grumb
