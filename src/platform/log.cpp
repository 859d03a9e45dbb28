#include "platform/log.h"

#include <algorithm>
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

namespace {

// Messages carry outside text (a server's reply, a file name). A line break or another control
// character in it would split a log line, forge one or drive the terminal, so each is written as an
// escape (tabs stay). Nothing is copied when there is none.
std::string_view oneLine(std::string_view message, std::string& escaped) {
    const auto isControl = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7f;
    };
    if (std::none_of(message.begin(), message.end(), isControl)) return message;
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (!isControl(c))
            escaped += c;
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped.append({'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]});
    }
    return escaped;
}

} // namespace

void Log::write(LogLevel level, std::string_view message) {
    std::string escaped;
    const std::string_view line = oneLine(message, escaped);
    std::lock_guard lock(mutex_);
    if (sink_) sink_(level, line);
}

Log Log::capturing(std::vector<std::string>& lines) {
    // Captured by reference, so `lines` must outlive the log.
    return Log([&lines](LogLevel, std::string_view message) { lines.emplace_back(message); });
}

} // namespace grumb
