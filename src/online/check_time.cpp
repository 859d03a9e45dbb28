/*
 * Asks one web site for its clock at start and logs the Date header of the reply. The reply
 * callback uses the object, so the destructor cancels a request still pending; request_ is 0 when
 * there is none. An unreadable header still gives a log line, with a default DateTime.
 */
#include "online/check_time.h"

#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "ui/controller_context.h"

#include <array>
#include <charconv>

namespace grumb {

namespace {
// True only if the number fills the whole text: "07" gives 7, while "7x" and an empty text fail.
bool readInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
} // namespace

// The length is tested first, so the fixed positions are in range: the day starts at 5, the month
// at 8, the year at 12 and the time at 17.
std::optional<DateTime> CheckTime::parseHttpDate(std::string_view text) {
    // "Www, DD Mon YYYY HH:MM:SS GMT"
    if (text.size() != 29 || text[3] != ',' || text.substr(25) != " GMT") return std::nullopt;
    static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    DateTime t;
    int month = 0;
    for (size_t m = 0; m < kMonths.size(); ++m)
        if (text.substr(8, 3) == kMonths[m]) month = static_cast<int>(m) + 1;
    if (month == 0 || !readInt(text.substr(5, 2), t.day) || !readInt(text.substr(12, 4), t.year) ||
        !readInt(text.substr(17, 2), t.hour) || !readInt(text.substr(20, 2), t.minute) ||
        !readInt(text.substr(23, 2), t.second) || text[19] != ':' || text[22] != ':')
        return std::nullopt;
    t.month = month;
    // Checked through the game's own strict date-time reader.
    return parseDateTime(formatDateTime(t));
}

CheckTime::CheckTime(ControllerContext& context) : services_(context.services) {}

CheckTime::~CheckTime() {
    if (request_) services_.http.cancel(request_);
}

void CheckTime::start() {
    const std::string& site = services_.settings.clockCheckUrl;
    if (site.empty()) return;
    request_ = services_.http.get(site, [this](const HttpResponse& response) {
        request_ = 0;
        const auto when = parseHttpDate(response.header("Date"));
        services_.log.info("Global UTC time: " + formatDateTime(when.value_or(DateTime{})));
    });
}

} // namespace grumb
