/*
 * Gives the server's date-time. Without a start moment each reading is the system's local time;
 * with one, it is worked out afresh from the start, the rate and the real time passed since
 * construction, so one reading never alters the next.
 */
#include "server/server_clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace grumb {

ServerClock::ServerClock(DateTime start, double rate, SteadyNow steadyNow)
    : running_(Running{toUnixSeconds(start), rate, steadyNow, steadyNow()}) {}

DateTime ServerClock::now() const {
    if (!running_) return localNow();
    const std::chrono::duration<double> elapsed = running_->steadyNow() - running_->origin;
    // Whole seconds, rounded down: at rate 60, 1.99 real seconds make 119.4, which counts as 119.
    const double advanced = std::floor(elapsed.count() * running_->rate);
    const double seconds = static_cast<double>(running_->startSeconds) + advanced;
    // The clock stops at the last moment the date-time text can show.
    const auto lastWritableSecond = static_cast<double>(toUnixSeconds(DateTime{9999, 12, 31, 23, 59, 59}));
    // The cap is applied while the value is still a double, because a large rate could push it
    // past what int64_t can hold.
    return fromUnixSeconds(static_cast<int64_t>(std::min(seconds, lastWritableSecond)));
}

DateTime ServerClock::localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)}; // no leap seconds
}

} // namespace grumb
