// Steady frames on the daily-reward calendar (thirty cells, one playing its clip) and on the store
// while an advertisement offer cools down (its countdown changes once a second): their cost and the
// heap allocations they make.

#include "alloc_counter.h"
#include "main_screen_session.h"

#include "ui/node.h"

#include <benchmark/benchmark.h>

#include <string>

namespace grumb::bench {
namespace {

constexpr int kCountedFrames = 1000;

void measure(benchmark::State& state, MainScreenSession& main, const char* name) {
    main.frames(kCountedFrames); // every cache at its steady size
    AllocationWindow window(allocationStacksWanted());
    for (auto _ : state) main.step();
    const AllocationTally tally = window.close();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(tally.count), benchmark::Counter::kAvgIterations);
    state.counters["bytes/frame"] =
        benchmark::Counter(static_cast<double>(tally.bytes), benchmark::Counter::kAvgIterations);
    printRecordedAllocationStacks(name);
}

void BM_CalendarFrame(benchmark::State& state) {
    MainScreenSession main;
    if (!main.error().empty() || !main.tapAndSettle("Canvas/Screens/НачальноеМеню/DailyButton")) {
        state.SkipWithError("the calendar could not be opened");
        return;
    }
    measure(state, main, "BM_CalendarFrame");
}
BENCHMARK(BM_CalendarFrame)->Iterations(kCountedFrames);

void BM_StoreFrameWhileAnOfferCoolsDown(benchmark::State& state) {
    MainScreenSession main;
    const bool opened = main.error().empty() && main.tapAndSettle("Canvas/Screens/НачальноеМеню/Menu/Store") &&
                        main.tapAndSettle("Canvas/Screens/Магазин/Offers/AdCoins/Buy", 60 * 16) &&
                        main.tapAndSettle("Canvas/Advert/Close");
    if (!opened) {
        state.SkipWithError("the coin advertisement could not be watched");
        return;
    }
    // The 30-second cool-down outlasts the warm-up and the counted frames together.
    main.frames(60);
    const Node* cover = main.session().scene().find("Canvas/Screens/Магазин/Offers/AdCoins/Cover");
    if (!cover || !cover->image || cover->image->color.a == 0.0f) {
        state.SkipWithError("the offer is not cooling down");
        return;
    }
    AllocationWindow window(allocationStacksWanted());
    for (auto _ : state) main.step();
    const AllocationTally tally = window.close();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(tally.count), benchmark::Counter::kAvgIterations);
    printRecordedAllocationStacks("BM_StoreFrameWhileAnOfferCoolsDown");
}
BENCHMARK(BM_StoreFrameWhileAnOfferCoolsDown)->Iterations(kCountedFrames);

} // namespace
} // namespace grumb::bench
