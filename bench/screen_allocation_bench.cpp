// Heap allocations of whole headless visits to every screen: from the main screen the real buttons
// are tapped to reach the screen, frames are stepped there long enough for the periodic work (the
// decorations' waves, timers, animations) to come round, and the back button leads home again.

#include "alloc_counter.h"
#include "main_screen_session.h"

#include "core/keys.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace grumb::bench {
namespace {

constexpr const char* kMenu = "Canvas/Screens/НачальноеМеню/";
constexpr const char* kBack = "Canvas/КнопкаНазад";
constexpr int kSettleFrames = 30;
// Twelve seconds on the screen: more than one wave of decorations (every 11 s).
constexpr int kStayFrames = 720;

struct Route {
    const char* name;
    std::vector<std::string> taps; // from the main screen
    int backs;                     // back-button taps that lead home again
};

const std::vector<Route>& routes() {
    static const std::vector<Route> table = [] {
        const std::string menu = std::string(kMenu) + "Menu/";
        const std::string card =
            "Canvas/Screens/ScrollGrumbers/DragArea/List/Card_" + keys::fighters().front().id + "/Face/Open";
        const std::string profile = "Canvas/Screens/Профиль/Panel/";
        return std::vector<Route>{
            {"main", {}, 0},
            {"fighter list", {menu + "Fighters"}, 1},
            {"fighter details", {menu + "Fighters", card}, 2},
            {"store", {menu + "Store"}, 1},
            {"box info", {menu + "Store", "Canvas/Screens/Магазин/Offers/StoreBox/Picture"}, 2},
            {"pass", {menu + "Pass"}, 1},
            {"profile", {menu + "Profile"}, 1},
            {"icon choice", {menu + "Profile", profile + "IconButton"}, 2},
            {"name entry", {menu + "Profile", profile + "EditName"}, 2},
            {"colour choice", {menu + "Profile", profile + "ColorButton"}, 2},
            {"daily rewards", {std::string(kMenu) + "DailyButton"}, 1},
        };
    }();
    return table;
}

// One visit: the taps to the screen, the stay, the way back. Returns why it could not be made, or
// an empty text; `frames` counts the frames stepped.
std::string visit(MainScreenSession& main, const Route& route, int64_t& frames) {
    const auto step = [&](int count) {
        main.frames(count);
        frames += count;
    };
    for (const std::string& path : route.taps) {
        if (std::string error = main.tapButton(path); !error.empty()) return error;
        step(kSettleFrames);
    }
    step(kStayFrames);
    for (int i = 0; i < route.backs; ++i) {
        if (std::string error = main.tapButton(kBack); !error.empty()) return error;
        step(kSettleFrames);
    }
    return {};
}

// Argument: the route. The first visit lets every text, picture name and buffer of the screen reach
// its size; the second one is counted. `allocs/frame` should be 0.
void BM_ScreenVisitAllocations(benchmark::State& state) {
    const Route& route = routes()[static_cast<size_t>(state.range(0))];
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
