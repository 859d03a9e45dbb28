#pragma once

#include "platform/date_time.h"

#include <optional>
#include <string>
#include <string_view>

namespace grumb {

// The dates the maker publishes beside the version: which pass season runs and when it ends, and the
// first day of the Lunar New Year event. Without one, the game runs on the dates its scene carries.
struct PublishedCalendar {
    int season = 5;      // the season as players see it ("SEASON 5"); the pass's index is one less
    DateTime seasonEnd;  // the moment the season ends, server clock
    DateTime eventStart; // the first of the event's eight days starts here, server clock

    int seasonIndex() const { return season - 1; }
    bool operator==(const PublishedCalendar&) const = default;
};

// A calendar read from text, or why it was refused.
struct CalendarReading {
    std::optional<PublishedCalendar> calendar;
    std::string refusal;
};

// The season numbers and dates a calendar may carry; anything outside is refused as absurd.
inline constexpr int kFirstPublishedSeason = 5;
inline constexpr int kLastPublishedSeason = 999;
inline constexpr DateTime kEarliestCalendarDate{2021, 1, 1, 0, 0, 0};
inline constexpr DateTime kLatestCalendarDate{2099, 12, 31, 23, 59, 59};
inline constexpr size_t kMaxCalendarBytes = 4096;

// Reads the calendar document, a JSON object
//   {"season": 6, "seasonEnd": "yyyy-MM-dd HH:mm:ss", "eventStart": "yyyy-MM-dd HH:mm:ss"}
// (other members are ignored). It is refused, with the reason, when it is malformed, absurd (a
// season or date out of range) or out of order after `lastGood`: seasons never go back, and a newer
// season ends after the one it follows.
CalendarReading readCalendar(std::string_view text, const PublishedCalendar* lastGood = nullptr);

// The document for a calendar, as the server publishes it and the profile keeps it.
std::string writeCalendar(const PublishedCalendar& calendar);

} // namespace grumb
