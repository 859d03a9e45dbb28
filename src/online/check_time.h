#pragma once

#include "platform/http_client.h"
#include "ui/controller.h"

#include <optional>
#include <string>
#include <string_view>

namespace grumb {

class ControllerContext;
struct DateTime;
struct Services;

// A diagnostic: asks a public web site (a setting) for its "Date" header once and logs it as
// "Global UTC time: ..." so that a wrong server clock can be spotted. It never holds up the game: the
// request runs in the background with the HTTP client's time-outs. Nothing reads the result.
class CheckTime : public Controller {
public:
    explicit CheckTime(ControllerContext& context);
    ~CheckTime() override;
    void start() override;
    void update(float) override {}

    // Parses an HTTP date such as "Sun, 06 Nov 1994 08:49:37 GMT" (always UTC).
    static std::optional<DateTime> parseHttpDate(std::string_view text);

private:
    Services& services_;
    HttpRequestId request_ = 0;
};

} // namespace grumb
