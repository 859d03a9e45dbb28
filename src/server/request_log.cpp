#include "server/request_log.h"

namespace grumb {
namespace {

// Past this much, the writer is woken at once rather than at its next turn.
constexpr size_t kWakeAtBytes = 256 * 1024;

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
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        pending_.append(line);
        pending_ += '\n';
        wake = pending_.size() >= kWakeAtBytes;
    }
    if (wake) wake_.notify_one();
}

void BufferedLog::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, flushEvery_, [this] { return stopping_ || pending_.size() >= kWakeAtBytes; });
        lock.unlock();
        flush();
        lock.lock();
    }
}

// One writer at a time, so lines go out in the order they came; the serving threads only ever wait
// for the swap.
void BufferedLog::flush() {
    const std::lock_guard writing(writeMutex_);
    {
        const std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        writing_.swap(pending_);
    }
    std::fwrite(writing_.data(), 1, writing_.size(), out_);
    std::fflush(out_);
    writing_.clear();
}

} // namespace grumb
