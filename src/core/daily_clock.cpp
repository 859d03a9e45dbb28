/*
 * Converts the daily unlock moment to and from its stored text and works out when the next claim
 * opens. Parsing walks one position through the text with `readNumber` and `expect`, and ranges
 * are checked once at the end. `mendFarUnlock` builds on `nextUnlock` and `formatDayFirst`, so a
 * mended value has the same form and the same limit as one set by a claim.
 */
#include "core/daily_clock.h"

#include "core/keys.h"
#include "platform/log.h"
#include "platform/profile_store.h"

#include <fmt/format.h>

namespace grumb::daily {

namespace {
constexpr int64_t kSecondsPerDay = 86400;

// Reads a number of `minDigits` to `maxDigits` digits at `pos`, moving `pos` past it; -1 on failure.
int readNumber(std::string_view text, size_t& pos, size_t minDigits, size_t maxDigits) {
    int value = 0;
    size_t digits = 0;
    // Stopping at `maxDigits` keeps the value small enough for an int and leaves a surplus digit
    // for the next `expect` to refuse.
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits >= minDigits ? value : -1;
}

bool expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

DateTime atUnlockHour(const DateTime& day) {
    DateTime out = day;
    out.hour = kUnlockHour;
    out.minute = 0;
    out.second = 0;
    return out;
}
} // namespace

std::string formatDayFirst(const DateTime& v) {
    return fmt::format("{:02}.{:02}.{:04} {:02}:{:02}:{:02}", v.day, v.month, v.year, v.hour, v.minute, v.second);
}

std::optional<DateTime> parseDayFirst(std::string_view text) {
    DateTime v;
    size_t pos = 0;
    // A failed read gives -1 and is not tested here. The range check at the end rejects it, as it
    // does every other field.
    v.day = readNumber(text, pos, 1, 2);
    if (!expect(text, pos, '.')) return std::nullopt;
    v.month = readNumber(text, pos, 1, 2);
    if (!expect(text, pos, '.')) return std::nullopt;
    v.year = readNumber(text, pos, 4, 4);
    if (!expect(text, pos, ' ')) return std::nullopt;
    v.hour = readNumber(text, pos, 1, 2);
    if (!expect(text, pos, ':')) return std::nullopt;
    v.minute = readNumber(text, pos, 2, 2);
    if (!expect(text, pos, ':')) return std::nullopt;
    v.second = readNumber(text, pos, 2, 2);
    // Refuses text that goes on after the seconds.
    if (pos != text.size()) return std::nullopt;
    // The order matters: year and month are proved valid before `daysInMonth` is asked about them.
    if (v.year < 1 || v.month < 1 || v.month > 12 || v.day < 1 || v.day > daysInMonth(v.year, v.month) || v.hour < 0 ||
        v.hour > 23 || v.minute < 0 || v.minute > 59 || v.second < 0 || v.second > 59)
        return std::nullopt;
    return v;
}

DateTime nextUnlock(const DateTime& now) {
    const DateTime tomorrow = fromUnixSeconds(toUnixSeconds(now) + kSecondsPerDay);
    const DateTime tomorrowAtTen = atUnlockHour(tomorrow);
    // The hours, whole days dropped, from now to 10:00 tomorrow.
    const int64_t hours = (toUnixSeconds(tomorrowAtTen) - toUnixSeconds(now)) % kSecondsPerDay / 3600;
    // At 09:30 the gap is 24.5 hours, which drops to 0 whole hours, so today's 10:00 is chosen. At
    // 14:00 it is 20 hours, so tomorrow's is. At 00:00:00 it is 34 hours, which drops to 10, and
    // 10 is not below the limit, so that claim waits for tomorrow as well.
    const DateTime unlock = hours < kUnlockHour ? atUnlockHour(now) : tomorrowAtTen;
    // At exactly 10:00:00 that is the moment of the claim itself: the next claim waits for tomorrow.
    return unlock > now ? unlock : tomorrowAtTen;
}

std::optional<DateTime> mendFarUnlock(ProfileStore& store, Log& log, const std::optional<DateTime>& unlock,
                                      const std::optional<DateTime>& now) {
    // An unlock in the past gives a negative gap and passes unchanged. The limit itself passes
    // too, because a claim at midnight really sets 34 hours, or 122400 seconds. A missing unlock
    // or server time leaves nothing to compare.
    if (!unlock || !now || toUnixSeconds(*unlock) - toUnixSeconds(*now) <= kLongestWaitSeconds) return unlock;
    const DateTime mended = nextUnlock(*now);
    log.warning(fmt::format("the next daily reward unlocked at {}, further from the server time {} than any claim "
                            "sets it; it unlocks at {} instead",
                            formatDayFirst(*unlock), formatDateTime(*now), formatDayFirst(mended)));
    // The mended moment is within the limit, so a later call at the same or a later time leaves it
    // alone.
    store.setString(keys::LastClaimDay, formatDayFirst(mended));
    return mended;
}

} // namespace grumb::daily
