#pragma once

#include "platform/http_client.h"
#include "platform/season_calendar.h"
#include "platform/timers.h"
#include "ui/controller.h"

#include <optional>
#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class Game;
class GlobalLocal;
class Node;
struct Services;
struct TextComponent;

// Server time, published version and news. The time is read at start and every 150 seconds; while the
// server cannot be reached `ERROR` is 1, the error notice shows (it blocks nothing else), date-dependent
// features pause and the time is asked for again by itself, after a pause that doubles each time up
// to the normal interval. A newer published version opens the update screen with the what's-new text.
// With the version it asks for the season and event calendar and keeps the last valid one in the
// profile.
class GlobalTime : public Controller {
public:
    explicit GlobalTime(ControllerContext& context);
    ~GlobalTime() override;
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void start() override;
    void update(float dt) override;

    // The error notice's retry button.
    void ErrorFix();

    // The format of `Time`.
    std::string format = "yyyy-MM-dd HH:mm:ss";
    // The last server date-time received; empty while none is known or after a failed request.
    std::string Time;
    // Counts the times `Time` was set or cleared, so that readers notice a new one without comparing it.
    int TimeChanges = 0;
    // The published version text; empty until a successful response arrives.
    std::string Versiy;
    // Set once a successful version response has arrived, so that the version is never compared too
    // early nor against a failed request's empty text.
    bool VersiyLoaded = false;
    std::string UpdateNew;
    // Seconds left in the pass season, written by the pass screen from the server time. Its first 0 is no
    // countdown: `SeosonEndKnown` turns true once it has been computed from a received time.
    int SeosonEnd = 0;
    bool SeosonEndKnown = false;
    int ERROR = 0;
    // The last valid calendar received (also across runs, from the profile); none: the scene's dates.
    std::optional<PublishedCalendar> Calendar;
    // Counts the calendars taken, so that readers notice a new one without comparing it.
    int CalendarChanges = 0;
    Game* Gam = nullptr;
    GlobalLocal* Loc = nullptr;

    static constexpr float kTimeInterval = 150.0f;
    // The calendar is asked for again this often, so that a running game sees the next season.
    static constexpr float kCalendarInterval = 1800.0f;
    // The pause before the first retry after a failure, and the longest one (scene values).
    float RetryFirstDelay = 5.0f;
    float RetryLongestDelay = kTimeInterval;

private:
    void startTimeLoop();
    void retryQuietly();
    void timeArrived(const HttpResponse& response);
    void startVersionRequest();
    void startNewsRequest();
    void startCalendarRequest();
    void calendarArrived(const HttpResponse& response);
    std::string url(std::string_view path) const;
    // The time request's address, composed again only when the server address changes: the loop
    // asks every few minutes and a frame that asks composes no text.
    const std::string& timeUrl();

    Services& services_;
    std::vector<Node*> Error;
    TextComponent* Up;
    HttpRequestId timeRequest_ = 0;
    HttpRequestId versionRequest_ = 0;
    HttpRequestId newsRequest_ = 0;
    HttpRequestId calendarRequest_ = 0;
    Timers::Handle nextTime_ = 0;
    Timers::Handle nextCalendar_ = 0;
    Timers::Handle nextRetry_ = 0;
    float retryDelay_ = 0.0f; // the next retry's pause
    // The running request repeats one that failed: its failure was shown and handled already.
    bool retrying_ = false;
    std::string upMarkup_;
    std::string timeUrl_;
    std::string timeUrlServer_;
};

} // namespace grumb
