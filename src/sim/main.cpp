// grumb-sim: the real game played by scripted players at full speed, and the drop-rate audit.
#include "platform/date_time.h"
#include "platform/season_calendar.h"
#include "sim/drop_audit.h"
#include "sim/exchange_audit.h"
#include "sim/play_style.h"
#include "sim/player_actions.h"
#include "sim/progress_bar.h"
#include "sim/report.h"
#include "sim/sim_options.h"
#include "sim/simulation.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace grumb;
using namespace grumb::sim;

namespace {
double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
} // namespace

// Exit codes: 0 for success, 1 for bad input or a report that could not be written, 2 when a
// player stopped, 3 when an exchange loop gains or the exchange audit could not load the store.
// Drop-rate rows outside their interval are printed but leave the code unchanged.
int main(int argc, char** argv) {
    SimOptions options;
    options.assetsDir = GRUMB_DEFAULT_ASSETS_DIR;
    options.stylesFile = GRUMB_SIM_STYLES_FILE;
    std::string error;
    if (!parseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "grumb-sim: %s\nRun with --help for the options.\n", error.c_str());
        return 1;
    }
    if (options.help) {
        std::fputs(simUsage().c_str(), stdout);
        return 0;
    }
    // The option holds only a date; midnight is added so that day 1 starts at 00:00 and the
    // calendar offsets below count from there.
    const auto start = parseDateTime(options.start + " 00:00:00");
    if (!start) {
        std::fprintf(stderr, "grumb-sim: --start must be a date yyyy-MM-dd, not %s\n", options.start.c_str());
        return 1;
    }
    // The simulated server publishes a season that lasts past the run's last day and an event from day 8,
    // so that every dated feature runs, unless the maker's own calendar or none is asked for.
    std::optional<PublishedCalendar> calendar;
    if (!options.calendarFile.empty()) {
        std::ifstream in(options.calendarFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        CalendarReading reading = readCalendar(text.str());
        // A calendar that cannot be used ends the program here, before any player runs, instead of
        // falling back to the generated one.
        if (!reading.calendar) {
            std::fprintf(stderr, "grumb-sim: --calendar %s is refused: %s\n", options.calendarFile.c_str(),
                         reading.refusal.c_str());
            return 1;
        }
        calendar = reading.calendar;
    } else if (!options.noCalendar) {
        const int64_t day = 86400;
        // With 30 days, the season ends 31 days and 12 hours after the start, at noon on day 32,
        // so the last simulated day is still inside it. The event starts 7 days and 10 hours in,
        // at 10:00 on day 8.
        calendar = PublishedCalendar{kFirstPublishedSeason,
                                     fromUnixSeconds(toUnixSeconds(*start) + (options.days + 1) * day + 12 * 3600),
                                     fromUnixSeconds(toUnixSeconds(*start) + 7 * day + 10 * 3600)};
    }
    std::vector<std::string> errors;
    const std::vector<PlayStyle> styles = loadPlayStyles(options.stylesFile, playerActionNames(), errors);
    for (const std::string& e : errors) std::fprintf(stderr, "grumb-sim: %s\n", e.c_str());
    // An error in one style stops the program even if another style was asked for; all messages
    // are printed first, so the styles file can be corrected in one go.
    if (!errors.empty()) return 1;
    const auto style =
        std::find_if(styles.begin(), styles.end(), [&](const PlayStyle& s) { return s.name == options.style; });
    if (style == styles.end()) {
        std::string names;
        for (const PlayStyle& s : styles) names += " " + s.name;
        std::fprintf(stderr, "grumb-sim: no play style %s in %s; there are:%s\n", options.style.c_str(),
                     options.stylesFile.c_str(), names.c_str());
        return 1;
    }
    // hardware_concurrency() may return 0 when the count is unknown, so the automatic choice is
    // clamped to 1 through 8. A count given by option is not capped here.
    const int threads =
        options.threads > 0 ? options.threads : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    // The bar is drawn only when stderr is a terminal, which keeps it out of redirected output.
    const bool bar = options.progress && isatty(STDERR_FILENO);
    if (!options.profileDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.profileDir, ec);
    }

    SimulationSettings settings;
    settings.assetsDir = options.assetsDir;
    settings.style = *style;
    settings.players = options.players;
    settings.days = options.days;
    settings.seed = options.seed;
    settings.threads = threads;
    settings.fps = options.fps;
    settings.startUnix = toUnixSeconds(*start);
    settings.profileDir = options.profileDir;
    // Without a calendar the setting keeps its default, and the summary says that none was
    // published.
    if (calendar) settings.calendar = writeCalendar(*calendar);

    RunSummary summary;
    // The command line is joined with single spaces for the report; arguments that contained
    // spaces are not quoted again.
    for (int i = 0; i < argc; ++i) {
        if (i > 0) summary.command += ' ';
        summary.command += argv[i];
    }
    summary.style = style->name;
    summary.threads = threads;

    // Atomic because the simulation updates them while the progress bar reads daysDone.
    std::atomic<int64_t> daysDone{0}, framesDone{0};
    const auto simStart = std::chrono::steady_clock::now();
    std::vector<PlayerResult> players;
    {
        // The inner block ends the bar's life before the time is taken and further messages are
        // printed. The cast comes before the multiplication so that players times days is computed
        // in 64 bits.
        ProgressBar progress("players", static_cast<int64_t>(options.players) * options.days, daysDone, bar);
        players = runSimulation(settings, daysDone, framesDone);
    }
    summary.wallSeconds = since(simStart);
    summary.frames = framesDone;

    std::vector<AuditCell> cells;
    std::vector<AuditRow> rows;
    AuditSettings audit;
    // Set outside the branch so that the summary has the value even when the drop audit is
    // skipped; auditRows() below uses the same one.
    summary.z = audit.z;
    // Zero openings skip the drop audit: cells and rows stay empty, and the audit lines further
    // down are not printed.
    if (options.auditOpenings > 0) {
        audit.assetsDir = options.assetsDir;
        audit.openingsPerCell = options.auditOpenings;
        audit.threads = threads;
        audit.seed = options.seed;
        audit.fps = options.fps;
        std::atomic<int64_t> openings{0};
        const auto auditStart = std::chrono::steady_clock::now();
        std::vector<std::string> auditErrors;
        {
            // The bar's total is ten times the openings per cell, so it has to follow the number
            // of cells the audit runs.
            ProgressBar progress("audit  ", static_cast<int64_t>(options.auditOpenings) * 10, openings, bar);
            cells = runDropAudit(audit, openings, auditErrors);
        }
        summary.auditSeconds = since(auditStart);
        for (const std::string& e : auditErrors) std::fprintf(stderr, "grumb-sim: audit: %s\n", e.c_str());
        rows = auditRows(cells, audit.z);
    }

    // The store's exchanges: no round of them may end with more than it began with.
    std::string exchangeError;
    const std::vector<Exchange> exchanges = shippedStoreExchanges(options.assetsDir, exchangeError);
    // A failure here does not stop the program: the report is still written, and the error shows
    // up in the exit code at the end.
    if (!exchangeError.empty()) std::fprintf(stderr, "grumb-sim: exchange audit: %s\n", exchangeError.c_str());
    const std::vector<ExchangeCycle> cycles = exchangeCycles(exchanges);
    double best = 0.0;
    for (const ExchangeCycle& cycle : cycles) {
        // A factor of 1.25 means that 100 units come back as 125. With no cycles at all, best
        // stays 0 and is printed as x0.0000.
        best = std::max(best, cycle.factor);
        if (cycle.gains()) summary.exchangeLoops.push_back(cycle.describe());
    }
    summary.outOfReach = goalsOutOfReach(*style, players, options.days);
    summary.calendar =
        calendar ? fmt::format("Calendar: season {} ends {}, the Lunar New Year event starts {}.", calendar->season,
                               formatDateTime(calendar->seasonEnd), formatDateTime(calendar->eventStart))
                 : "Calendar: none published; the game runs on its own 2021 dates.";

    // The report is written before the exit code is chosen, so runs that end with 2 or 3 still
    // leave their files for inspection.
    const auto files = writeReport(options.outDir, players, rows, cells, summary, error);
    if (!error.empty()) {
        std::fprintf(stderr, "grumb-sim: %s\n", error.c_str());
        return 1;
    }
    int stopped = 0, problems = 0, restarts = 0;
    std::map<std::string, int> causes;
    for (size_t i = 0; i < players.size(); ++i) {
        if (!players[i].error.empty()) {
            ++stopped;
            // Players are numbered from 1 in messages, while the vector counts from 0.
            std::fprintf(stderr, "grumb-sim: player %zu stopped: %s\n", i + 1, players[i].error.c_str());
        }
        problems += players[i].gameProblems;
        restarts += players[i].restarts;
        // Equal cause texts are added up across days and players; the day is dropped here.
        for (const auto& [day, cause] : players[i].restartCauses) ++causes[cause];
    }
    std::printf("%s\n", summary.calendar.c_str());
    std::printf("%d players x %d days (%s) in %.1f s on %d threads: %lld game frames, %.0f frames/s\n", options.players,
                options.days, style->name.c_str(), summary.wallSeconds, threads, static_cast<long long>(summary.frames),
                static_cast<double>(summary.frames) / summary.wallSeconds);
    if (problems > 0) std::printf("the game logged %d warnings or errors\n", problems);
    if (restarts > 0) {
        std::printf("players restarted the game %d times: the main screen could not be reached (restarts.csv)\n",
                    restarts);
        for (const auto& [cause, count] : causes) std::printf("  %d x %s\n", count, cause.c_str());
    }
    if (!rows.empty()) {
        int disagree = 0;
        for (const AuditRow& r : rows)
            if (!r.deliveredAgrees || !r.rolledAgrees) {
                // A row counts once, even when both its rolled and its delivered share disagree.
                // Shares are fractions, so 0.0125 is printed as 1.2500 %.
                ++disagree;
                std::printf("audit: %s %s %s: shown %.4f %%, rolled %.4f %% [%.4f, %.4f], delivered %.4f %% [%.4f, "
                            "%.4f] (n = %d)\n",
                            r.stage.c_str(), kBoxNames[static_cast<size_t>(r.boxKind)],
                            rewardName(r.boxKind, r.rewardKind), 100 * r.shown, 100 * r.rolledShare, 100 * r.rolledLow,
                            100 * r.rolledHigh, 100 * r.deliveredShare, 100 * r.low, 100 * r.high, r.openings);
            }
        // Screen mismatches belong to a whole cell, so they are listed separately and do not enter
        // the disagree count.
        for (const AuditCell& c : cells)
            if (!c.screenMatches)
                std::printf("audit: %s %s: box information screen: %s\n", c.stage.c_str(),
                            kBoxNames[static_cast<size_t>(c.boxKind)], c.screenProblem.c_str());
        std::printf("audit: %zu rows, %d outside their interval, in %.1f s\n", rows.size(), disagree,
                    summary.auditSeconds);
    }
    for (const std::string& goal : summary.outOfReach) std::printf("goal %s\n", goal.c_str());
    for (const std::string& loop : summary.exchangeLoops)
        std::printf("exchange audit: a loop gains: %s\n", loop.c_str());
    std::printf("exchange audit: %zu offers, %zu cycles, %zu gaining (best cycle returns x%.4f)\n", exchanges.size(),
                cycles.size(), summary.exchangeLoops.size(), best);
    std::printf("wrote %zu files into %s (open index.html)\n", files.size(), options.outDir.c_str());
    // A stopped player takes precedence: if an exchange loop gains as well, the code is still 2.
    if (stopped > 0) return 2;
    return !summary.exchangeLoops.empty() || !exchangeError.empty() ? 3 : 0;
}
