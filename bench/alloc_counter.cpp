// Replacement malloc family and global operator new/delete for the bench binary, counting the
// allocations made by the thread that opened a measuring window: C++ ones and those of the C
// libraries (SDL, SDL_ttf, HarfBuzz, FreeType, SQLite), which call malloc directly. The counters have
// to be process-wide: malloc is.

#include "alloc_counter.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <execinfo.h>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace grumb::bench {
namespace {

constexpr int kMaxStacks = 256;
constexpr int kStackDepth = 32;
// Frames of the recorder itself and of operator new at the top of every stack.
constexpr int kOwnFrames = 2;

struct RecordedStack {
    std::array<void*, kStackDepth> frames{};
    int depth = 0;
    size_t size = 0;
};

std::atomic<uint64_t> allocationCount{0};
std::atomic<uint64_t> allocationBytes{0};
std::array<RecordedStack, kMaxStacks> stacks;
int stacksWanted = 0;
int stacksRecorded = 0;
// Every how many allocations a stack is kept (GRUMB_BENCH_ALLOC_STRIDE), to sample a long window.
std::uint64_t stacksStride = 1;
std::uint64_t allocationsSeen = 0;
// Only the thread that opened the window counts; the flag also guards against counting the
// recorder's own allocations.
thread_local bool countingHere = false;

[[gnu::noinline]] void recordStack(size_t size) {
    RecordedStack& stack = stacks[static_cast<size_t>(stacksRecorded++)];
    stack.depth = backtrace(stack.frames.data(), kStackDepth);
    stack.size = size;
}

void count(size_t size) {
    if (!countingHere) return;
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    allocationBytes.fetch_add(size, std::memory_order_relaxed);
    if (stacksRecorded < stacksWanted && allocationsSeen++ % stacksStride == 0) {
        countingHere = false;
        recordStack(size);
        countingHere = true;
    }
}

} // namespace
} // namespace grumb::bench

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GRUMB_BENCH_COUNTS_MALLOC 0
#else
#define GRUMB_BENCH_COUNTS_MALLOC 1
#endif

