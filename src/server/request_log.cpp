#include "server/request_log.h"

namespace grumb {
namespace {

// Past this much in one buffer, the writer is woken at once rather than at its next turn.
constexpr size_t kWakeAtBytes = 64 * 1024;

// The buffer of the calling thread: threads take the buffers in turn as they first write.
size_t shardOfThisThread(size_t shards) {
    static std::atomic<size_t> next = 0;
    thread_local const size_t mine = next.fetch_add(1, std::memory_order_relaxed);
    return mine % shards;
}

} // namespace

BufferedLog::BufferedLog(std::FILE* out, std::chrono::milliseconds flushEvery) : out_(out), flushEvery_(flushEvery) {
    thread_ = std::thread([this] { run(); });
}

BufferedLog::~BufferedLog() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    flush();
}

void BufferedLog::write(std::string_view line) {
    Shard& shard = shards_[shardOfThisThread(kShards)];
    bool full = false;
    {
        const std::lock_guard lock(shard.mutex);
        shard.pending.append(line);
        shard.pending += '\n';
        full = shard.pending.size() >= kWakeAtBytes;
    }
    if (full && !full_.exchange(true)) wake_.notify_one();
}

void BufferedLog::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, flushEvery_, [this] { return stopping_ || full_.load(); });
        lock.unlock();
        flush();
        lock.lock();
    }
}

// One writer at a time, so that each thread's lines go out in the order they came; the serving
// threads only ever wait for their own buffer's hand-over.
void BufferedLog::flush() {
    const std::lock_guard writing(writeMutex_);
    full_ = false;
    for (Shard& shard : shards_) {
        const std::lock_guard lock(shard.mutex);
        if (shard.pending.empty()) continue;
        if (writing_.empty()) {
            writing_.swap(shard.pending);
        } else {
            writing_.append(shard.pending);
            shard.pending.clear();
        }
    }
    if (writing_.empty()) return;
    std::fwrite(writing_.data(), 1, writing_.size(), out_);
    std::fflush(out_);
    writing_.clear();
}

} // namespace grumb
