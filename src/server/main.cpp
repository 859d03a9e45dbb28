// grumb-server: the maker's publishing server for the game (server time, published version,
// what's-new texts). Runs until SIGINT or SIGTERM.

#include "platform/date_time.h"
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
#include <pthread.h>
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
        if (sigtimedwait(&signals, nullptr, &oneSecond) > 0) return;
    }
}

void warnAboutMissingNews(const std::filesystem::path& newsDir) {
    for (const char* name : {"NewUpdate(1).txt", "NewUpdate(2).txt"}) {
        if (!std::filesystem::is_regular_file(newsDir / name)) {
            fmt::print(stderr, "grumb-server: warning: {} is missing; its address will answer 404\n",
                       (newsDir / name).string());
        }
    }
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
    cert->needs(key);
    key->needs(cert);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : exitBadOptions;
    }

    options.newsDir = newsDir;
    options.webDir = webDir;
    if (const auto start = grumb::parseDateTime(clockText)) {
        options.clock = grumb::ServerClock(*start, clockRate);
    } else if (clockRate != 1.0) {
        options.clock = grumb::ServerClock(grumb::ServerClock::localNow(), clockRate);
    }
    grumb::BufferedLog requestLog(stdout, std::chrono::milliseconds(50));
    options.requestLog = [&requestLog](std::string_view line) { requestLog.write(line); };
    warnAboutMissingNews(options.newsDir);

    raiseDescriptorLimit();
    const sigset_t stopSignals = blockStopSignals();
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
