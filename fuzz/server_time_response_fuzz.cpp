// libFuzzer target: arbitrary bytes as the body of the server-time response. Reading it must
// never crash, and whatever it accepts must be a real moment that writes back to the same text.

#include "platform/date_time.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto moment = grumb::parseDateTime(body);
    if (!moment) return 0;
    if (grumb::formatDateTime(*moment) != body) std::abort();
    if (grumb::fromUnixSeconds(grumb::toUnixSeconds(*moment)) != *moment) std::abort();
    if (moment->day > grumb::daysInMonth(moment->year, moment->month)) std::abort();
    return 0;
}
