// Cost of one game frame on the main screen (every fighter owned), idle and with tokens flying,
// and how many heap allocations a steady frame makes.

#include "alloc_counter.h"
#include "main_screen_session.h"
#include "screen_routes.h"

#include "core/keys.h"
#include "platform/profile_store.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <string>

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

// A storm of taps, one on every frame, as a multi-touch player or an auto-clicker makes: 500 taps
// would keep 500 tokens flying without the cap on tokens in flight. `tokens` is the average in flight.
void BM_MainScreenFrameTappedEveryFrame(benchmark::State& state) {
    MainScreenSession main;
    if (!main.error().empty()) {
        state.SkipWithError(main.error().c_str());
        return;
    }
    for (int i = 0; i < 500; ++i) {
        main.queueTap();
        main.step();
    }
    int64_t tokenFrames = 0;
    for (auto _ : state) {
        main.queueTap();
        main.step();
        tokenFrames += main.tokensInFlight();
    }
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokenFrames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainScreenFrameTappedEveryFrame);

// Allocations of `kCountedFrames` steady frames; GRUMB_BENCH_ALLOC_STACKS=N prints where the first N
// come from.
void BM_MainScreenAllocationsPerFrame(benchmark::State& state) {
    MainScreenSession main;
    if (!main.error().empty()) {
        state.SkipWithError(main.error().c_str());
        return;
    }
    main.frames(MainScreenSession::kSteadyFrames); // every cache, buffer and pool at its steady size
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
    main.frames(MainScreenSession::kSteadyFrames);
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

// The naive store the frame is compared with: a std::map keyed by text, every key composed per read
// (id + suffix), as straightforward code would do.
class NaiveStore {
public:
    NaiveStore() {
        for (const keys::Fighter& f : keys::fighters())
            for (size_t k = 0; k < static_cast<size_t>(keys::FighterKey::Count); ++k)
                values_[f.id + std::string(keys::suffix(static_cast<keys::FighterKey>(k)))] = 1.0f;
    }
    float read(const keys::Fighter& f, keys::FighterKey key) const {
        const std::string composed = f.id + std::string(keys::suffix(key));
        auto it = values_.find(composed);
        return it == values_.end() ? 0.0f : it->second;
    }

private:
    std::map<std::string, float> values_;
};

// Idle frames of the screen `main` shows against the naive store doing the store reads such a frame
// makes when every controller reads all its keys (counted in the same run: a frame after every watch
// group was touched), so the ratio `naive/frame` shows what the store's design is worth, its watch
// groups included. `reads/frame` is what the idle frames read, `naiveReads/frame` what the naive
// store does.
void measureAgainstNaiveStore(benchmark::State& state, MainScreenSession& main) {
    using Clock = std::chrono::steady_clock;
    ProfileStore& store = main.session().services().store;
    const NaiveStore naive;
    const auto& roster = keys::fighters();
    constexpr int kFrames = 200;
    double frameSeconds = 0.0;
    double naiveSeconds = 0.0;
    uint64_t reads = 0;
    uint64_t naiveReads = 0;
    for (auto _ : state) {
        // Not timed: the reads of a frame that skips nothing.
        store.touchWatchGroups();
        const uint64_t fullBefore = store.readCount();
        main.frames(1);
        const uint64_t fullReads = (store.readCount() - fullBefore) * kFrames;
        const uint64_t readsBefore = store.readCount();
        const auto start = Clock::now();
        main.frames(kFrames);
        const auto middle = Clock::now();
        const uint64_t frameReads = store.readCount() - readsBefore;
        float sum = 0.0f;
        for (uint64_t n = 0; n < fullReads; ++n) {
            const keys::Fighter& f = roster[n % roster.size()];
            sum += naive.read(f, static_cast<keys::FighterKey>(n / roster.size() % 2 == 0 ? 0 : 4));
        }
        benchmark::DoNotOptimize(sum);
        const auto end = Clock::now();
        frameSeconds += std::chrono::duration<double>(middle - start).count();
        naiveSeconds += std::chrono::duration<double>(end - middle).count();
        reads += frameReads;
        naiveReads += fullReads;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count() / kFrames);
    }
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["reads/frame"] = static_cast<double>(reads) / frames;
    state.counters["naiveReads/frame"] = static_cast<double>(naiveReads) / frames;
    state.counters["frame_us"] = frameSeconds / frames * 1e6;
    state.counters["naive_us"] = naiveSeconds / frames * 1e6;
    state.counters["naive/frame"] = frameSeconds > 0.0 ? naiveSeconds / frameSeconds : 0.0;
}

void BM_MainScreenFrameVsNaiveStore(benchmark::State& state) {
    MainScreenSession main;
    if (!main.error().empty()) {
        state.SkipWithError(main.error().c_str());
        return;
    }
    measureAgainstNaiveStore(state, main);
}
BENCHMARK(BM_MainScreenFrameVsNaiveStore)->UseManualTime()->Iterations(20);

// The same on every screen (argument: the route, as in BM_ScreenVisitAllocations), reached by its
// real buttons after a minute of play and measured once its opening animations are over.
void BM_ScreenFrameVsNaiveStore(benchmark::State& state) {
    constexpr int kSettleFrames = 30;
    constexpr int kStillFrames = 600;
    const Route& route = screenRoutes()[static_cast<size_t>(state.range(0))];
    state.SetLabel(route.name);
    MainScreenSession main;
    if (!main.error().empty()) {
        state.SkipWithError(main.error().c_str());
        return;
    }
    main.frames(MainScreenSession::kSteadyFrames);
    int64_t frames = 0;
    if (const std::string error = goTo(main, route, kSettleFrames, frames); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    main.frames(kStillFrames);
    measureAgainstNaiveStore(state, main);
}
BENCHMARK(BM_ScreenFrameVsNaiveStore)->DenseRange(0, 10)->UseManualTime()->Iterations(20);

} // namespace
} // namespace grumb::bench
