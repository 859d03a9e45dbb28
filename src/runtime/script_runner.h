#pragma once

#include "base/geometry.h"

#include <filesystem>
#include <functional>
#include <istream>
#include <string>

namespace grumb {

class GameSession;
class Node;

// Runs a script of commands against a session without a window: one command a line, '#' starts a
// comment. Time is simulated at a fixed frame rate unless `realtime` paces it to the wall clock.
class ScriptRunner {
public:
    // Writes the current frame as a PNG; false with a reason on failure.
    using Screenshot = std::function<bool(const std::filesystem::path& file, std::string& reason)>;

    // How pointer input reaches the game and how a frame is stepped. By default straight into the
    // session; a window puts pointer input into its event queue and draws each frame.
    struct Driver {
        std::function<void(Vec2 canvasPoint)> pointerDown;
        std::function<void(Vec2 canvasPoint)> pointerMove;
        std::function<void(Vec2 canvasPoint)> pointerUp;
        std::function<void(float dt)> step;
        // Resizes the real window to width x height points; false when it did not take that size.
        // Unset in a headless run, which has no window to resize.
        std::function<bool(int width, int height)> resize;
    };

    ScriptRunner(GameSession& session, int fps, bool realtime, Screenshot screenshot, Driver driver = {});

    // The exit status for a script that is not a text file (or cannot be read).
    static constexpr int kNotAScript = 2;

    // Runs the whole script. Returns 0 after the last line; otherwise prints
    // "script line N: reason" into `error` and returns 1 (a failed or malformed command, a line
    // longer than 4096 bytes) or kNotAScript (a NUL byte or bytes that are not UTF-8). Script text
    // in `error` is shortened and its control characters escaped.
    int run(std::istream& script, std::string& error);
    // One command; false with `reason` set on failure.
    bool execute(const std::string& line, std::string& reason);
    // Presses and releases the element at `path` as a finger would, then steps one frame.
    bool tap(const std::string& path, std::string& reason) { return tap(path, reason, false); }
    float frameTime() const { return dt_; }

    // Steps `count` frames of simulated time.
    void frames(int count);

private:
    // The node at `path` if it exists and is shown; otherwise null with the reason.
    Node* visibleNode(const std::string& path, std::string& reason);
    bool tap(const std::string& path, std::string& reason, bool pressOnly);
    // Presses and releases the element `count` times before the next frame, as a quick thumb or a
    // stalled frame delivers them, then steps one frame.
    bool burst(const std::string& args, std::string& reason);
    bool drag(const std::string& args, std::string& reason);
    bool dump(const std::filesystem::path& file, std::string& reason);
    bool resize(const std::string& args, std::string& reason);
    bool settle(double seconds);

    GameSession& session_;
    Screenshot screenshot_;
    float dt_;
    bool realtime_;
    bool fingerDown_ = false;
    Driver driver_;
};

} // namespace grumb