#if GRUMB_BENCH_COUNTS_MALLOC
// glibc's own allocator under its internal names: the replacements below forward to it, and every
// library of the process calls them instead of glibc's (the executable's symbols come first).
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
    grumb::bench::count(size);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    grumb::bench::count(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    grumb::bench::count(size);
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(size_t alignment, size_t size) {
    grumb::bench::count(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    grumb::bench::count(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return 22; // EINVAL
    grumb::bench::count(size);
    void* p = __libc_memalign(alignment, size);
    if (!p && size != 0) return 12; // ENOMEM
    *out = p;
    return 0;
}
}
#endif

namespace grumb::bench {
namespace {

// operator new counts through malloc, where the malloc family is replaced; under a sanitizer, which
// owns malloc, only C++ allocations are counted, here.
void* allocate(size_t size) {
    if (!GRUMB_BENCH_COUNTS_MALLOC) count(size);
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateAligned(size_t size, std::align_val_t alignment) {
    if (!GRUMB_BENCH_COUNTS_MALLOC) count(size);
    const size_t align = static_cast<size_t>(alignment);
    const size_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

// Where an address lives: the file of its module and its offset there, as addr2line wants it.
struct ModuleAddress {
    std::string module;
    uintptr_t offset = 0;
};

ModuleAddress locate(void* address, bool isReturnAddress) {
    // A return address points past the call; one byte back lands on the calling line.
    const uintptr_t at = reinterpret_cast<uintptr_t>(address) - (isReturnAddress ? 1 : 0);
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(at), &info) == 0 || !info.dli_fname) return {"?", at};
    return {info.dli_fname, at - reinterpret_cast<uintptr_t>(info.dli_fbase)};
}

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Symbolises offsets of one module with addr2line; each offset maps to its "function at file:line"
// lines (several when inlined). Empty when addr2line is missing.
std::map<uintptr_t, std::string> symbolise(const std::string& module, const std::set<uintptr_t>& offsets) {
    std::map<uintptr_t, std::string> names;
    std::string command = "addr2line -Cfipa -e " + shellQuoted(module);
    char hex[32];
    for (uintptr_t offset : offsets) {
        std::snprintf(hex, sizeof hex, " 0x%zx", static_cast<size_t>(offset));
        command += hex;
    }
    command += " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[4096];
    uintptr_t current = 0;
    bool haveCurrent = false;
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.rfind("0x", 0) == 0) {
            const size_t colon = text.find(": ");
            current = static_cast<uintptr_t>(std::strtoull(text.c_str(), nullptr, 16));
            haveCurrent = true;
            names[current] = colon == std::string::npos ? text : text.substr(colon + 2);
        } else if (haveCurrent) {
            names[current] += "\n        " + text;
        }
    }
    pclose(pipe);
    return names;
}

} // namespace

void beginCountingAllocations(int stacksToRecord) {
    // The first backtrace() loads the unwinder, which allocates: do it before the window opens.
    std::array<void*, 4> warmUp{};
    backtrace(warmUp.data(), static_cast<int>(warmUp.size()));
    stacksWanted = stacksToRecord < kMaxStacks ? stacksToRecord : kMaxStacks;
    stacksRecorded = 0;
    const char* stride = std::getenv("GRUMB_BENCH_ALLOC_STRIDE");
    stacksStride = stride && std::atoi(stride) > 1 ? static_cast<std::uint64_t>(std::atoi(stride)) : 1;
    allocationsSeen = 0;
    allocationCount.store(0);
    allocationBytes.store(0);
    countingHere = true;
}

AllocationTally endCountingAllocations() {
    countingHere = false;
    return {allocationCount.load(), allocationBytes.load()};
}

int allocationStacksWanted() {
    const char* value = std::getenv("GRUMB_BENCH_ALLOC_STACKS");
    return value ? std::atoi(value) : 0;
}

void printRecordedAllocationStacks(const char* title) {
    if (stacksRecorded == 0) return;
    // Symbolise every module once, with all of its addresses.
    std::vector<std::vector<ModuleAddress>> located(static_cast<size_t>(stacksRecorded));
    std::map<std::string, std::set<uintptr_t>> offsetsByModule;
    for (int s = 0; s < stacksRecorded; ++s) {
        const RecordedStack& stack = stacks[static_cast<size_t>(s)];
        for (int f = kOwnFrames; f < stack.depth; ++f) {
            const ModuleAddress where = locate(stack.frames[static_cast<size_t>(f)], true);
            located[static_cast<size_t>(s)].push_back(where);
            offsetsByModule[where.module].insert(where.offset);
        }
    }
    std::map<std::string, std::map<uintptr_t, std::string>> names;
    for (const auto& [module, offsets] : offsetsByModule) names[module] = symbolise(module, offsets);

    std::fprintf(stderr, "\n%s: call stacks of %d allocations\n", title, stacksRecorded);
    for (int s = 0; s < stacksRecorded; ++s) {
        std::fprintf(stderr, "  allocation %d (%zu bytes):\n", s + 1, stacks[static_cast<size_t>(s)].size);
        for (const ModuleAddress& where : located[static_cast<size_t>(s)]) {
            const auto& moduleNames = names[where.module];
            const auto it = moduleNames.find(where.offset);
            // Below the benchmark function is only the framework's runner.
            if (it != moduleNames.end() && it->second.rfind("benchmark::", 0) == 0) break;
            if (it != moduleNames.end())
                std::fprintf(stderr, "    %s\n", it->second.c_str());
            else
                std::fprintf(stderr, "    %s+0x%zx\n", where.module.c_str(), static_cast<size_t>(where.offset));
        }
    }
}

} // namespace grumb::bench

// The replacements themselves: every form forwards to the two helpers above.
void* operator new(size_t size) {
    void* p = grumb::bench::allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t size) {
    void* p = grumb::bench::allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return grumb::bench::allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return grumb::bench::allocate(size);
}
void* operator new(size_t size, std::align_val_t alignment) {
    void* p = grumb::bench::allocateAligned(size, alignment);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t size, std::align_val_t alignment) {
    void* p = grumb::bench::allocateAligned(size, alignment);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return grumb::bench::allocateAligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return grumb::bench::allocateAligned(size, alignment);
}

// GCC pairs operator new with operator delete by name and takes free() here for a mismatch; in a
// replacement that forwards to malloc it is the right pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
