#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

namespace grumb::sim {

// A one-line progress bar on stderr, redrawn a few times a second from its own thread while work
// counts `done` up to `total`. Silent when stderr is not a terminal, unless forced.
class ProgressBar {
public:
    ProgressBar(std::string label, int64_t total, const std::atomic<int64_t>& done, bool enabled);
    ~ProgressBar(); // draws the final state and ends the line

private:
    void draw(bool last);

    std::string label_;
    int64_t total_;
    const std::atomic<int64_t>& done_;
    bool enabled_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    int64_t startMs_;
};

} // namespace grumb::sim
