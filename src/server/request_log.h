#pragma once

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
// and no serving thread ever waits for the output.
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
    void run();

    std::FILE* out_;
    std::chrono::milliseconds flushEvery_;
    std::mutex mutex_; // guards pending_ and stopping_
    std::condition_variable wake_;
    std::string pending_;
    std::mutex writeMutex_; // guards writing_ and the output
    std::string writing_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace grumb
