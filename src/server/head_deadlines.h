#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace grumb {

// One open connection as the front end follows it: the deadline its next request head must meet,
// and the raw target of the request under way.
struct WatchedConnection {
    int fd = -1;
    size_t slot = 0;                    // its place in HeadDeadlines' list
    std::atomic<int64_t> deadlineNs{0}; // steady-clock nanoseconds; kNoDeadline while answering
    std::string target;                 // the request under way, as sent
    bool headSeen = false;              // the request under way has its whole head
    bool answered = false;              // and its reply is queued
    std::vector<std::pair<std::string_view, std::string_view>> headers; // reused for each request
};

// Closes connections whose request head has not arrived in time: the drip of a header line every
// few seconds keeps a connection alive past any inactivity time-out, and enough of them would hold
// every slot. Each connection's deadline is an atomic its own serving thread moves; one thread
// looks over them a few times a second and shuts down the late ones' sockets (the library then sees
// the close and frees the connection as usual).
class HeadDeadlines {
public:
    static constexpr int64_t kNoDeadline = INT64_MAX;

    // `idle`: how long a connection may wait before its request starts; `request`: from the request
    // line to the end of its head. `answerLate`: a plain connection is told 408 before the close.
    HeadDeadlines(std::chrono::nanoseconds idle, std::chrono::nanoseconds request, bool answerLate);
    ~HeadDeadlines(); // stops the watching thread
    HeadDeadlines(const HeadDeadlines&) = delete;
    HeadDeadlines& operator=(const HeadDeadlines&) = delete;

    WatchedConnection* add(int fd);
    // Before the socket is closed: the watching thread no longer touches it afterwards.
    void remove(WatchedConnection* connection);

    // The request line arrived: the rest of the head has `request` left.
    void requestStarted(WatchedConnection& connection) const;
    // The head is complete and a reply is being made: no deadline until it has gone.
    static void headComplete(WatchedConnection& connection) { connection.deadlineNs = kNoDeadline; }
    // The reply has gone: the next request may start within `idle`.
    void replyDone(WatchedConnection& connection) const;

    // How many connections were closed for a late head so far.
    long closedLate() const { return closedLate_; }

private:
    void watch();
    static int64_t nowNs();

    int64_t idleNs_;
    int64_t requestNs_;
    bool answerLate_;
    std::mutex mutex_;
    std::condition_variable stopRequested_;
    bool stopping_ = false;
    std::vector<WatchedConnection*> connections_;
    std::atomic<long> closedLate_ = 0;
    std::thread thread_;
};

} // namespace grumb
