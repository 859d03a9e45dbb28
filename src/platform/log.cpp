/*
 * Every level goes through write(), which holds the mutex while the sink runs, so threads take
 * turns.
 */
#include "platform/log.h"

#include <cstdio>

namespace grumb {

Log::Log()
    : sink_([](LogLevel level, std::string_view message) {
          const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
          // The view may lack a terminating null, so the precision bounds the read.
          std::fprintf(stderr, "grumb: %s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
      }) {}

Log::Log(Sink sink) : sink_(std::move(sink)) {}

void Log::info(std::string_view message) {
    write(LogLevel::Info, message);
}
void Log::warning(std::string_view message) {
    write(LogLevel::Warning, message);
}
void Log::error(std::string_view message) {
    write(LogLevel::Error, message);
}

void Log::write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    // The mutex is not recursive: a sink must not log to this same Log.
    if (sink_) sink_(level, message);
}

Log Log::capturing(std::vector<std::string>& lines) {
    // Captured by reference, so `lines` must outlive the log.
    return Log([&lines](LogLevel, std::string_view message) { lines.emplace_back(message); });
}

} // namespace grumb
