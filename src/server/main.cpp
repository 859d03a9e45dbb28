// grumb-server: the maker's publishing server for the game (server time, published version,
// what's-new texts, season and event calendar). Runs until SIGINT or SIGTERM.

#include "platform/date_time.h"
#include "platform/season_calendar.h"
#include "server/publishing_server.h"
#include "server/request_log.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pthread.h>
#include <sstream>
#include <sys/resource.h>

namespace {

constexpr int exitBadOptions = 2;
constexpr int exitCannotServe = 1;
constexpr double kMinClockRate = 0.000001;
constexpr double kMaxClockRate = 1000000.0;

// Lets the server hold as many connections as the system allows this process (the soft limit is
// often 1024, far below the hard one).
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Blocks SIGINT and SIGTERM in this thread and every thread started after it, so that the main
// thread can wait for them calmly instead of a handler interrupting whatever runs.
sigset_t blockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// Waits for a stop signal, waking once a second to notice a server that ended by itself.
void waitForStopSignal(const sigset_t& signals, const grumb::PublishingServer& server) {
    const timespec oneSecond{1, 0};
    while (server.running()) {
        // A timeout or an interrupted wait returns -1, and the loop looks at running() again.
        if (sigtimedwait(&signals, nullptr, &oneSecond) > 0) return;
    }
}

// Only a warning: the server opens these files on each request, so one added later is served
// without a restart. The names must match the news paths in publishing_server.cpp.
void warnAboutMissingNews(const std::filesystem::path& newsDir) {
    for (const char* name : {"NewUpdate(1).txt", "NewUpdate(2).txt"}) {
        if (!std::filesystem::is_regular_file(newsDir / name)) {
            fmt::print(stderr, "grumb-server: warning: {} is missing; its address will answer 404\n",
                       (newsDir / name).string());
        }
    }
}

// The calendar to publish: the file given, or the document made of the three date options. Prints
// why and gives nothing when it would be refused by the game.
std::optional<std::string> calendarToPublish(const std::string& file, int season, const std::string& seasonEnd,
                                             const std::string& eventStart) {
    std::string text;
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        if (!in) {
            fmt::print(stderr, "grumb-server: --calendar: cannot read {}\n", file);
            return std::nullopt;
        }
        text = std::move(content).str();
    } else {
        text = fmt::format(R"({{"season": {}, "seasonEnd": "{}", "eventStart": "{}"}})", season, seasonEnd, eventStart);
    }
    const grumb::CalendarReading reading = grumb::readCalendar(text);
    if (!reading.calendar) {
        fmt::print(
            stderr,
            "grumb-server: the calendar (--calendar, or --season with --season-end and --event-start) is refused: {}\n",
            reading.refusal);
        return std::nullopt;
    }
    return grumb::writeCalendar(*reading.calendar);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"grumb-server: tells the game the server time, the published version and what's new"};
    grumb::PublishingServerOptions options;
    std::string newsDir = options.newsDir.string();
    std::string clockText;
    double clockRate = 1.0;

    app.add_option("--bind", options.bindAddress, "Address to listen on")->capture_default_str();
    app.add_option("--port", options.port, "Port to listen on; 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--version", options.versionText, "Published version text")->capture_default_str();
    app.add_option("--news-dir", newsDir, "Folder with NewUpdate(1).txt (Russian) and NewUpdate(2).txt (English)")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    app.add_option("--clock", clockText, "Start the served clock at this moment, \"yyyy-MM-dd HH:mm:ss\"")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return grumb::parseDateTime(text) ? std::string{}
                                                  : "expected \"yyyy-MM-dd HH:mm:ss\", got \"" + text + "\"";
            },
            "DATETIME"));
    app.add_option("--clock-rate", clockRate, "Run the served clock this many times faster than real time")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // Parsed on its own: a range check lets "nan" through, and "inf" would stop the clock.
                double rate = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
                const bool good = error == std::errc{} && end == text.data() + text.size() && std::isfinite(rate) &&
                                  rate >= kMinClockRate && rate <= kMaxClockRate;
                return good ? std::string{}
                            : fmt::format("expected a number from {} to {}, got \"{}\"", kMinClockRate, kMaxClockRate,
                                          text);
            },
            "RATE"))
        ->capture_default_str();
    app.add_option("--max-connections", options.limits.maxConnections,
                   "Open connections in all (fewer when the file descriptor limit is lower)")
        ->check(CLI::Range(1u, 1000000u))
        ->capture_default_str();
    app.add_option("--max-per-address", options.limits.maxConnectionsPerAddress,
                   "Open connections from one address; 0: no limit (behind a proxy or load balancer, "
                   "whose address all players share)")
        ->check(CLI::Range(0u, 1000000u))
        ->capture_default_str();
    std::string webDir;
    app.add_option("--web", webDir, "Also serve the game's web build from this folder (scripts/web/build.sh)")
        ->check(CLI::ExistingDirectory);
    CLI::Option* cert =
        app.add_option("--cert", options.certFile, "Certificate file (PEM): serve HTTPS")->check(CLI::ExistingFile);
    CLI::Option* key =
        app.add_option("--key", options.keyFile, "Private key file (PEM) for --cert")->check(CLI::ExistingFile);
    std::string calendarFile, seasonEnd, eventStart;
    int season = 0;
    CLI::Option* calendar =
        app.add_option("--calendar", calendarFile,
                       "Publish this season and event calendar (JSON: season, seasonEnd, eventStart)")
            ->check(CLI::ExistingFile);
    CLI::Option* seasonOption =
        app.add_option("--season", season, "Publish this pass season (as players see it: 5 is the game's own)");
    CLI::Option* seasonEndOption =
        app.add_option("--season-end", seasonEnd, "The published season ends at \"yyyy-MM-dd HH:mm:ss\"");
    CLI::Option* eventStartOption = app.add_option(
        "--event-start", eventStart, "The Lunar New Year event's first day starts at \"yyyy-MM-dd HH:mm:ss\"");
    seasonOption->needs(seasonEndOption)->needs(eventStartOption)->excludes(calendar);
    seasonEndOption->needs(seasonOption);
    eventStartOption->needs(seasonOption);
    cert->needs(key);
    key->needs(cert);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : exitBadOptions;
    }

    options.newsDir = newsDir;
    if (!calendarFile.empty() || season != 0) {
        const auto published = calendarToPublish(calendarFile, season, seasonEnd, eventStart);
        if (!published) return exitBadOptions;
        options.calendarText = *published;
    }
    options.webDir = webDir;
    if (const auto start = grumb::parseDateTime(clockText)) {
        options.clock = grumb::ServerClock(*start, clockRate);
    } else if (clockRate != 1.0) {
        options.clock = grumb::ServerClock(grumb::ServerClock::localNow(), clockRate);
    }
    // Before any thread starts (the request log's among them), so that none of them takes a stop signal.
    const sigset_t stopSignals = blockStopSignals();
    // A closed output (the log's reader gone) must not end the server: the write fails instead.
    std::signal(SIGPIPE, SIG_IGN);
    grumb::BufferedLog requestLog(stdout, std::chrono::milliseconds(50));
    options.requestLog = [&requestLog](std::string_view line) { requestLog.write(line); };
    warnAboutMissingNews(options.newsDir);

    raiseDescriptorLimit();
    grumb::PublishingServer server(std::move(options));
    try {
        server.start();
    } catch (const std::exception& error) {
        fmt::print(stderr, "grumb-server: {}\n", error.what());
        return exitCannotServe;
    }
    fmt::print("grumb-server listening on {}\n", server.baseUrl());
    std::fflush(stdout);

    waitForStopSignal(stopSignals, server);
    server.stop();
    requestLog.flush();
    fmt::print("grumb-server stopped\n");
    return 0;
}
