#pragma once

#include "sim/play_style.h"
#include "sim/progression.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace grumb::sim {

struct SimulationSettings {
    std::filesystem::path assetsDir;
    PlayStyle style;
    int players = 100;
    int days = 30;
    uint64_t seed = 1;
    int threads = 1;
    int fps = 20;
    int64_t startUnix = 0;            // server clock at midnight of day 1
    std::filesystem::path profileDir; // empty: profiles in memory
    std::string calendar;             // published by the simulated server; empty: none
};

struct PlayerResult {
    std::vector<DaySnapshot> days; // one per day played
    Milestones milestones;
    std::string error;    // why the player stopped early; empty when all days were played
    int gameProblems = 0; // warnings and errors the game logged
    int restarts = 0;     // runs restarted because the main screen could not be reached
    std::vector<std::pair<int, std::string>> restartCauses; // day and cause of each
    std::string firstGameProblem;
};

// Plays every player through every day, a player per thread at a time; `daysDone` counts player-days
// and `framesDone` game frames as they finish.
std::vector<PlayerResult> runSimulation(const SimulationSettings& settings, std::atomic<int64_t>& daysDone,
                                        std::atomic<int64_t>& framesDone);

} // namespace grumb::sim
