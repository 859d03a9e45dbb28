// Cost of one game frame on the main screen (every fighter owned), idle and with tokens flying,
// and how many heap allocations a steady frame makes.

#include "alloc_counter.h"
#include "main_screen_session.h"

#include <benchmark/benchmark.h>

namespace grumb::bench {
namespace {

constexpr int kTokensInFlight = 20;
constexpr int kCountedFrames = 1000;

// Re-taps whenever a token has arrived, so that the number in flight stays at `kTokensInFlight`.
void keepTokensFlying(MainScreenSession& main) {
    if (main.tokensInFlight() < kTokensInFlight) main.queueTap();
}

void BM_MainScreenFrame(benchmark::State& state) {
    MainScreenSession main;
    if (!main.error().empty()) {
        state.SkipWithError(main.error().c_str());
        return;
    }
    for (auto _ : state) main.step();
}
BENCHMARK(BM_MainScreenFrame);

void BM_MainScreenFrameWith20Tokens(benchmark::State& state) {
    MainScreenSession main;
    if (!main.error().empty()) {
        state.SkipWithError(main.error().c_str());
        return;
    }
    main.launchTokens(kTokensInFlight);
    int64_t tokenFrames = 0;
    for (auto _ : state) {
        keepTokensFlying(main);
        main.step();
        tokenFrames += main.tokensInFlight();
    }
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokenFrames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainScreenFrameWith20Tokens);

// Allocations of `kCountedFrames` steady frames; GRUMB_BENCH_ALLOC_STACKS=N prints where the first N
// come from.
void BM_MainScreenAllocationsPerFrame(benchmark::State& state) {
    MainScreenSession main;
    if (!main.error().empty()) {
        state.SkipWithError(main.error().c_str());
        return;
    }
    main.frames(kCountedFrames); // every cache and buffer at its steady size
    AllocationWindow window(allocationStacksWanted());
    for (auto _ : state) main.step();
    const AllocationTally tally = window.close();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(tally.count), benchmark::Counter::kAvgIterations);
    state.counters["bytes/frame"] =
        benchmark::Counter(static_cast<double>(tally.bytes), benchmark::Counter::kAvgIterations);
    printRecordedAllocationStacks("BM_MainScreenAllocationsPerFrame");
}
BENCHMARK(BM_MainScreenAllocationsPerFrame)->Iterations(kCountedFrames);

// The same with tokens flying: a tap creates a token node and its controller, so its frame
// allocates; "allocs/tap" shows what one launch costs, the rest of the frames should add nothing.
void BM_MainScreenAllocationsPerFrameWith20Tokens(benchmark::State& state) {
    MainScreenSession main;
    if (!main.error().empty()) {
        state.SkipWithError(main.error().c_str());
        return;
    }
    main.launchTokens(kTokensInFlight);
    for (int i = 0; i < kCountedFrames; ++i) {
        keepTokensFlying(main);
        main.step();
    }
    int64_t taps = 0;
    AllocationWindow window(allocationStacksWanted());
    for (auto _ : state) {
        if (main.tokensInFlight() < kTokensInFlight) {
            main.queueTap();
            ++taps;
        }
        main.step();
    }
    const AllocationTally tally = window.close();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(tally.count), benchmark::Counter::kAvgIterations);
    state.counters["taps/frame"] = benchmark::Counter(static_cast<double>(taps), benchmark::Counter::kAvgIterations);
    state.counters["allocs/tap"] = taps > 0 ? static_cast<double>(tally.count) / static_cast<double>(taps) : 0.0;
    printRecordedAllocationStacks("BM_MainScreenAllocationsPerFrameWith20Tokens");
}
BENCHMARK(BM_MainScreenAllocationsPerFrameWith20Tokens)->Iterations(kCountedFrames);

} // namespace
} // namespace grumb::bench
