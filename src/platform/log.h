#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

enum class LogLevel { Info, Warning, Error };

// The platform's diagnostic log. Passed to whoever needs it; never a global. Each message is one
// line: control characters in it (outside text may carry line breaks) arrive escaped, "\n" as \n.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    Log();                   // writes to stderr
    explicit Log(Sink sink); // custom sink (tests capture lines)

    void info(std::string_view message);
    void warning(std::string_view message);
    void error(std::string_view message);
    void write(LogLevel level, std::string_view message);

    // A log that keeps its lines in memory, for tests.
    static Log capturing(std::vector<std::string>& lines);

private:
    Sink sink_;
    std::mutex mutex_;
};

} // namespace grumb
