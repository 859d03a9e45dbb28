#pragma once

#include "platform/log.h"
#include "runtime/game_session.h"
#include "runtime/offline_services.h"
#include "runtime/script_runner.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace grumb::sim {

class SimClock;

// The currencies a run follows frame by frame: tokens, coins, gems, star tokens.
inline constexpr size_t kLedgerCurrencies = 4;
inline constexpr std::array<const char*, kLedgerCurrencies> kLedgerNames = {"tokens", "coins", "gems", "star_tokens"};

// What came into and went out of each currency: every frame's rise is earned, every fall spent (a rise
// and a fall within one frame net out).
struct Ledger {
    std::array<double, kLedgerCurrencies> earned{}, spent{};
    int openings = 0; // box, big box, mega box and capsule openings started, whatever gave them
    void add(const Ledger& other) {
        for (size_t c = 0; c < kLedgerCurrencies; ++c) earned[c] += other.earned[c], spent[c] += other.spent[c];
        openings += other.openings;
    }
};

// One run of the game, from start to the moment the player closes it: the real scene from the
// assets over offline services, its store over the player's profile, its server clock served from
// the simulation's clock. The player acts only through taps, drags, typed text and frames.
class GameRun {
public:
    // `calendar`: the season and event calendar the server publishes (empty: none, the game's own dates).
    GameRun(const std::filesystem::path& assetsDir, std::unique_ptr<StoreBackend> profile, uint64_t seed,
            SimClock& clock, int fps, const std::string& calendar = {});
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Empty when the scene loaded; otherwise its first error.
    const std::string& error() const { return error_; }

    Scene& scene() { return session_->scene(); }
    ProfileStore& store() { return offline_.store; }
    template <typename T> T& controller() { return *scene().template controller<T>(); }

    // Why the element cannot be tapped ("hidden", "covered by PATH"); empty when it can.
    std::string blocker(const std::string& path);
    const Ledger& ledger() const { return ledger_; }

    // Whether the node exists and is shown.
    bool shown(std::string_view path) const;
    // Taps the element as a finger would when it is shown, interactable and not covered (then one frame
    // passes); false, with nothing done, otherwise.
    bool tap(const std::string& path);
    // Drags on the element by (dx, dy) canvas units, as the script command does.
    bool drag(const std::string& path, float dx, float dy);
    void type(std::string_view text) { session_->typeText(text); }

    void frames(int count) { runner_->frames(count); }
    void seconds(float s);
    // Steps frames until `done` holds or `maxSeconds` of game time have passed; whether it held.
    bool waitUntil(const std::function<bool()>& done, float maxSeconds);
    float frameTime() const { return runner_->frameTime(); }
    // Game time since this run started.
    double elapsed() const { return elapsed_; }

    // Past the loading overlay and the load panel, as a player waits at start.
    bool pastLoading();

    // Warnings and errors the game logged during this run.
    int problems() const { return problems_; }
    const std::string& firstProblem() const { return firstProblem_; }

private:
    void step(float dt);

    int problems_ = 0;
    std::string firstProblem_;
    Log log_;
    OfflineServices offline_;
    SimClock& clock_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<ScriptRunner> runner_;
    std::string error_;
    double elapsed_ = 0.0;
    Ledger ledger_;
    std::array<ProfileStore::KeySlot, kLedgerCurrencies> currencySlots_{};
    std::array<float, kLedgerCurrencies> lastHeld_{};
    const int* openingKind_ = nullptr; // OpBox of the box opening
    int lastOpeningKind_ = 0;
};

} // namespace grumb::sim
