#pragma once

#include <cstdint>

// Counts calls of the global operator new made by one thread inside a measuring window. The bench
// binary replaces operator new/delete (alloc_counter.cpp); outside a window they only forward to
// malloc/free.
namespace grumb::bench {

struct AllocationTally {
    uint64_t count = 0; // operator new calls (all forms: plain, array, nothrow, aligned)
    uint64_t bytes = 0; // bytes asked for
};

// Opens the window on the calling thread. When `stacksToRecord` > 0, the call stacks of that many
// first allocations are kept (without allocating) for printRecordedAllocationStacks().
void beginCountingAllocations(int stacksToRecord = 0);
// Closes the window and returns what was allocated inside it.
AllocationTally endCountingAllocations();

// Writes the kept call stacks to stderr, symbolised with addr2line when it is installed.
void printRecordedAllocationStacks(const char* title);

// How many stacks to keep, from the environment variable GRUMB_BENCH_ALLOC_STACKS (0 when unset).
int allocationStacksWanted();

// Counts allocations for the lifetime of a scope; the result stays in `tally`.
class AllocationWindow {
public:
    explicit AllocationWindow(int stacksToRecord = 0) { beginCountingAllocations(stacksToRecord); }
    ~AllocationWindow() { close(); }
    AllocationWindow(const AllocationWindow&) = delete;
    AllocationWindow& operator=(const AllocationWindow&) = delete;

    const AllocationTally& close() {
        if (open_) tally_ = endCountingAllocations();
        open_ = false;
        return tally_;
    }

private:
    bool open_ = true;
    AllocationTally tally_;
};

} // namespace grumb::bench
