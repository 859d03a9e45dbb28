/*
 * Turns the command line into a SimOptions and produces the matching help text. One private
 * function declares every option, with its range or path check, and binds it to a field. Parsing
 * and help both go through it, so a new option shows up in the two at once. The defaults printed
 * by help are the values the struct already holds when the options are declared.
 */
#include "sim/sim_options.h"

#include "platform/date_time.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace grumb::sim {

namespace {

// Binds by reference, so `o` must outlive every parse of `app`. The default strings are captured
// here, so `o` must still hold its defaults.
void describe(CLI::App& app, SimOptions& o) {
    app.description("Plays simulated players through days of the real game, audits the box drop rates and the "
                    "store's exchanges, and writes CSV tables, SVG charts and index.html.");
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.add_option("--players", o.players, "Simulated players")->check(CLI::Range(1, 100000))->capture_default_str();
    app.add_option("--days", o.days, "Days each player plays")->check(CLI::Range(1, 3650))->capture_default_str();
    app.add_option("--seed", o.seed, "The run's seed: the same seed plays the same game")->capture_default_str();
    app.add_option("--style", o.style, "Play style (a name in the styles file)")->capture_default_str();
    app.add_option("--styles", o.stylesFile, "Play styles file (JSON)")->check(CLI::ExistingFile);
    // Shows no captured default, since the field's 0 stands for automatic; an explicit 0 fails the
    // range check.
    app.add_option("--threads", o.threads, "Worker threads (default: the cores, at most 8)")->check(CLI::Range(1, 256));
    app.add_option("--fps", o.fps, "Frames a second of game time")->check(CLI::Range(10, 240))->capture_default_str();
    app.add_option("--start", o.start, "Server date of day 1, yyyy-MM-dd")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // An empty string means accepted to CLI11. Midnight is appended because the parser
                // wants a time too: "2024-03-01" is tried as "2024-03-01 00:00:00".
                return parseDateTime(text + " 00:00:00") ? std::string{} : "expected yyyy-MM-dd, got " + text;
            },
            "DATE"))
        ->capture_default_str();
    CLI::Option* calendar = app.add_option("--calendar", o.calendarFile,
                                           "Calendar the server publishes (JSON: season, seasonEnd, eventStart); "
                                           "default: a season lasting past the last day, the event from day 8")
                                ->check(CLI::ExistingFile);
    app.add_flag("--no-calendar", o.noCalendar, "Publish no calendar: the game's own 2021 dates")->excludes(calendar);
    app.add_option("--out", o.outDir, "Folder for the report")->capture_default_str();
    app.add_option("--profiles", o.profileDir, "Keep each player's profile as a SQLite file in this folder");
    app.add_option("--audit-openings", o.auditOpenings,
                   "Openings per box kind and stage in the drop-rate audit; 0 skips it")
        ->check(CLI::Range(0, 10000000))
        ->capture_default_str();
    app.add_option("--assets", o.assetsDir, "The game's assets folder")->check(CLI::ExistingDirectory);
    // The leading "!" makes the flag store false, so progress stays true unless the flag is given.
    app.add_flag("!--no-progress", o.progress, "No progress bar on stderr");
}

} // namespace

std::string simUsage() {
    CLI::App app{"", "grumb-sim"};
    SimOptions defaults;
    describe(app, defaults);
    return app.help();
}

bool parseSimOptions(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
    CLI::App app{"", "grumb-sim"};
    describe(app, o);
    // CLI11 takes a vector's arguments from the back: "--days 5" must arrive as "5", "--days".
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // Help counts as success, and this handler must stay ahead of the ParseError one, its base
        // class.
        o.help = true;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    return true;
}

} // namespace grumb::sim
