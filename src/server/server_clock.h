#pragma once

#include "platform/date_time.h"

#include <chrono>
#include <functional>
#include <optional>

namespace grumb {

// The date-time the publishing server tells: either the machine's local time, or a clock that
// starts at a chosen moment and runs at a chosen rate (so that testers can reach a date, or make
// a day pass in minutes). Safe to read from several threads.
class ServerClock {
public:
    using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

    // The machine's local time, read at every call.
    ServerClock() = default;
    // Shows `start` now and then advances `rate` seconds per real second. `steadyNow` is the
    // real-time source; tests pass their own.
    ServerClock(DateTime start, double rate, SteadyNow steadyNow = &std::chrono::steady_clock::now);

    DateTime now() const;

    static DateTime localNow();

private:
    struct Running {
        int64_t startSeconds;
        double rate;
        SteadyNow steadyNow;
        std::chrono::steady_clock::time_point origin;
    };
    std::optional<Running> running_; // empty: local time
};

} // namespace grumb
