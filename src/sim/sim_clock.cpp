/*
 * Formats the clock's time once per whole second and returns the stored string while the second is
 * unchanged.
 */
#include "sim/sim_clock.h"

#include "platform/date_time.h"

namespace grumb::sim {

const std::string& SimClock::text(bool& changed) {
    const int64_t now = unixSeconds();
    changed = now != textSecond_;
    if (changed) {
        textSecond_ = now;
        text_ = formatDateTime(fromUnixSeconds(now));
    }
    return text_;
}

} // namespace grumb::sim
