// Steady frames on the season pass screen (72 cells, most of them out of view) and on the fighter
// details with the star pass open while collected coins fly: their cost and the heap allocations they
// make.

#include "alloc_counter.h"
#include "main_screen_session.h"

#include "ui/node.h"

#include <benchmark/benchmark.h>

#include <string>

namespace grumb::bench {
namespace {

constexpr int kCountedFrames = 1000;

void BM_PassScreenFrame(benchmark::State& state) {
    MainScreenSession main;
    main.frames(MainScreenSession::kSteadyFrames);
    if (!main.error().empty() || !main.tapAndSettle("Canvas/GrumbPassMini", 240)) {
        state.SkipWithError("the pass screen could not be opened");
        return;
    }
    main.frames(kCountedFrames);
    AllocationWindow window(allocationStacksWanted());
    for (auto _ : state) main.step();
    const AllocationTally tally = window.close();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(tally.count), benchmark::Counter::kAvgIterations);
    printRecordedAllocationStacks("BM_PassScreenFrame");
}
BENCHMARK(BM_PassScreenFrame)->Iterations(kCountedFrames);

} // namespace
} // namespace grumb::bench
