// Whole box openings played headless on the main screen of a player who owns every fighter: how many
// fit in a CPU-second, and what heap allocations one opening makes from its closed box to its end.

#include "alloc_counter.h"
#include "box_opening_play.h"
#include "main_screen_session.h"

#include <benchmark/benchmark.h>

namespace grumb::bench {
namespace {

void BM_BoxOpenings(benchmark::State& state) {
    MainScreenSession main;
    if (!main.error().empty()) {
        state.SkipWithError(main.error().c_str());
        return;
    }
    playOpening(main, boxes::kBox); // pictures, texts and buffers at their steady size
    int64_t frames = 0;
    for (auto _ : state) {
        const int taken = playOpening(main, boxes::kBox);
        if (taken == 0) {
            state.SkipWithError("an opening did not end");
            return;
        }
        frames += taken;
    }
    // Items per CPU-second: the openings a CPU-second of headless play gets through.
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/opening"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoxOpenings)->Unit(benchmark::kMillisecond);

// Allocations of whole openings (the closed box, every tap, every reveal, the summary and its end),
// after two openings of each kind have let every buffer reach its size.
void BM_BoxOpeningAllocations(benchmark::State& state) {
    MainScreenSession main;
    if (!main.error().empty()) {
        state.SkipWithError(main.error().c_str());
        return;
    }
    const int kinds[] = {boxes::kBox, boxes::kBigBox, boxes::kMegaBox};
    main.frames(MainScreenSession::kSteadyFrames);
    for (int round = 0; round < 2; ++round)
        for (int kind : kinds) playOpening(main, kind);
    int64_t frames = 0;
    AllocationWindow window(allocationStacksWanted());
    for (auto _ : state)
        for (int kind : kinds) frames += playOpening(main, kind);
    const AllocationTally tally = window.close();
    const double openings = static_cast<double>(state.iterations()) * 3.0;
    state.counters["allocs/opening"] = static_cast<double>(tally.count) / openings;
    state.counters["bytes/opening"] = static_cast<double>(tally.bytes) / openings;
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(tally.count) / static_cast<double>(frames) : 0.0;
    printRecordedAllocationStacks("BM_BoxOpeningAllocations");
}
BENCHMARK(BM_BoxOpeningAllocations)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grumb::bench
