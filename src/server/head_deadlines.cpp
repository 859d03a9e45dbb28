/*
 * Shuts down connections whose request head is late. One thread looks through the list under the
 * mutex, while requestStarted and replyDone move a connection's atomic deadline without taking it.
 */
#include "server/head_deadlines.h"

#include <algorithm>
#include <sys/socket.h>
#include <time.h>

namespace grumb {
namespace {

constexpr std::string_view kLateReply =
    "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

} // namespace

HeadDeadlines::HeadDeadlines(std::chrono::nanoseconds idle, std::chrono::nanoseconds request, bool answerLate)
    : idleNs_(idle.count()), requestNs_(request.count()), answerLate_(answerLate) {
    // Started after the initialisers have run, because watch reads requestNs_ at once.
    thread_ = std::thread([this] { watch(); });
}

HeadDeadlines::~HeadDeadlines() {
    {
        // Setting the flag under the mutex keeps the watcher from missing the wake-up between its
        // test and its wait.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopRequested_.notify_all();
    thread_.join();
}

// The coarse monotonic clock (a few milliseconds of resolution, read without asking the hardware):
// deadlines are seconds long, and it is read twice for every request.
int64_t HeadDeadlines::nowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

WatchedConnection* HeadDeadlines::add(int fd) {
    auto* connection = new WatchedConnection;
    connection->fd = fd;
    connection->deadlineNs = nowNs() + idleNs_ + requestNs_;
    const std::lock_guard lock(mutex_);
    connection->slot = connections_.size();
    connections_.push_back(connection);
    return connection;
}

// Fills the gap with the last entry, so removal takes the same time however long the list is. Call
// it before closing the socket, or the watcher could shut down a reused descriptor number.
void HeadDeadlines::remove(WatchedConnection* connection) {
    {
        const std::lock_guard lock(mutex_);
        WatchedConnection* last = connections_.back();
        last->slot = connection->slot;
        connections_[connection->slot] = last;
        connections_.pop_back();
    }
    delete connection;
}

void HeadDeadlines::requestStarted(WatchedConnection& connection) const {
    const int64_t byRequest = nowNs() + requestNs_;
    // Only ever shortens: with 60 s idle and 10 s request, a start at 5 s moves the deadline from
    // 70 s to 15 s, and one at 65 s leaves 70 s.
    connection.deadlineNs = std::min(connection.deadlineNs.load(std::memory_order_relaxed), byRequest);
}

void HeadDeadlines::replyDone(WatchedConnection& connection) const {
    connection.deadlineNs = nowNs() + idleNs_ + requestNs_;
}

void HeadDeadlines::watch() {
    // Looked over a few times within the shortest deadline, so a late head goes soon after its time.
    const auto period = std::chrono::nanoseconds(std::clamp<int64_t>(requestNs_ / 4, 10'000'000, 250'000'000));
    std::unique_lock lock(mutex_);
    while (!stopRequested_.wait_for(lock, period, [this] { return stopping_; })) {
        const int64_t now = nowNs();
        for (WatchedConnection* connection : connections_) {
            if (connection->deadlineNs.load(std::memory_order_relaxed) > now) continue;
            connection->deadlineNs = kNoDeadline;
            // MSG_DONTWAIT keeps a full socket from stalling the scan with the mutex held. The
            // descriptor is shut down, not closed, since its number still belongs to the
            // connection.
            if (answerLate_) ::send(connection->fd, kLateReply.data(), kLateReply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            ::shutdown(connection->fd, SHUT_RDWR);
            ++closedLate_;
        }
    }
}

} // namespace grumb
