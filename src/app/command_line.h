#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace grumb {

enum class RunMode { Window, Headless, WindowScript, ListBindings, Validate, Version };

// What the command line asked for.
struct Options {
    RunMode mode = RunMode::Window;
    std::filesystem::path script;
    std::optional<std::filesystem::path> profile;
    std::optional<std::filesystem::path> settingsFile;
    std::optional<std::string> serverUrl;
    std::optional<std::string> language; // "ru" or "en"
    uint64_t seed = 0;
    bool seedGiven = false;
    int fps = 60;
    bool realtime = false;
    bool development = false;
    int width = 720; // screen size in pixels of a scripted run
    int height = 1280;
};

struct ParsedCommandLine {
    Options options;
    int exitCode = -1;   // >= 0: exit at once with this code (help shown, or an error)
    std::string message; // what to print before exiting
};

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

} // namespace grumb
