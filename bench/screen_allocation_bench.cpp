// Heap allocations of whole headless visits to every screen: from the main screen the real buttons
// are tapped to reach the screen, frames are stepped there long enough for the periodic work (the
// decorations' waves, timers, animations) to come round, and the back button leads home again.

#include "alloc_counter.h"
#include "main_screen_session.h"
#include "screen_routes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace grumb::bench {
namespace {

constexpr int kSettleFrames = 30;
// Twelve seconds on the screen: more than one wave of decorations (every 11 s).
constexpr int kStayFrames = 720;

// One visit: the taps to the screen, the stay, the way back. Returns why it could not be made, or
// an empty text; `frames` counts the frames stepped.
std::string visit(MainScreenSession& main, const Route& route, int64_t& frames) {
    if (std::string error = goTo(main, route, kSettleFrames, frames); !error.empty()) return error;
    main.frames(kStayFrames);
    frames += kStayFrames;
    if (std::string error = goHome(main, route, kSettleFrames, frames); !error.empty()) return error;
    return {};
}

// Argument: the route. The first visit lets every text, picture name and buffer of the screen reach
// its size; the second one is counted. `allocs/frame` should be 0.
void BM_ScreenVisitAllocations(benchmark::State& state) {
    const Route& route = screenRoutes()[static_cast<size_t>(state.range(0))];
    state.SetLabel(route.name);
    for (auto _ : state) {
        MainScreenSession main;
        if (!main.error().empty()) {
            state.SkipWithError(main.error().c_str());
            return;
        }
        main.frames(MainScreenSession::kSteadyFrames);
        int64_t frames = 0;
        if (std::string error = visit(main, route, frames); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        frames = 0;
        AllocationWindow window(allocationStacksWanted());
        const std::string error = visit(main, route, frames);
        const AllocationTally tally = window.close();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["allocs/frame"] = static_cast<double>(tally.count) / static_cast<double>(frames);
        state.counters["allocs"] = static_cast<double>(tally.count);
        printRecordedAllocationStacks(route.name);
    }
}
BENCHMARK(BM_ScreenVisitAllocations)->DenseRange(0, 10)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grumb::bench
