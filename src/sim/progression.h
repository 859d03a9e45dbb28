#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {
class ProfileStore;
}

namespace grumb::sim {

// One player's standing at the end of a day, read from the profile.
struct DaySnapshot {
    int day = 0; // 1-based
    float tokens = 0, coins = 0, gems = 0, starTokens = 0, doublers = 0;
    std::array<int, 7> ownedPerTier{}; // fighters owned per tier 1..7
    int owned = 0;
    float trophies = 0;     // sum of every fighter's trophies
    int roadMilestone = 1;  // the road's next milestone (166 when all are claimed)
    int passLevel = 0;      // the pass level as the game shows it ("LvlRewardPass" + 1, at most 70)
    float boxesOpened = 0;  // boxes, big boxes, mega boxes and capsules opened, from any source
    float tokensEarned = 0; // lifetime statistic
    // Tokens, coins, gems and star tokens that came in and went out during the day.
    std::array<float, 4> earned{}, spent{};
    std::array<float, 7> levelPerTier{}; // mean level of the owned fighters of each tier (0: none owned)
    float powerPoints = 0;               // power points held, over every fighter
    int passCoins = 0;
    int luck = 0;
    int dailyStreak = 0;      // the daily reward's day in its 30-day streak
    int restarts = 0;         // runs of the game restarted during the day
    std::string restartCause; // what kept the main screen away at the day's last restart
};

DaySnapshot readSnapshot(const ProfileStore& store, int day);

// The named moments of the game and the first day each player reached them (0 = not reached).
struct Milestones {
    int firstEpic = 0;
    int allStarting = 0;
    int roadComplete = 0;
    int allFighters = 0;
};
inline constexpr std::array<const char*, 4> kMilestoneNames = {"first_epic", "all_starting_fighters", "road_complete",
                                                               "all_45_fighters"};
void noteMilestones(const DaySnapshot& day, Milestones& reached);
int milestoneDay(const Milestones& m, size_t index);

// The numbers that go into the per-day table, by name.
struct Metric {
    const char* name;  // the column's name in the tables
    const char* words; // what it is, for a chart's legend
    float (*value)(const DaySnapshot&);
};
// The metric of that name; nullptr when there is none.
const Metric* findMetric(std::string_view name);
const std::vector<Metric>& progressionMetrics();

} // namespace grumb::sim
