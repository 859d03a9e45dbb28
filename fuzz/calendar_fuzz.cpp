// libFuzzer target: arbitrary bytes as the published calendar, read fresh and after a good one.
// Reading must never crash; whatever it takes must lie within the bounds it promises, write back to
// a document that reads as the same calendar, and never go back from the calendar it follows.

#include "platform/season_calendar.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grumb;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const PublishedCalendar last{6, {2027, 3, 1, 12, 0, 0}, {2027, 2, 10, 10, 0, 0}};
    for (const PublishedCalendar* before : {static_cast<const PublishedCalendar*>(nullptr), &last}) {
        const CalendarReading reading = readCalendar(text, before);
        if (!reading.calendar) {
            if (reading.refusal.empty()) std::abort();
            continue;
        }
        const PublishedCalendar& c = *reading.calendar;
        if (c.season < kFirstPublishedSeason || c.season > kLastPublishedSeason) std::abort();
        for (const DateTime& d : {c.seasonEnd, c.eventStart})
            if (d < kEarliestCalendarDate || d > kLatestCalendarDate) std::abort();
        if (before && (c.season < before->season || (c.season > before->season && c.seasonEnd <= before->seasonEnd)))
            std::abort();
        if (readCalendar(writeCalendar(c)).calendar != reading.calendar) std::abort();
    }
    return 0;
}
