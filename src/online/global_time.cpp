#include "online/global_time.h"

#include "base/ids.h"
#include "core/game.h"
#include "core/keys.h"
#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/markup.h"
#include "ui/node.h"
#include "ui/scene.h"
#include "ui/text_safety.h"

#include <fmt/format.h>

#include <algorithm>

namespace grumb {

namespace {
constexpr size_t kMaxVersionBytes = 64;
constexpr size_t kMaxNewsBytes = 8 * 1024;
} // namespace

GlobalTime::GlobalTime(ControllerContext& context)
    : RetryFirstDelay(context.number("RetryFirstDelay", 5.0f)),
      RetryLongestDelay(context.number("RetryLongestDelay", kTimeInterval)), services_(context.services),
      Error(context.nodeList("Error")), Up(&context.text("Up")) {
    if (!(RetryFirstDelay >= 0.5f) || !(RetryLongestDelay >= RetryFirstDelay))
        context.error(
            "values RetryFirstDelay and RetryLongestDelay: at least 0.5 s, the first no longer than the longest");
    retryDelay_ = RetryFirstDelay;
    context.method("ErrorFix", [this] { ErrorFix(); });
    const std::string& kept = services_.store.getString(keys::PublishedCalendar);
    if (!kept.empty()) {
        CalendarReading reading = readCalendar(kept);
        if (reading.calendar)
            Calendar = reading.calendar;
        else
            services_.log.error("the kept calendar is ignored: " + reading.refusal);
    }
}

GlobalTime::~GlobalTime() {
    services_.timers.cancelAll(this);
    for (HttpRequestId id : {timeRequest_, versionRequest_, newsRequest_, calendarRequest_})
        if (id) services_.http.cancel(id);
}

void GlobalTime::link(Scene& scene, std::vector<std::string>& errors) {
    Gam = scene.require<Game>(errors, *this);
    Loc = scene.require<GlobalLocal>(errors, *this);
}

std::string GlobalTime::url(std::string_view path) const {
    return services_.settings.serverUrl + std::string(path);
}

const std::string& GlobalTime::timeUrl() {
    if (timeUrl_.empty() || timeUrlServer_ != services_.settings.serverUrl) {
        timeUrlServer_ = services_.settings.serverUrl;
        timeUrl_ = url("/Pondelix/TimeGlobal.php");
    }
    return timeUrl_;
}

void GlobalTime::start() {
    startTimeLoop();
    startVersionRequest();
    startCalendarRequest();
}

void GlobalTime::startTimeLoop() {
    // Only one loop runs: a new one replaces a pending request or wait.
    if (nextTime_) services_.timers.cancel(nextTime_);
    if (timeRequest_) services_.http.cancel(timeRequest_);
    nextTime_ = 0;
    timeRequest_ = services_.http.get(timeUrl(), [this](const HttpResponse& r) {
        timeRequest_ = 0;
        timeArrived(r);
    });
}

void GlobalTime::timeArrived(const HttpResponse& response) {
    if (Gam->Ver != 2 && Gam->Ver != 6) Gam->Ver = 1;
    std::string failure = response.ok ? std::string() : response.error;
    // A reply that is not exactly a date-time (an error page served with status 200, say) is no time.
    if (failure.empty() && !parseDateTime(response.body))
        failure = fmt::format("the server's time reply is not a date-time: \"{}\"", sanitizeUtf8(response.body, 40));
    if (!failure.empty()) {
        services_.log.error("Ошибка: " + failure);
        ERROR = 1;
        // The first failure takes the player to the main screen; a retry that fails again leaves
        // them where they play on.
        Gam->Ver = retrying_ ? 4 : 3;
        Time.clear();
        ++TimeChanges;
        retrying_ = true;
        nextRetry_ = services_.timers.after(this, retryDelay_, [this] {
            nextRetry_ = 0;
            retryQuietly();
        });
        retryDelay_ = std::min(retryDelay_ * 2.0f, RetryLongestDelay);
        return;
    }
    // Back in touch: a retry made without the button clears the error itself.
    ERROR = 0;
    retrying_ = false;
    retryDelay_ = RetryFirstDelay;
    Time = response.body;
    ++TimeChanges;
    if (!VersiyLoaded && !versionRequest_) startVersionRequest();
    nextTime_ = services_.timers.after(this, kTimeInterval, [this] {
        nextTime_ = 0;
        startTimeLoop();
    });
}

void GlobalTime::startVersionRequest() {
    if (versionRequest_) services_.http.cancel(versionRequest_);
    VersiyLoaded = false;
    versionRequest_ = services_.http.get(url("/Pondelix/VersionGP.txt"), [this](const HttpResponse& r) {
        versionRequest_ = 0;
        if (!r.ok) {
            // No published version is known: a failed request (a redirect, no connection) is no news
            // of an update. The comparison waits; the next time reply asks again.
            services_.log.warning("version request failed (" + r.error + "); asked again with the next time reply");
            return;
        }
        // Compared character for character, carriage returns included ("1.0.0\r" is not "1.0.0").
        Versiy = sanitizeUtf8(r.body, kMaxVersionBytes, CarriageReturns::Keep);
        VersiyLoaded = true;
    });
}

void GlobalTime::startNewsRequest() {
    const int language = Loc->GlobLoc == kRussian ? kRussian : kEnglish;
    const std::string path = fmt::format("/Pondelix/NewUpdate({}).txt", language);
    if (newsRequest_) services_.http.cancel(newsRequest_);
    newsRequest_ = services_.http.get(url(path), [this](const HttpResponse& r) {
        newsRequest_ = 0;
        UpdateNew = r.ok ? sanitizeUtf8(r.body, kMaxNewsBytes) : std::string();
        // Shown as text: markup characters in the news stay as typed.
        upMarkup_ = escapeMarkup(UpdateNew);
    });
}

void GlobalTime::startCalendarRequest() {
    if (nextCalendar_) services_.timers.cancel(nextCalendar_);
    if (calendarRequest_) services_.http.cancel(calendarRequest_);
    nextCalendar_ = 0;
    calendarRequest_ = services_.http.get(url("/Pondelix/Calendar.json"), [this](const HttpResponse& r) {
        calendarRequest_ = 0;
        calendarArrived(r);
        nextCalendar_ = services_.timers.after(this, kCalendarInterval, [this] {
            nextCalendar_ = 0;
            startCalendarRequest();
        });
    });
}

// A calendar is taken whole or not at all: a refused one is logged and the last good one stays.
void GlobalTime::calendarArrived(const HttpResponse& response) {
    if (!response.ok) {
        // Nothing published (404) is the normal case of a server that runs no seasons.
        if (response.status != 404) services_.log.info("no calendar: " + response.error);
        return;
    }
    CalendarReading reading = readCalendar(response.body, Calendar ? &*Calendar : nullptr);
    if (!reading.calendar) {
        services_.log.error("the published calendar is refused: " + reading.refusal);
        return;
    }
    if (Calendar == reading.calendar) return;
    Calendar = reading.calendar;
    ++CalendarChanges;
    services_.store.setString(keys::PublishedCalendar, writeCalendar(*Calendar));
    services_.log.info("calendar: season " + std::to_string(Calendar->season) + " ends " +
                       formatDateTime(Calendar->seasonEnd) + ", the event starts " +
                       formatDateTime(Calendar->eventStart));
}

void GlobalTime::ErrorFix() {
    if (ERROR != 1) return;
    ERROR = 0;
    retryQuietly();
}

// Asks again while the notice stays up; the features wait for the time as before.
void GlobalTime::retryQuietly() {
    if (nextRetry_) services_.timers.cancel(nextRetry_);
    nextRetry_ = 0;
    startTimeLoop();
    startVersionRequest();
    startCalendarRequest();
}

void GlobalTime::update(float) {
    for (Node* part : Error) part->setActive(ERROR > 0);
    Up->set(upMarkup_);
    if (Gam->Ver == 5) {
        startNewsRequest();
        // Moving on to 6 makes this a single request; left at 5, every frame would cancel the
        // request and start another.
        Gam->Ver = 6;
    }
}

} // namespace grumb
