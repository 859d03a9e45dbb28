#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace grumb {

// "Wait N seconds, then continue" on the frame loop. Routines run between frames, in the order they
// fall due; an owner that goes away cancels its own.
class Timers {
public:
    using Routine = std::function<void()>;
    using Handle = uint64_t;

    Handle after(const void* owner, float seconds, Routine routine);
    void cancel(Handle handle);
    void cancelAll(const void* owner);
    // Advances game time and runs every routine that is now due.
    void advance(float dt);
    bool scheduled(Handle handle) const;
    size_t pending() const { return entries_.size(); }

private:
    struct Entry {
        Handle handle;
        const void* owner;
        double due;
        Routine routine;
    };
    std::vector<Entry> entries_;
    double now_ = 0.0;
    Handle next_ = 1;
};

} // namespace grumb
