/*
 * Keeps the fingers that are down in a list and names as pointer the one that lands when none is.
 */
#include "app/finger_tracker.h"

#include <algorithm>

namespace grumb {

bool FingerTracker::down(FingerId finger) {
    if (std::find(down_.begin(), down_.end(), finger) != down_.end()) return false; // repeated event
    down_.push_back(finger);
    // After the pointer lifts, fingers still down keep newcomers from becoming it.
    if (down_.size() != 1) return false;
    pointer_ = finger;
    return true;
}

bool FingerTracker::up(FingerId finger) {
    down_.erase(std::remove(down_.begin(), down_.end(), finger), down_.end());
    if (pointer_ != finger) return false;
    pointer_.reset();
    return true;
}

int FingerTracker::extraFingers() const {
    return static_cast<int>(down_.size()) - (pointer_ ? 1 : 0);
}

} // namespace grumb
