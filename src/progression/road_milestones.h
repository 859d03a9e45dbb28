#pragma once

#include <string>
#include <vector>

namespace grumb {

class DataNode;

// What a trophy-road milestone gives.
enum class RoadReward { Box, BigBox, MegaBox, PowerPoints, Coins, TokenDoublers, Fighter };

struct RoadMilestone {
    float trophies = 0.0f; // total trophies that reach it
    RoadReward reward = RoadReward::Box;
    float amount = 0.0f; // coins, power points or doublers
    int fighter = 0;     // number of the starting fighter it gives
    std::string picture;
};

// The road's milestones from the scene: `list` holds one object per milestone, first to last, with its
// "trophies", its "reward" ("box", "big_box", "mega_box", "power_points", "coins", "token_doublers",
// "fighter") and, by kind, its "amount" or its "fighter" (a starting fighter's number); `pictures` the
// milestones' pictures in the same order. Thresholds must rise from milestone to milestone. Every
// problem goes to `errors`; the milestones read so far are kept.
std::vector<RoadMilestone> readRoadMilestones(const DataNode* list, const std::vector<std::string>& pictures,
                                              std::vector<std::string>& errors);

} // namespace grumb
