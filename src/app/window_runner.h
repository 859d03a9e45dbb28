#pragma once

#include <filesystem>
#include <istream>
#include <string>

namespace grumb {

class GameHost;
class Log;

// Plays the game in a portrait window until it is closed. Returns the process exit code.
int runWindow(GameHost& host, const std::filesystem::path& assetsDir, Log& log);

// Plays a headless script in the real window instead: fixed frames of 1/fps, taps and drags as mouse
// events put into the window's event queue, screenshots read back from the window's renderer. The
// window is `width` x `height` pixels. Returns what ScriptRunner::run returns.
int runWindowScript(GameHost& host, const std::filesystem::path& assetsDir, Log& log, std::istream& script, int width,
                    int height, int fps, std::string& error);

} // namespace grumb
