// grumb: the game. See the README for the command line and the headless script commands.
#include "app/asset_paths.h"
#include "app/bounded_file.h"
#include "app/command_line.h"
#include "app/game_host.h"
#include "app/scene_tools.h"
#include "app/sdl_audio.h"
#include "app/sdl_libraries.h"
#include "app/window_runner.h"
#include "platform/log.h"
#include "render/output_target.h"
#include "render/scene_renderer.h"
#include "runtime/script_runner.h"

#ifdef __EMSCRIPTEN__
#include "app/web_game.h"
#endif

#include <SDL.h>

#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif

#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

// Opens the profile, builds the services and loads the scene; null (with the reason logged) on failure.
std::unique_ptr<grumb::GameHost> startGame(const grumb::Options& options, const std::filesystem::path& assets,
                                           grumb::Log& log, std::unique_ptr<grumb::Audio> audio) {
    std::string error;
    std::vector<std::string> notices;
    auto host = grumb::GameHost::create(options, assets, log, std::move(audio), error, notices);
    if (!host) {
        log.error(error);
        return nullptr;
    }
    // On a failed load the host is destroyed on return, which ends the session and flushes the
    // store.
    const auto& report = host->session().load();
    if (!report.ok()) {
        for (const std::string& e : report.errors) log.error(e);
        return nullptr;
    }
    return host;
}

// Exit status of a run whose own work went well but whose last changes could not be saved.
constexpr int kExitUnsaved = 3;

// Saves what is left; a run that could not save its changes does not end with status 0.
int closeGame(grumb::GameHost& host, int code, grumb::Log& log) {
    if (host.closeProfile()) return code;
    log.error("Some changes to the profile could not be saved (see above).");
    // An earlier failure keeps its own status: 0 becomes 3, but 1 stays 1.
    return code == 0 ? kExitUnsaved : code;
}

// The script of a scripted run, read whole; nothing (with the reason logged) when it is no regular
// file of a script's size.
std::optional<std::istringstream> readScript(const std::filesystem::path& file, grumb::Log& log) {
    // Far above the longest scripts run (a few megabytes), far below what would strain the memory.
    constexpr size_t kMaxScriptBytes = 64 * 1024 * 1024;
    std::string error;
    std::optional<std::string> text = grumb::readBoundedFile(file, kMaxScriptBytes, error);
    if (!text) {
        log.error("cannot read the script " + file.string() + ": " + error);
        return std::nullopt;
    }
    return std::istringstream(std::move(*text));
}

int runHeadless(const grumb::Options& options, const std::filesystem::path& assets, grumb::Log& log) {
    std::optional<std::istringstream> script = readScript(options.script, log);
    if (!script) return grumb::ScriptRunner::kNotAScript;
    auto host = startGame(options, assets, log, nullptr);
    if (!host) return 1;
    grumb::SurfaceTarget target(options.width, options.height);
    if (!target.renderer()) {
        log.error(std::string("cannot start the software renderer: ") + SDL_GetError());
        return 1;
    }
    int code = 0;
    {
        grumb::SceneRenderer renderer(target.renderer(), assets, log);
        auto screenshot = [&](const std::filesystem::path& file, std::string& reason) {
            renderer.render(host->session().scene(), target.width(), target.height());
            return target.save(file, reason);
        };
        grumb::ScriptRunner runner(host->session(), options.fps, options.realtime, screenshot);
        std::string error;
        code = runner.run(*script, error);
        if (code != 0) std::fprintf(stderr, "%s\n", error.c_str());
    }
    return closeGame(*host, code, log);
}

int runWindowScript(const grumb::Options& options, const std::filesystem::path& assets, grumb::Log& log) {
    std::optional<std::istringstream> script = readScript(options.script, log);
    if (!script) return grumb::ScriptRunner::kNotAScript;
    auto host = startGame(options, assets, log, nullptr);
    if (!host) return 1;
    std::string error;
    const int code =
        grumb::runWindowScript(*host, assets, log, *script, options.width, options.height, options.fps, error);
    if (code != 0) std::fprintf(stderr, "%s\n", error.c_str());
    // Like the headless run: the last changes are committed, and a run that could not save them says so.
    return closeGame(*host, code, log);
}

int runWindowed(const grumb::Options& options, const std::filesystem::path& assets, grumb::Log& log) {
    auto host = startGame(options, assets, log, std::make_unique<grumb::SdlAudio>(assets / "sounds", log));
    if (!host) return 1;
    // runWindow returns first, as its result is an argument, so the profile is closed only after
    // the window's loop has ended.
    return closeGame(*host, grumb::runWindow(*host, assets, log), log);
}

} // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
    // Pictures' pixels (textures, the worker's rasterisations) are large and freed as the budget
    // turns them over: mapped and unmapped whole, they go back to the system when freed, where glibc
    // would raise its threshold after the first and keep them in a heap that only grows.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    const grumb::ParsedCommandLine parsed = grumb::parseCommandLine(argc, argv);
    if (parsed.exitCode >= 0) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    const grumb::Options& options = parsed.options;
    if (options.mode == grumb::RunMode::Version) {
        std::printf("%s\n", GRUMB_VERSION_TEXT);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    if (options.mode == grumb::RunMode::Window) {
        // The browser drives the frames after main() has returned: what the game uses lives on.
        auto* log = new grumb::Log;
        auto* sdl = new grumb::SdlLibraries;
        if (!sdl->ok) {
            log->error(std::string("cannot start SDL: ") + SDL_GetError());
            return 1;
        }
        auto* browserOptions = new grumb::Options(options);
        if (!browserOptions->profile) browserOptions->profile = grumb::kBrowserProfilePath;
        const std::filesystem::path assets = "/assets";
        grumb::startInBrowser(
            [browserOptions, assets, log] {
                return startGame(*browserOptions, assets, *log,
                                 std::make_unique<grumb::SdlAudio>(assets / "sounds", *log));
            },
            assets, *log);
        return 0;
    }
#endif
    grumb::Log log;
    grumb::SdlLibraries sdl;
    if (!sdl.ok) {
        log.error(std::string("cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    const std::filesystem::path assets = grumb::defaultAssetsDir();
    switch (options.mode) {
    case grumb::RunMode::Validate:
        return grumb::validateAssets(assets, std::cout);
    case grumb::RunMode::ListBindings:
        return grumb::listBindings(assets, std::cout, log);
    case grumb::RunMode::Headless:
        return runHeadless(options, assets, log);
    case grumb::RunMode::WindowScript:
        return runWindowScript(options, assets, log);
    default:
        return runWindowed(options, assets, log);
    }
}
