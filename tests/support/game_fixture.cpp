/*
 * Runs the game for a test without a screen or a real player. The constructor scripts the server's
 * answers, lets the test prepare the services, builds and loads the session, and puts a script
 * runner on top. Taps, commands and frames then go through that runner, and waits are counted in
 * frames at 60 per second, so they measure game time, not real time. Most failures are recorded in
 * the running test and the code goes on, but a missing node throws.
 */
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace grumb::testing {

GameFixture::GameFixture(Prepare prepare, uint64_t seed, std::unique_ptr<StoreBackend> backend, HttpClient* realHttp,
                         AdService* ads)
    : log_(Log::capturing(logLines_)), offline_(log_, seed, std::move(backend), realHttp, ads) {
    // A healthy publishing server unless the test scripts another one.
    offline_.http.respond("/Pondelix/TimeGlobal.php", std::string(kServerTime));
    offline_.http.respond("/Pondelix/VersionGP.txt", std::string(GRUMB_VERSION_TEXT));
    offline_.http.respond("/Pondelix/NewUpdate(1).txt", std::string("Новое в игре"));
    offline_.http.respond("/Pondelix/NewUpdate(2).txt", std::string("New in the game"));
    // Must come before the session is built, so that the store and settings it fills are in place
    // when the scene loads.
    if (prepare) prepare(offline_);
    session_ = std::make_unique<GameSession>(offline_.services, GRUMB_TEST_ASSETS_DIR);
    session_->setScreenSize(720, 1280);
    const SceneLoadReport& report = session_->load();
    // Each load error fails the test without stopping it, so the runner is still created and the
    // test body still runs.
    for (const std::string& e : report.errors) ADD_FAILURE() << e;
    runner_ = std::make_unique<ScriptRunner>(*session_, 60, false, nullptr);
}

void GameFixture::wait(float seconds) {
    // Rounded to the nearest frame: 0.5 s gives 30 frames, 0.01 s gives 1 and 0.008 s gives none.
    frames(static_cast<int>(std::lround(seconds * 60.0f)));
}

bool GameFixture::framesUntil(const std::function<bool()>& done, std::string_view waitingFor, int maxFrames,
                              std::source_location caller) {
    // Passes on the `caller` it received; left to its default, it would name this line instead of
    // the test's.
    return stepsUntil(
        done, [this] { frames(1); }, waitingFor, maxFrames, caller);
}

bool GameFixture::stepsUntil(const std::function<bool()>& done, const std::function<void()>& step,
                             std::string_view waitingFor, int maxSteps, std::source_location caller) {
    // The condition is tested before each step, so one that already holds costs no step.
    for (int i = 0; i < maxSteps; ++i) {
        if (done()) return true;
        step();
    }
    // The loop ends on a step, so this last look catches a condition which that step fulfilled.
    if (done()) return true;
    ADD_FAILURE_AT(caller.file_name(), static_cast<int>(caller.line()))
        << "still waiting for " << waitingFor << " after " << maxSteps << " frames";
    return false;
}

void GameFixture::pastLoading() {
    wait(1.5f);
    const Node* loadPanel = scene().find("Canvas/LoadPanel");
    // A scene without the panel skips the wait. The cap of 3000 frames is 50 seconds of game time,
    // five times the default.
    if (loadPanel) framesUntil([loadPanel] { return !loadPanel->active; }, "the load panel to go away", 3000);
    const Node* splash = scene().find("Canvas/Logo/Gos");
    if (splash) framesUntil([splash] { return !splash->activeInHierarchy(); }, "the splash to go away");
}

void GameFixture::tap(const std::string& path) {
    std::string reason;
    if (!runner_->tap(path, reason)) ADD_FAILURE() << "tap " << path << ": " << reason;
}

// The pauses are fixed: 3 frames after each of the first two taps, then 30 after the last. A tap
// that fails is recorded, and the later ones are still tried.
void GameFixture::openStarPass(const std::string& fighter) {
    tap("Canvas/Screens/НачальноеМеню/Menu/Fighters");
    frames(3);
    tap("Canvas/Screens/ScrollGrumbers/DragArea/List/Card_" + fighter + "/Face/Open");
    frames(3);
    tap("Canvas/Screens/ИнформацияВоина2/StarPassButton");
    wait(0.5f);
}

std::string GameFixture::run(const std::string& command) {
    std::string reason;
    if (runner_->execute(command, reason)) return {};
    // A failure without a reason still returns text, because an empty string means success to the
    // caller.
    return reason.empty() ? "failed" : reason;
}

Node& GameFixture::node(const std::string& path) {
    Node* n = scene().find(path);
    // Throws because there is no node to return a reference to.
    if (!n) throw std::runtime_error("no node at " + path);
    return *n;
}

void namedPlayer(OfflineServices& services) {
    services.store.setFloat("StartGame", 1.0f);
    services.store.setString("PlayerName", "Tester");
}

void namedPlayerWithoutIncome(OfflineServices& services) {
    namedPlayer(services);
    // What the first run grants, without the first fighter's token rate.
    services.store.setInt("НачалВоин_1Activate", 1);
    services.store.setFloat("НачалВоин_1MaxOpet", 20.0f);
    services.store.setFloat("Rare1", 1.0f);
}

} // namespace grumb::testing
