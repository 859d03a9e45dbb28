/*
 * Checks the conversions between date text, `DateTime` fields and signed Unix seconds, each in
 * both directions. Seconds are tested first against fixed moments and then by a day-by-day walk
 * that does its own carrying, so an error in the arithmetic cannot hide behind a matching error in
 * its inverse. `PrintTo` stands outside the unnamed namespace because GoogleTest finds it by
 * argument-dependent lookup in the namespace of `DateTime`.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>

namespace grumb {

// Readable failure messages for DateTime and std::optional<DateTime>.
static void PrintTo(const DateTime& value, std::ostream* out) {
    *out << formatDateTime(value);
}

namespace {

TEST(DateTimeText, AcceptsOnlyExactValidDateTimes) {
    struct Case {
        std::string_view text;
        std::optional<DateTime> expected;
    };
    // Some refused texts have the same 19 characters as a valid one, such as "2021-02-15 1:00:00 "
    // and "+021-02-15 10:00:00", so a length check alone would not do. Years run from 1 to 9999,
    // and a leap second (:60) is refused.
    const Case cases[] = {
        {"2021-02-15 10:00:00", DateTime{2021, 2, 15, 10, 0, 0}},
        {"0001-01-01 00:00:00", DateTime{1, 1, 1, 0, 0, 0}},
        {"9999-12-31 23:59:59", DateTime{9999, 12, 31, 23, 59, 59}},
        {"2024-02-29 12:30:45", DateTime{2024, 2, 29, 12, 30, 45}}, // leap year
        {"2000-02-29 00:00:00", DateTime{2000, 2, 29, 0, 0, 0}},    // divisible by 400: leap
        {"2021-02-29 10:00:00", std::nullopt},                      // not a leap year
        {"1900-02-29 10:00:00", std::nullopt},                      // divisible by 100: not leap
        {"2021-04-31 10:00:00", std::nullopt},
        {"2021-13-01 10:00:00", std::nullopt},
        {"2021-00-10 10:00:00", std::nullopt},
        {"2021-01-00 10:00:00", std::nullopt},
        {"0000-01-01 10:00:00", std::nullopt},
        {"2021-01-01 24:00:00", std::nullopt},
        {"2021-01-01 23:60:00", std::nullopt},
        {"2021-01-01 23:59:60", std::nullopt},
        {"2021/02/15 10:00:00", std::nullopt},
        {"2021-02-15T10:00:00", std::nullopt},
        {"2021-02-15 10.00.00", std::nullopt},
        {"2021-2-15 10:00:00", std::nullopt},
        {"2021-02-15 1:00:00 ", std::nullopt},
        {"+021-02-15 10:00:00", std::nullopt},
        {"2021-02-15 10:00:0x", std::nullopt},
        {"2021-02-15 10:00:00\n", std::nullopt},
        {"2021-02-15 10:00:00 ", std::nullopt},
        {" 2021-02-15 10:00:00", std::nullopt},
        {"2021-02-15 10:00:00.5", std::nullopt},
        {"2021-02-15", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseDateTime(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(DateTimeText, FormatsWithZeroPaddingAndReadsItBack) {
    const DateTime early{5, 3, 7, 1, 2, 3};
    EXPECT_EQ(formatDateTime(early), "0005-03-07 01:02:03");
    EXPECT_EQ(parseDateTime(formatDateTime(early)), early);
    EXPECT_EQ(formatDateTime(DateTime{2021, 12, 31, 23, 59, 59}), "2021-12-31 23:59:59");
}

TEST(DateTimeSeconds, MatchKnownMoments) {
    struct Case {
        DateTime moment;
        int64_t seconds;
    };
    // The second before 1970 needs division that rounds down: -1 / 86400 truncates to day 0, which
    // would be the wrong date. 2147483648 is one more than a signed 32-bit integer holds, and 1
    // March 2000 comes out a day early if that year's leap day is missed.
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1969, 12, 31, 23, 59, 59}, -1},
        {{2000, 3, 1, 0, 0, 0}, 951868800},
        {{2021, 2, 15, 10, 0, 0}, 1613383200},
        {{2038, 1, 19, 3, 14, 8}, 2147483648},
        {{1, 1, 1, 0, 0, 0}, -62135596800},
        {{9999, 12, 31, 23, 59, 59}, 253402300799},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUnixSeconds(c.moment), c.seconds) << formatDateTime(c.moment);
        EXPECT_EQ(fromUnixSeconds(c.seconds), c.moment) << c.seconds;
    }
}

// Walks day by day through a full 400-year cycle of leap rules and checks that the seconds
// arithmetic agrees with plain calendar counting.
TEST(DateTimeSeconds, AgreeWithCalendarCountingOverFourCenturies) {
    // The range holds 1800, 1900 and 2100, which are not leap years, and 2000, which is. It also
    // crosses 1970, so negative and positive seconds are both covered.
    DateTime day{1800, 1, 1, 0, 0, 0};
    int64_t seconds = toUnixSeconds(day);
    while (day.year < 2200) {
        ASSERT_EQ(fromUnixSeconds(seconds), day) << seconds;
        ASSERT_EQ(toUnixSeconds(day), seconds) << formatDateTime(day);
        seconds += 86400;
        // The day is raised before the test, so 31 December briefly becomes day 32, then day 1 of
        // month 13, and finally 1 January of the next year.
        if (++day.day > daysInMonth(day.year, day.month)) {
            day.day = 1;
            if (++day.month > 12) {
                day.month = 1;
                ++day.year;
            }
        }
    }
    // The loop ends with `seconds` at the start of 2200, so one less is the last second of 2199.
    // The extra parentheses keep the macro from splitting its arguments at the commas in the
    // braces.
    EXPECT_EQ(fromUnixSeconds(seconds - 1), (DateTime{2199, 12, 31, 23, 59, 59}));
}

TEST(DateTimeOrder, ComparesMoments) {
    EXPECT_LT(*parseDateTime("2021-02-15 09:59:59"), *parseDateTime("2021-02-15 10:00:00"));
    // The earlier moment has the larger month, day and time, so this holds only if the year is
    // compared first.
    EXPECT_LT(*parseDateTime("2020-12-31 23:59:59"), *parseDateTime("2021-01-01 00:00:00"));
}

} // namespace
} // namespace grumb
