#pragma once

#include "platform/date_time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace grumb {
class Log;
class ProfileStore;
} // namespace grumb

namespace grumb::daily {

// The hour of the server's clock at which the next daily reward unlocks.
inline constexpr int kUnlockHour = 10;

// The stored unlock moment is written day first, "18.02.2021 10:00:00", whatever the player's
// language; reading accepts one- or two-digit days, months and hours ("8.2.2021 9:05:00").
std::string formatDayFirst(const DateTime& value);
std::optional<DateTime> parseDayFirst(std::string_view text);

// When a claim made at `now` unlocks the next one: 10:00 of the same day for a claim from 00:00:01 up
// to 09:59:59, else 10:00 of the next day. A claim at exactly 10:00:00 unlocks the next day too, so
// that one unlock gives one claim.
DateTime nextUnlock(const DateTime& now);

// The longest wait a claim can set: from a claim at exactly 00:00:00 to 10:00 of the next day.
inline constexpr int64_t kLongestWaitSeconds = (24 + kUnlockHour) * 3600;

// The stored unlock ("LastClaimDay") to go by at the server time `now`. One that lies further ahead
// than any claim sets it was made from a wrong time (a reply dated years ahead, a clock since set
// back): it is stored again as the unlock of a claim made now, with a log line, so that one bad reply
// does not lock the calendar for days or years.
std::optional<DateTime> mendFarUnlock(ProfileStore& store, Log& log, const std::optional<DateTime>& unlock,
                                      const std::optional<DateTime>& now);

// Whether a claim is possible: only with the server time, and once the unlock moment (if any) is not
// later than it.
inline bool claimable(const std::optional<DateTime>& unlock, const std::optional<DateTime>& now) {
    return now && !(unlock && *unlock > *now);
}

} // namespace grumb::daily
