/*
 * Converts between calendar fields, fixed-format text and seconds since 1970. Both conversions to
 * and from seconds go through a day count, using years that begin in March and eras of 400 years,
 * or 146097 days. Parsing checks the layout first, then the digits and ranges.
 */
#include "platform/date_time.h"

#include <fmt/format.h>

namespace grumb {
namespace {

constexpr int64_t secondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    // January and February count to the year before, which puts the leap day at the end of the
    // shifted year.
    year -= month <= 2 ? 1 : 0;
    // Rounds down for negative years too: year -1 gives era -1 and yearOfEra 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // Gives 0 for March 1 and (153 + 2) / 5 = 31 for April 1.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the era is 4 and dayOfEra 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of daysFromCivil; writes year, month and day of `days` since 1970-01-01.
void civilFromDays(int64_t days, DateTime& out) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // The corrections take out leap days; on the era's last day, 146096, they give 145999 / 365 =
    // 399, where leaving out the last term would give 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153; // 0 = March
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    out.year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    out.month = static_cast<int>(month);
    out.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
}

// Reads `count` decimal digits starting at `pos`; -1 when any of them is not a digit.
int readDigits(std::string_view text, size_t pos, size_t count) {
    // There is no bounds test: the caller must have made sure that pos + count lies within the
    // text.
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

bool isLeapYear(int year) {
    // So 2000 is a leap year and 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    // 0123456789012345678
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    DateTime value{readDigits(text, 0, 4),  readDigits(text, 5, 2),  readDigits(text, 8, 2),
                   readDigits(text, 11, 2), readDigits(text, 14, 2), readDigits(text, 17, 2)};
    // A field with a non-digit arrives as -1 and fails its lower bound here. 2023-02-29 fails
    // because 29 exceeds 28.
    if (value.year < 1 || value.month < 1 || value.month > 12 || value.day < 1 ||
        value.day > daysInMonth(value.year, value.month) || value.hour < 0 || value.hour > 23 || value.minute < 0 ||
        value.minute > 59 || value.second < 0 || value.second > 59) {
        return std::nullopt;
    }
    return value;
}

std::string formatDateTime(const DateTime& value) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", value.year, value.month, value.day, value.hour,
                       value.minute, value.second);
}

int64_t toUnixSeconds(const DateTime& value) {
    return daysFromCivil(value.year, value.month, value.day) * secondsPerDay + value.hour * 3600 + value.minute * 60 +
           value.second;
}

DateTime fromUnixSeconds(int64_t seconds) {
    int64_t days = seconds / secondsPerDay;
    int64_t secondOfDay = seconds % secondsPerDay;
    // Division rounds toward zero, so times before 1970 need a step back: -1 becomes day -1,
    // second 86399, which is 1969-12-31 23:59:59.
    if (secondOfDay < 0) {
        secondOfDay += secondsPerDay;
        --days;
    }
    DateTime value;
    civilFromDays(days, value);
    value.hour = static_cast<int>(secondOfDay / 3600);
    value.minute = static_cast<int>(secondOfDay / 60 % 60);
    value.second = static_cast<int>(secondOfDay % 60);
    return value;
}

} // namespace grumb
