#pragma once

#include <filesystem>
#include <string>

namespace grumb {

class GameHost;
class Log;

// Plays the game in a portrait window until it is closed. Returns the process exit code.
int runWindow(GameHost& host, const std::filesystem::path& assetsDir, Log& log);

} // namespace grumb
