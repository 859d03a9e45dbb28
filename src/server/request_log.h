#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace grumb {

// The request log of grumb-server: lines gathered in memory and written out by a thread of its own a
// few times a second, so that a busy server makes one write for many requests instead of one each,
// and no serving thread ever waits for the output. Each writing thread gathers into a buffer of its
// own (one of a fixed set), so that serving threads do not queue behind one lock: one thread's lines
// go out in their order, and the lines of several threads in one write are grouped by thread.
class BufferedLog {
public:
    BufferedLog(std::FILE* out, std::chrono::milliseconds flushEvery);
    ~BufferedLog(); // writes what is left
    BufferedLog(const BufferedLog&) = delete;
    BufferedLog& operator=(const BufferedLog&) = delete;

    // Safe from any thread; the line gets its line break here.
    void write(std::string_view line);
    // Writes what has gathered now.
    void flush();

private:
    // One cache line or more each, so that threads writing to neighbours do not slow each other.
    struct alignas(64) Shard {
        std::mutex mutex; // guards pending
        std::string pending;
    };
    static constexpr size_t kShards = 64;

    void run();

    std::FILE* out_;
    std::chrono::milliseconds flushEvery_;
    std::array<Shard, kShards> shards_;
    std::atomic<bool> full_ = false; // a buffer grew past its share: write out now
    std::mutex mutex_;               // guards stopping_, for the writer's wake-ups
    std::condition_variable wake_;
    bool stopping_ = false;
    std::mutex writeMutex_; // guards writing_ and the output
    std::string writing_;
    std::thread thread_;
};

} // namespace grumb
