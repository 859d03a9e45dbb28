#pragma once

#include <array>
#include <string>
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
    int passLevel = 0;      // "LvlRewardPass"
    float boxesOpened = 0;  // boxes, big boxes and mega boxes bought or granted
    float tokensEarned = 0; // lifetime statistic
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
    const char* name;
    float (*value)(const DaySnapshot&);
};
const std::vector<Metric>& progressionMetrics();

} // namespace grumb::sim
