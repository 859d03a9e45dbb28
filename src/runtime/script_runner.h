#pragma once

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

    ScriptRunner(GameSession& session, int fps, bool realtime, Screenshot screenshot);

    // Runs the whole script. Returns 0 after the last line; otherwise prints
    // "script line N: reason" into `error` and returns 1.
    int run(std::istream& script, std::string& error);
    // One command; false with `reason` set on failure.
    bool execute(const std::string& line, std::string& reason);
    // Presses and releases the element at `path` as a finger would, then steps one frame.
    bool tap(const std::string& path, std::string& reason) { return tap(path, reason, false); }

    // Steps `count` frames of simulated time.
    void frames(int count);

private:
    // The node at `path` if it exists and is shown; otherwise null with the reason.
    Node* visibleNode(const std::string& path, std::string& reason);
    bool tap(const std::string& path, std::string& reason, bool pressOnly);
    bool drag(const std::string& args, std::string& reason);
    bool dump(const std::filesystem::path& file, std::string& reason);
    bool settle(double seconds);

    GameSession& session_;
    Screenshot screenshot_;
    float dt_;
    bool realtime_;
    bool fingerDown_ = false;
};

} // namespace grumb
