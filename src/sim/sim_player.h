#pragma once

#include "sim/game_run.h"
#include "sim/memory_profile.h"
#include "sim/play_style.h"
#include "sim/player_actions.h"
#include "sim/progression.h"
#include "sim/sim_clock.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace grumb::sim {

struct PlayerSetup {
    std::filesystem::path assetsDir;
    PlayStyle style;
    int index = 0;         // the player's number, 0-based
    uint64_t seed = 1;     // this player's own seed
    int64_t startUnix = 0; // server clock at midnight of day 1
    int fps = 20;          // frames per second of game time while the game runs
    // When set, the profile is a SQLite file here ("player-N.db") instead of memory.
    std::filesystem::path profileDir;
    // The calendar the server publishes (empty: none).
    std::string calendar;
};

// One simulated player: a profile and a clock that outlive the runs of the game, played day by day.
class SimPlayer {
public:
    explicit SimPlayer(PlayerSetup setup);

    // Plays the day's sessions (1-based day), then notes the standing. False with `error()` on a failure
    // that stops this player.
    bool playDay(int day, const OpeningSink& openings, std::atomic<int64_t>& framesDone);

    const std::vector<DaySnapshot>& days() const { return days_; }
    const Milestones& milestones() const { return milestones_; }
    const std::string& error() const { return error_; }
    int gameProblems() const { return problems_; }
    const std::string& firstGameProblem() const { return firstProblem_; }
    // Runs of the game restarted because the main screen could not be reached.
    int restarts() const { return restarts_; }
    // Every restart: the day and what kept the main screen away.
    const std::vector<std::pair<int, std::string>>& restartCauses() const { return restartCauses_; }

private:
    bool playSession(int day, int session, const OpeningSink& openings, std::atomic<int64_t>& framesDone,
                     DaySnapshot* snapshot);
    // One run of the game for at most `left` seconds of game time (lowered by what it took); `stuck` when
    // the tap area could not be reached any more.
    bool playRun(int day, double& left, const OpeningSink& openings, std::atomic<int64_t>& framesDone,
                 DaySnapshot* snapshot, bool& stuck);
    std::unique_ptr<StoreBackend> openProfile();

    PlayerSetup setup_;
    MemoryProfile profile_;
    SimClock clock_;
    std::vector<DaySnapshot> days_;
    Milestones milestones_;
    std::string error_;
    int problems_ = 0;
    std::string firstProblem_;
    uint64_t runs_ = 0;
    int restarts_ = 0;
    std::vector<std::pair<int, std::string>> restartCauses_;
    Ledger dayLedger_;
    int openings_ = 0; // over every day so far
    std::string stuckCause_;
};

} // namespace grumb::sim
