// Cold start to the first rendered frame, in process and phase by phase: the settings read, the
// profile opened and the services built (GameHost::create), the scene with its text tables loaded
// and its controllers started, the first step, and the first render into a 720x1280 software surface
// the way a headless run makes its first screenshot. Everything is made anew in every iteration.

#include "app/command_line.h"
#include "app/game_host.h"
#include "app/sdl_libraries.h"
#include "platform/log.h"
#include "render/scene_renderer.h"

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

namespace grumb::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr float kFrameTime = 1.0f / 60.0f;
// Frames a player's first session plays before the returning player's starts are measured.
constexpr int kFirstSessionFrames = 600;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A private folder for the profile and settings of one benchmark, removed afterwards.
class StartFolder {
public:
    StartFolder() : path_(fs::temp_directory_path() / fmt::format("grumb-start-bench-{}", ::getpid())) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~StartFolder() { fs::remove_all(path_); }
    StartFolder(const StartFolder&) = delete;
    StartFolder& operator=(const StartFolder&) = delete;
    fs::path file(std::string_view name) const { return path_ / name; }
    void removeProfile() const {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file(std::string("profile.db") + suffix));
    }

private:
    fs::path path_;
};

// What the command line of a headless run gives: its own profile, no settings file, a server that
// refuses connections at once (nothing listens on the discard port).
Options headlessOptions(const StartFolder& folder) {
    Options options;
    options.mode = RunMode::Headless;
    options.profile = folder.file("profile.db");
    options.settingsFile = folder.file("settings.json");
    options.serverUrl = "http://127.0.0.1:9";
    options.language = "ru";
    options.seed = 1;
    options.seedGiven = true;
    options.width = kWidth;
    options.height = kHeight;
    return options;
}

struct StartTimes {
    double host = 0.0;   // settings, profile, services
    double scene = 0.0;  // scene files, text tables, controllers started
    double step = 0.0;   // the first frame of logic
    double render = 0.0; // the software surface, the renderer with its fonts, the first frame drawn
    double total() const { return host + scene + step + render; }
};

// One start of the game up to its first rendered frame; false (with `error` set) when it failed.
bool startOnce(const Options& options, Log& log, StartTimes& times, std::string& error) {
    const auto begin = Clock::now();
    SdlLibraries sdl;
    std::vector<std::string> notices;
    std::unique_ptr<GameHost> host = GameHost::create(options, GRUMB_DEFAULT_ASSETS_DIR, log, nullptr, error, notices);
    if (!sdl.ok || !host) return false;
    const auto hosted = Clock::now();
    const SceneLoadReport& report = host->session().load();
    if (!report.ok()) {
        error = report.errors.empty() ? "the scene did not load" : report.errors.front();
        return false;
    }
    const auto loaded = Clock::now();
    host->session().step(kFrameTime);
    const auto stepped = Clock::now();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (software) {
        SceneRenderer renderer(software, GRUMB_DEFAULT_ASSETS_DIR, log);
        renderer.render(host->session().scene(), kWidth, kHeight);
        SDL_RenderFlush(software);
        const auto rendered = Clock::now();
        times.host = millisecondsBetween(begin, hosted);
        times.scene = millisecondsBetween(hosted, loaded);
        times.step = millisecondsBetween(loaded, stepped);
        times.render = millisecondsBetween(stepped, rendered);
    } else {
        error = std::string("cannot start the software renderer: ") + SDL_GetError();
    }
    if (software) SDL_DestroyRenderer(software);
    if (target) SDL_FreeSurface(target);
    if (!host->closeProfile() && error.empty()) error = "the profile could not be saved";
    return error.empty();
}

// Argument 0: the very first start, on a new profile. 1: a returning player's start, on the profile
// a first session of ten seconds left. Iteration time is the whole start; `total_max_ms` the slowest.
void BM_StartToFirstFrame(benchmark::State& state) {
    const bool returning = state.range(0) == 1;
    StartFolder folder;
    const Options options = headlessOptions(folder);
    Log quiet([](LogLevel, std::string_view) {});
    std::string error;
    if (returning) {
        SdlLibraries sdl;
        std::vector<std::string> notices;
        auto host = GameHost::create(options, GRUMB_DEFAULT_ASSETS_DIR, quiet, nullptr, error, notices);
        if (!host || !host->session().load().ok()) {
            state.SkipWithError(error.empty() ? "the first session did not start" : error.c_str());
            return;
        }
        for (int i = 0; i < kFirstSessionFrames; ++i) host->session().step(kFrameTime);
        host->closeProfile();
    }
    StartTimes sum;
    double slowest = 0.0;
    for (auto _ : state) {
        if (!returning) folder.removeProfile();
        StartTimes times;
        if (!startOnce(options, quiet, times, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(times.total() / 1000.0);
        sum.host += times.host;
        sum.scene += times.scene;
        sum.step += times.step;
        sum.render += times.render;
        slowest = std::max(slowest, times.total());
    }
    const double starts = static_cast<double>(state.iterations());
    state.counters["host_ms"] = sum.host / starts;
    state.counters["scene_ms"] = sum.scene / starts;
    state.counters["step_ms"] = sum.step / starts;
    state.counters["render_ms"] = sum.render / starts;
    state.counters["total_max_ms"] = slowest;
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grumb::bench
