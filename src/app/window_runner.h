#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <string>

namespace grumb {

class GameHost;
class Log;

// The game's window and its frame loop, one frame a call, for a host that owns the loop (the
// browser calls frame() once per animation frame; the desktop loops over it).
class WindowGame {
public:
    // Opens the window (`width` x `height` points); null with the reason logged when it cannot.
    static std::unique_ptr<WindowGame> open(GameHost& host, const std::filesystem::path& assetsDir, Log& log, int width,
                                            int height);
    ~WindowGame();
    // Input, one step of game time, drawing; false once the window was closed.
    bool frame();
    // Where a canvas point is in window coordinates (what mouse and touch events carry).
    void toWindow(float canvasX, float canvasY, int& x, int& y) const;

private:
    WindowGame() = default;
    struct State;
    std::unique_ptr<State> state_;
};

// Plays the game in a portrait window until it is closed. Returns the process exit code.
int runWindow(GameHost& host, const std::filesystem::path& assetsDir, Log& log);

// Plays a headless script in the real window instead: fixed frames of 1/fps, taps and drags as mouse
// events put into the window's event queue, screenshots read back from the window's renderer. The
// window is `width` x `height` pixels. Returns what ScriptRunner::run returns.
int runWindowScript(GameHost& host, const std::filesystem::path& assetsDir, Log& log, std::istream& script, int width,
                    int height, int fps, std::string& error);

} // namespace grumb
