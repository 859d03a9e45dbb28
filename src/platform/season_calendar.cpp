/*
 * Turns the text of a published season calendar into a checked value, and writes such a value back
 * as JSON. Reading is a chain of checks, from size through JSON shape, season number and both
 * dates to the comparison with the last good calendar. The first check that fails puts its reason
 * in the refusal and ends the reading, so the calendar is filled in only once all have passed.
 */
#include "platform/season_calendar.h"

#include "platform/data_node.h"

#include <fmt/format.h>

namespace grumb {

namespace {

// Writes `refusal` only when it returns no date, so the caller can pass its own result's text and
// simply return.
std::optional<DateTime> readDate(const DataNode& document, const char* name, std::string& refusal) {
    const DataNode* member = document.find(name);
    if (!member || !member->isString()) {
        refusal = std::string("\"") + name + "\" is missing or not a text";
        return std::nullopt;
    }
    const auto date = parseDateTime(member->string());
    if (!date) {
        refusal = std::string("\"") + name + "\" is not \"yyyy-MM-dd HH:mm:ss\"";
        return std::nullopt;
    }
    if (*date < kEarliestCalendarDate || *date > kLatestCalendarDate) {
        refusal = std::string("\"") + name + "\" " + formatDateTime(*date) + " is outside the years 2021-2099";
        return std::nullopt;
    }
    return date;
}

} // namespace

CalendarReading readCalendar(std::string_view text, const PublishedCalendar* lastGood) {
    CalendarReading out;
    // Checked before parsing, so that an oversized text costs no parsing work.
    if (text.size() > kMaxCalendarBytes) {
        out.refusal = "it is larger than " + std::to_string(kMaxCalendarBytes) + " bytes";
        return out;
    }
    std::string error;
    const DataNode document = DataNode::parse(text, "the calendar", error);
    if (!error.empty() || !document.isObject()) {
        out.refusal = "it is not a JSON object";
        return out;
    }
    const DataNode* season = document.find("season");
    if (!season || !season->isInteger()) {
        out.refusal = "\"season\" is missing or not a whole number";
        return out;
    }
    // The range is tested on the 64-bit number, before the cast to int: 4294967297 would otherwise
    // narrow to 1.
    const int64_t number = season->integer();
    if (number < kFirstPublishedSeason || number > kLastPublishedSeason) {
        out.refusal = "season " + std::to_string(number) + " is outside " + std::to_string(kFirstPublishedSeason) +
                      ".." + std::to_string(kLastPublishedSeason);
        return out;
    }
    PublishedCalendar calendar;
    calendar.season = static_cast<int>(number);
    const auto end = readDate(document, "seasonEnd", out.refusal);
    if (!end) return out;
    const auto event = readDate(document, "eventStart", out.refusal);
    if (!event) return out;
    calendar.seasonEnd = *end;
    calendar.eventStart = *event;
    // The same season may come again with other dates, even an earlier end. A later season must
    // end strictly later: after season N, N+1 with an equal end is refused.
    if (lastGood) {
        if (calendar.season < lastGood->season) {
            out.refusal = "season " + std::to_string(calendar.season) + " comes before season " +
                          std::to_string(lastGood->season) + ", already published";
            return out;
        }
        if (calendar.season > lastGood->season && calendar.seasonEnd <= lastGood->seasonEnd) {
            out.refusal = "season " + std::to_string(calendar.season) + " ends before season " +
                          std::to_string(lastGood->season) + ", which it follows";
            return out;
        }
    }
    out.calendar = calendar;
    return out;
}

// Uses the member names readCalendar looks up; doubled braces are fmt's form of literal ones. No
// ranges are checked here.
std::string writeCalendar(const PublishedCalendar& calendar) {
    // The dates are digits, spaces, dashes and colons: nothing in them needs escaping.
    return fmt::format(R"({{"season":{},"seasonEnd":"{}","eventStart":"{}"}})", calendar.season,
                       formatDateTime(calendar.seasonEnd), formatDateTime(calendar.eventStart));
}

} // namespace grumb
