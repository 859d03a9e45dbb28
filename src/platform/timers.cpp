/*
 * Keeps pending routines in a flat list with due times on a clock that moves only through advance,
 * which removes and runs the due ones one by one.
 */
#include "platform/timers.h"

#include <algorithm>

namespace grumb {

Timers::Handle Timers::after(const void* owner, float seconds, Routine routine) {
    const Handle handle = next_++;
    entries_.push_back({handle, owner, now_ + static_cast<double>(seconds), std::move(routine)});
    return handle;
}

void Timers::cancel(Handle handle) {
    std::erase_if(entries_, [handle](const Entry& e) { return e.handle == handle; });
}

void Timers::cancelAll(const void* owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

bool Timers::scheduled(Handle handle) const {
    return std::any_of(entries_.begin(), entries_.end(), [handle](const Entry& e) { return e.handle == handle; });
}

void Timers::advance(float dt) {
    now_ += static_cast<double>(dt);
    // A routine may schedule or cancel others, so pick one due entry at a time.
    for (;;) {
        auto due = entries_.end();
        // The strict comparison lets the earlier entry win between equal due times.
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->due <= now_ + 1e-9 && (due == entries_.end() || it->due < due->due)) due = it;
        if (due == entries_.end()) return;
        // Taken out and erased before the call, since the routine may change the list and
        // invalidate due; one it schedules with zero delay runs in this same advance.
        Routine routine = std::move(due->routine);
        entries_.erase(due);
        routine();
    }
}

} // namespace grumb
