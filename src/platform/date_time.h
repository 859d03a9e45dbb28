#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace grumb {

// A calendar date and 24-hour time of day with no time zone: the clock the maker's server tells
// and the game's fixed event dates are written in.
struct DateTime {
    int year = 1;
    int month = 1; // 1..12
    int day = 1;   // 1..days in that month
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Field order is significant order, so comparing compares moments.
    auto operator<=>(const DateTime&) const = default;
};

bool isLeapYear(int year);
// Days in `month` (1..12) of `year`; 0 for a month out of range.
int daysInMonth(int year, int month);

// Reads exactly "yyyy-MM-dd HH:mm:ss" (years 0001..9999, real calendar days, no leap seconds).
// Anything else, including surrounding spaces or a trailing line break, gives nullopt.
std::optional<DateTime> parseDateTime(std::string_view text);

// Writes "yyyy-MM-dd HH:mm:ss" with zero padding.
std::string formatDateTime(const DateTime& value);

// Seconds since 1970-01-01 00:00:00 on the same clock (proleptic Gregorian calendar). Negative
// before 1970. fromUnixSeconds gives years outside 1..9999 for values outside that span, which
// formatDateTime and parseDateTime do not round-trip.
int64_t toUnixSeconds(const DateTime& value);
DateTime fromUnixSeconds(int64_t seconds);

} // namespace grumb
