#pragma once

#include "platform/log.h"
#include "runtime/game_session.h"
#include "runtime/offline_services.h"

#include <memory>
#include <string>
#include <string_view>

namespace grumb {
class Game;
}

namespace grumb::bench {

// The main screen of a player who owns all 45 fighters, built from the shipped assets over offline
// services at 720x1280 (or another screen size) and stepped past the loading overlay, ready to be measured.
class MainScreenSession {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    // A minute of play: enough for every reused pool (tokens, the decorations' copies, which drift for
    // about half a minute) to reach the size it keeps, so that later frames are steady.
    static constexpr int kSteadyFrames = 3600;

    // `backend`, when given, persists the profile (a real SQLite one, say) instead of keeping it in memory;
    // the screen is `width` x `height` pixels.
    explicit MainScreenSession(std::unique_ptr<StoreBackend> backend = nullptr, int width = 720, int height = 1280);
    MainScreenSession(int width, int height) : MainScreenSession(nullptr, width, height) {}

    // Empty when the scene loaded and the tap area can be tapped; otherwise why not.
    const std::string& error() const { return error_; }
    GameSession& session() { return session_; }

    void step() { session_.step(kFrameTime); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) step();
    }
    // Presses and releases the tap area; the tap lands on the next step and launches one token.
    void queueTap();
    // Presses and releases the middle of the node at `path` (a scene path); the tap lands on the next step.
    // False when there is no such node.
    bool tapNode(const char* path);
    // The same, then steps `settleFrames` frames.
    bool tapAndSettle(const std::string& path, int settleFrames = 5);
    // Taps the button at `path` as a player would: only when it is shown and nothing covers its middle.
    // Empty when the tap was queued; otherwise why not.
    std::string tapButton(std::string_view path);
    // Tokens launched and not yet arrived.
    int tokensInFlight() const;
    // Taps once a frame until `count` tokens fly.
    void launchTokens(int count);

private:
    Log log_;
    OfflineServices offline_;
    GameSession session_;
    Game* game_ = nullptr;
    Vec2 tapPoint_;
    std::string error_;
};

} // namespace grumb::bench
