#pragma once

#include <cstdint>

// Counts the allocations made by one thread inside a measuring window: every malloc, calloc, realloc
// and aligned allocation, the C libraries' as well as operator new's. The bench binary replaces the
// malloc family and operator new/delete (alloc_counter.cpp); outside a window they only forward to
// glibc's allocator. Under a sanitizer, which owns malloc, only operator new is counted.
namespace grumb::bench {

struct AllocationTally {
    uint64_t count = 0; // allocation calls (malloc family and every form of operator new)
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
