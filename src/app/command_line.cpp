/*
 * Turns the argument list into options and a run mode, or into an exit code with a message to
 * print. CLI11 checks each value by itself; the code after the parse handles what depends on
 * several flags together, namely that modes exclude each other and that a headless run needs a
 * script. exitCode keeps its default of -1 when the run should go ahead.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

namespace grumb {

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine result;
    // Numeric options and plain switches are bound straight to the result, so one that is not
    // given keeps the default from Options, such as 60 frames per second.
    Options& o = result.options;
    CLI::App app{"Grumb - tap, open boxes, collect fighters."};
    app.set_version_flag("--version-info", "");
    // The parser keeps references to these locals and fills them during parse, so they must
    // outlive that call.
    bool headless = false, listBindings = false, validate = false, version = false;
    std::string script, profile, settings, server, lang;
    // An empty name (an unset shell variable, say) is refused rather than read as "the default": a
    // run meant for a test profile must not play on the player's own.
    const CLI::Validator notEmpty(
        [](const std::string& value) { return value.empty() ? std::string("needs a value, not an empty text") : ""; },
        "");
    app.add_flag("--headless", headless, "Run without a window (needs --script)");
    app.add_option("--script", script, "Script to run (headless, or in the window without --headless)")
        ->check(notEmpty);
    app.add_option("--profile", profile, "Profile database (default: in the user's data folder)")->check(notEmpty);
    app.add_option("--settings", settings, "Settings file (default: in the user's config folder)")->check(notEmpty);
    app.add_option("--server", server, "Address of the publishing server, e.g. http://127.0.0.1:8080")->check(notEmpty);
    app.add_option("--lang", lang, "Language on the first run: ru or en")->check(CLI::IsMember({"ru", "en"}));
    // Kept so that the count after parsing can tell an explicit `--seed 0` from no seed at all,
    // since both leave the value 0.
    auto* seedOption = app.add_option("--seed", o.seed, "Seed of the random draws");
    app.add_option("--fps", o.fps, "Frames per second of simulated time (headless)")->check(CLI::Range(1, 1000));
    app.add_flag("--realtime", o.realtime, "Pace a headless run to the wall clock");
    app.add_flag("--dev", o.development, "Development build: test grants, sound off, Delete wipes the profile");
    app.add_option("--width", o.width, "Screen width in pixels of a scripted run")->check(CLI::Range(90, 4096));
    app.add_option("--height", o.height, "Screen height in pixels of a scripted run")->check(CLI::Range(160, 8192));
    app.add_flag("--list-bindings", listBindings, "Print every button and animation-event binding");
    app.add_flag("--validate", validate, "Load every asset and scene file and report problems");
    app.add_flag("--version", version, "Print the app's version text");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        // Help exits with 0; every bad command line with 2, whatever CLI11's own code for it.
        result.exitCode = app.exit(e, out, err) == 0 ? 0 : 2;
        // Help text goes to one stream and errors to the other; joining them gives the caller a
        // single message for either case.
        result.message = out.str() + err.str();
        return result;
    }
    o.seedGiven = seedOption->count() > 0;
    // The checks above refuse empty values, so an empty string here means the option was not given
    // and the optional stays unset.
    if (!script.empty()) o.script = script;
    if (!profile.empty()) o.profile = profile;
    if (!settings.empty()) o.settingsFile = settings;
    if (!server.empty()) o.serverUrl = server;
    if (!lang.empty()) o.language = lang;
    // Each flag adds 1, so `--headless --validate` gives 2 and is refused. --script is not
    // counted, because it goes together with --headless.
    const int modes = int(headless) + int(listBindings) + int(validate) + int(version);
    if (modes > 1) {
        result.exitCode = 2;
        result.message = "choose one of --headless, --list-bindings, --validate and --version\n";
        return result;
    }
    // At most one of the four flags is set by now, so the order of these tests does not matter.
    if (version) o.mode = RunMode::Version;
    if (validate) o.mode = RunMode::Validate;
    if (listBindings) o.mode = RunMode::ListBindings;
    if (headless) {
        o.mode = RunMode::Headless;
        // The mode is already Headless at this point; it is the exit code that tells the caller
        // not to run.
        if (script.empty()) {
            result.exitCode = 2;
            result.message = "--headless needs --script FILE\n";
        }
    } else if (modes == 0 && !script.empty()) {
        // A script without --headless plays in the real window (the window test does this).
        o.mode = RunMode::WindowScript;
    }
    return result;
}

} // namespace grumb
