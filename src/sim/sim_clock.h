#pragma once

#include <cstdint>
#include <string>

namespace grumb::sim {

// The server's clock as the simulation tells it: a moment in whole and fractional seconds that only
// moves forward. The text the time request answers with is composed only when the second changes.
class SimClock {
public:
    explicit SimClock(int64_t startUnixSeconds) : seconds_(static_cast<double>(startUnixSeconds)) {}

    void advance(double seconds) {
        if (seconds > 0.0) seconds_ += seconds;
    }
    // Jumps forward to `unixSeconds` (never back).
    void advanceTo(int64_t unixSeconds) {
        if (static_cast<double>(unixSeconds) > seconds_) seconds_ = static_cast<double>(unixSeconds);
    }
    int64_t unixSeconds() const { return static_cast<int64_t>(seconds_); }
    // "yyyy-MM-dd HH:mm:ss"; `changed` tells whether it differs from the previous call's.
    const std::string& text(bool& changed);

private:
    double seconds_;
    int64_t textSecond_ = INT64_MIN;
    std::string text_;
};

} // namespace grumb::sim
