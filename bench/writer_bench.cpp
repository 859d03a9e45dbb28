// How often the profile's writer thread wakes while the game runs at a real 60 Hz pace over a real
// SQLite profile: idle on the main screen, and while a player taps away. Every wake-up costs the
// phone's battery, so an idle game should let the writer sleep.

#include "main_screen_session.h"

#include "platform/sqlite_store_backend.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace grumb::bench {
namespace {

namespace fs = std::filesystem;

// Steps `main` for `seconds` at 60 frames a real second, tapping every `tapEvery` frames (0: never).
// Returns the writer's wake-ups per second meanwhile.
double wakeupsPerSecond(MainScreenSession& main, const SqliteStoreBackend& writer, int seconds, int tapEvery) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::microseconds(16667);
    const uint64_t before = writer.writerWakeups();
    const auto start = Clock::now();
    auto nextFrame = start;
    for (int frame = 0; frame < seconds * 60; ++frame) {
        if (tapEvery > 0 && frame % tapEvery == 0) main.queueTap();
        main.step();
        nextFrame += kFrame;
        std::this_thread::sleep_until(nextFrame);
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    return static_cast<double>(writer.writerWakeups() - before) / elapsed;
}

// `idle/s` on the idle main screen, `tapping/s` while the tap area is tapped 15 times a second
// (each tap writes the token total), `tapsOnEveryFrame/s` while it is tapped on every frame.
void BM_WriterWakeupsPerSecond(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("grumb-writer-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    Log log([](LogLevel, std::string_view) {});
    for (auto _ : state) {
        ProfileOpenResult opened = openSqliteProfile(folder / "profile.db", log);
        if (!opened.backend) {
            state.SkipWithError(opened.error.c_str());
            break;
        }
        const auto& writer = static_cast<const SqliteStoreBackend&>(*opened.backend);
        MainScreenSession main(std::move(opened.backend));
        if (!main.error().empty()) {
            state.SkipWithError(main.error().c_str());
            break;
        }
        main.frames(MainScreenSession::kSteadyFrames);
        main.session().services().store.flush();
        state.counters["idle/s"] = wakeupsPerSecond(main, writer, 3, 0);
        state.counters["tapping/s"] = wakeupsPerSecond(main, writer, 2, 4);
        state.counters["tapsOnEveryFrame/s"] = wakeupsPerSecond(main, writer, 2, 1);
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_WriterWakeupsPerSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grumb::bench
