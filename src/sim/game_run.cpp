/*
 * Plays one run of the game without a window. The constructor serves canned server answers, loads
 * the scene and gives the script runner a driver that calls step(), where the clock, the game
 * session and the currency ledger advance together. Taps, drags and waits go through that runner,
 * and waitUntil() measures its limit by the elapsed time step() adds up. A failed load leaves the
 * runner unset, so error() must be checked before the run is played.
 */
#include "sim/game_run.h"

#include "boxes/open_box.h"
#include "core/keys.h"
#include "shell/navigation.h"
#include "sim/sim_clock.h"
#include "ui/node.h"
#include "ui/pointer_dispatch.h"

#include <fmt/format.h>

#include <cmath>

namespace grumb::sim {

namespace {
constexpr const char* kTimePath = "/Pondelix/TimeGlobal.php";
} // namespace

// The log callback writes problems_ and firstProblem_, which are declared before log_ and so exist
// before anything can be logged. Keep that order.
GameRun::GameRun(const std::filesystem::path& assetsDir, std::unique_ptr<StoreBackend> profile, uint64_t seed,
                 SimClock& clock, int fps, const std::string& calendar)
    : log_([this](LogLevel level, std::string_view message) {
          if (level == LogLevel::Info) return;
          if (problems_++ == 0) firstProblem_ = std::string(message);
      }),
      offline_(log_, seed, std::move(profile)), clock_(clock) {
    bool changed = false;
    offline_.http.respond(kTimePath, std::string(clock_.text(changed)));
    offline_.http.respond("/Pondelix/VersionGP.txt", std::string(GRUMB_VERSION_TEXT));
    offline_.http.respond("/Pondelix/NewUpdate(1).txt", std::string("Новое в игре"));
    offline_.http.respond("/Pondelix/NewUpdate(2).txt", std::string("New in the game"));
    if (!calendar.empty()) offline_.http.respond("/Pondelix/Calendar.json", calendar);
    offline_.system.language = "en";
    const std::string_view currencies[] = {keys::RealJeton, keys::RealMani, keys::RealGems, keys::RealStarJeton};
    // The starting balances come from the profile, so money already owned is not counted as
    // earned. The order must match kLedgerNames.
    for (size_t c = 0; c < kLedgerCurrencies; ++c) {
        currencySlots_[c] = offline_.store.slot(currencies[c]);
        lastHeld_[c] = offline_.store.getFloat(currencySlots_[c]);
    }
    session_ = std::make_unique<GameSession>(offline_.services, assetsDir);
    session_->setScreenSize(720, 1280);
    const SceneLoadReport& report = session_->load();
    if (!report.ok()) {
        error_ = report.errors.empty() ? "the scene did not load" : report.errors.front();
        return;
    }
    // Points into the controller, so it is valid only while the session's scene lives; it stays
    // null without an OpenBox, and openings are then not counted.
    if (auto* box = session_->scene().controller<OpenBox>()) openingKind_ = &box->OpBox;
    ScriptRunner::Driver driver;
    driver.step = [this](float dt) { step(dt); };
    runner_ = std::make_unique<ScriptRunner>(*session_, fps, false, nullptr, std::move(driver));
}

GameRun::~GameRun() {
    // The session goes first, while the store it works over is still open.
    session_.reset();
    offline_.store.close();
}

void GameRun::step(float dt) {
    clock_.advance(dt);
    elapsed_ += dt;
    bool changed = false;
    const std::string& now = clock_.text(changed);
    // The new time is served before the session steps, so a request made in this frame gets it.
    if (changed) offline_.http.respond(kTimePath, now);
    session_->step(dt);
    for (size_t c = 0; c < kLedgerCurrencies; ++c) {
        const float held = offline_.store.getFloat(currencySlots_[c]);
        // A fall from 100 to 70 adds 30 to spent; an unchanged balance adds 0.
        const double change = static_cast<double>(held) - static_cast<double>(lastHeld_[c]);
        (change > 0.0 ? ledger_.earned[c] : ledger_.spent[c]) += std::abs(change);
        lastHeld_[c] = held;
    }
    if (openingKind_) {
        // Counts changes to a new positive kind: the frames 0, 2, 2, 0, 2 make two openings.
        if (*openingKind_ > 0 && *openingKind_ != lastOpeningKind_) ++ledger_.openings;
        lastOpeningKind_ = *openingKind_;
    }
}

std::string GameRun::blocker(const std::string& path) {
    Node* node = scene().find(path);
    if (!node || !node->activeInHierarchy()) {
        // What is up instead says more than "hidden".
        const int screen = controller<Navigation>().NavigationInt;
        const int opening = controller<OpenBox>().OpBox;
        return opening > 0 ? fmt::format("a box opening (kind {}) stays on screen", opening)
                           : fmt::format("screen {} stays up", screen);
    }
    Node* hit = hitTest(scene().root(), node->layout.rect.center());
    // A hit on a descendant, such as a button's label, counts as a hit on the node.
    for (Node* n = hit; n; n = n->parent())
        if (n == node) return {};
    return "covered by " + (hit ? hit->path() : std::string("nothing"));
}

bool GameRun::shown(std::string_view path) const {
    const Node* node = session_->scene().find(path);
    return node && node->activeInHierarchy();
}

bool GameRun::tap(const std::string& path) {
    Node* node = scene().find(path);
    if (!node || !node->activeInHierarchy()) return false;
    const Node* button = buttonOf(node);
    if (button && !button->button->interactable) return false;
    std::string reason;
    return runner_->tap(path, reason);
}

bool GameRun::drag(const std::string& path, float dx, float dy) {
    std::string reason;
    return runner_->execute(fmt::format("drag {} {} {}", path, dx, dy), reason);
}

void GameRun::seconds(float s) {
    // Rounds to the nearest frame: with frames of 0.05 s, 1.5 s gives 30 and 0.02 s gives none.
    const int count = static_cast<int>(s / runner_->frameTime() + 0.5f);
    if (count > 0) frames(count);
}

bool GameRun::waitUntil(const std::function<bool()>& done, float maxSeconds) {
    const double until = elapsed_ + static_cast<double>(maxSeconds);
    while (!done()) {
        // Checked after done(), so a condition met on the last frame still counts.
        if (elapsed_ >= until) return false;
        frames(1);
    }
    return true;
}

bool GameRun::pastLoading() {
    seconds(1.5f);
    return waitUntil(
        [this] { return !shown("Canvas/LoadPanel") && !shown("Canvas/LogoLoad") && !shown("Canvas/Logo/Gos"); }, 60.0f);
}

} // namespace grumb::sim
