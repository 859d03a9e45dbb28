/*
 * Runs many independent players on a pool of threads and gathers one result for each. Workers draw
 * player numbers from a shared counter until none are left, and play each player from first day to
 * last. The two atomic counters let the caller follow progress meanwhile.
 */
#include "sim/simulation.h"

#include "sim/sim_player.h"

#include <thread>

namespace grumb::sim {

std::vector<PlayerResult> runSimulation(const SimulationSettings& settings, std::atomic<int64_t>& daysDone,
                                        std::atomic<int64_t>& framesDone) {
    // Sized before the threads start and never resized, so each worker can write its own player's
    // element without a lock.
    std::vector<PlayerResult> results(static_cast<size_t>(std::max(0, settings.players)));
    std::atomic<int> next{0};
    const OpeningSink noSink;
    auto worker = [&] {
        // The atomic increment hands out each number once, whichever thread asks.
        for (int i; (i = next++) < settings.players;) {
            PlayerSetup setup;
            setup.assetsDir = settings.assetsDir;
            setup.style = settings.style;
            setup.index = i;
            // Each player's own stream of draws, fixed by the run's seed and the player's number.
            setup.seed = settings.seed * 6364136223846793005ull + static_cast<uint64_t>(i) * 1442695040888963407ull + 1;
            setup.startUnix = settings.startUnix;
            setup.fps = settings.fps;
            setup.profileDir = settings.profileDir;
            setup.calendar = settings.calendar;
            SimPlayer player(std::move(setup));
            PlayerResult& r = results[static_cast<size_t>(i)];
            for (int day = 1; day <= settings.days; ++day) {
                const bool ok = player.playDay(day, noSink, framesDone);
                ++daysDone;
                if (!ok) {
                    r.error = "day " + std::to_string(day) + ": " + player.error();
                    // Days not played are counted as done so the total still adds up: failing on
                    // day 12 of 30 adds 18.
                    daysDone += settings.days - day;
                    break;
                }
            }
            // Copied after a failure too, keeping the days completed before it.
            r.days = player.days();
            r.milestones = player.milestones();
            r.gameProblems = player.gameProblems();
            r.restarts = player.restarts();
            r.restartCauses = player.restartCauses();
            r.firstGameProblem = player.firstGameProblem();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, settings.threads); ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    return results;
}

} // namespace grumb::sim
