/*
 * Redraws a status line on stderr from a background thread that the constructor starts and the
 * destructor stops. The counter it shows is read by reference, so it must outlive the bar.
 */
#include "sim/progress_bar.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace grumb::sim {

namespace {
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

ProgressBar::ProgressBar(std::string label, int64_t total, const std::atomic<int64_t>& done, bool enabled)
    : label_(std::move(label)), total_(std::max<int64_t>(1, total)), done_(done), enabled_(enabled), startMs_(nowMs()) {
    if (!enabled_) return;
    thread_ = std::thread([this] {
        while (!stop_) {
            draw(false);
            // Five naps of 50 ms leave about 250 ms between redraws, yet a stop is noticed after
            // about one nap.
            for (int i = 0; i < 5 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
}

ProgressBar::~ProgressBar() {
    if (!enabled_) return;
    stop_ = true;
    // Joining before the last draw keeps two threads from writing the line at once.
    thread_.join();
    draw(true);
}

void ProgressBar::draw(bool last) {
    constexpr int kWidth = 30;
    const int64_t done = std::min(done_.load(), total_);
    const double share = static_cast<double>(done) / static_cast<double>(total_);
    const int filled = static_cast<int>(share * kWidth);
    const double seconds = static_cast<double>(nowMs() - startMs_) / 1000.0;
    // At a share of 0.25 after 10 s this gives 10 / 0.25 - 10 = 30 s left; a share of 0 skips the
    // division.
    const double eta = share > 0.0 ? seconds / share - seconds : 0.0;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(kWidth, '.');
    std::fputs(fmt::format("\r{} [{}] {:3.0f}% {}/{}  {:.0f}s{}", label_, bar, share * 100.0, done, total_, seconds,
                           last ? "\n" : fmt::format(" (about {:.0f}s left)  ", eta))
                   .c_str(),
               stderr);
    std::fflush(stderr);
}

} // namespace grumb::sim
