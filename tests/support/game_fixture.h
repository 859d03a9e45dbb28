#pragma once

#include "platform/log.h"
#include "runtime/game_session.h"
#include "runtime/offline_services.h"
#include "runtime/script_runner.h"

#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace grumb::testing {

// How many frames a wait for something the game does by itself may take (ten seconds of game time).
inline constexpr int kFrameCap = 600;

// What the fixture's scripted server tells as the time.
inline constexpr std::string_view kServerTime = "2021-02-17 09:59:30";

// The real scene from assets/, built over offline services, driven the way a player drives it:
// taps by path and frames of simulated time at 60 frames per second.
class GameFixture {
public:
    using Prepare = std::function<void(OfflineServices&)>;

    // `prepare` runs before the scene is built (fill the store, set the system language, ...).
    // `ads` replaces the game's own simulated advertisements (a scripted double, say).
    explicit GameFixture(Prepare prepare = {}, uint64_t seed = 1, std::unique_ptr<StoreBackend> backend = nullptr,
                         HttpClient* realHttp = nullptr, AdService* ads = nullptr);

    GameSession& session() { return *session_; }
    Scene& scene() { return session_->scene(); }
    ProfileStore& store() { return offline_.store; }
    OfflineServices& offline() { return offline_; }
    const std::vector<std::string>& logLines() const { return logLines_; }

    void frames(int count) { runner_->frames(count); }
    // Steps past the loading overlay that covers the screen at start, and past the load panel shown
    // while the fighters' data are prepared.
    void pastLoading();
    void wait(float seconds);
    // Steps frames until `done()` holds. When it still does not after `maxFrames` frames, fails the
    // test at the caller's line, saying what it waited for, and returns false.
    bool framesUntil(const std::function<bool()>& done, std::string_view waitingFor, int maxFrames = kFrameCap,
                     std::source_location caller = std::source_location::current());
    // The same with `step()` in place of one frame (a step that taps when a tap is due, say).
    bool stepsUntil(const std::function<bool()>& done, const std::function<void()>& step, std::string_view waitingFor,
                    int maxSteps = kFrameCap, std::source_location caller = std::source_location::current());
    // Taps the element at `path`; fails the test with the runner's reason when it cannot.
    void tap(const std::string& path);
    // From the main screen: the fighter list, the card of owned fighter `fighter` (its id) and its
    // star pass, waited for until it has opened.
    void openStarPass(const std::string& fighter);
    // Runs one script command; returns the failure reason or "" on success.
    std::string run(const std::string& command);
    // The node at `path`; fails the test when there is none.
    Node& node(const std::string& path);

    template <typename T> T& controller() {
        T* c = scene().template controller<T>();
        if (!c) throw std::runtime_error("the scene has no such controller");
        return *c;
    }

private:
    std::vector<std::string> logLines_;
    Log log_;
    OfflineServices offline_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<ScriptRunner> runner_;
};

// A profile of someone who has already chosen a name, so the game opens on the main screen.
void namedPlayer(OfflineServices& services);
// The same player whose first fighter earns no passive income, so that only the test's own actions
// change the currencies.
void namedPlayerWithoutIncome(OfflineServices& services);

} // namespace grumb::testing
