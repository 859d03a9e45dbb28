#pragma once

#include <array>
#include <string>
#include <vector>

namespace grumb {

class DataNode;

// What a reward slot of the season pass gives; the numbers are the kinds the cells store and show.
enum PassRewardKind : int {
    kPassBox = 0,
    kPassBigBox = 1,
    kPassMegaBox = 2,
    kPassCapsule = 3,
    kPassCoins = 4,
    kPassGems = 5,
    kPassPowerPoints = 6,
    kPassTokenDoublers = 7,
    kPassSeasonAdvance = 8,
    kPassSeasonFighter = 9,
};
inline constexpr int kPassRewardKinds = 10;

// The rewards of one pass level: the free slot always has one, the paid slot only when `paid`.
struct PassLevelRewards {
    int freeKind = kPassBox;
    int freeValue = 0;
    bool paid = false;
    int paidKind = kPassBox;
    int paidValue = 0;
};

// Reads the reward table: one row per level from 0, each {"free": KIND, "paid": KIND} with "freeValue" /
// "paidValue" for the kinds that carry an amount; KIND is one of "box", "big_box", "mega_box", "capsule",
// "coins", "gems", "power_points", "token_doublers", "season_fighter" (paid only), and "paid" may be left
// out for a level without a paid reward. Every problem goes to `errors`.
std::vector<PassLevelRewards> readPassRewards(const DataNode* rows, std::vector<std::string>& errors);

// A kind by its name in the tables ("season_advance" included); -1 when unknown.
int passRewardKind(const std::string& name);
// Kinds that carry an amount (coins, gems, power points, token doublers).
inline constexpr bool passKindHasAmount(int kind) {
    return kind >= kPassCoins && kind <= kPassTokenDoublers;
}

// A step table: from each listed level on (ascending), the value beside it applies.
struct LevelSteps {
    std::vector<std::array<int, 2>> steps; // {first level, value}
    // The value for `level`; the first step's value below the first level.
    int at(int level) const;
};

// Reads [[level, value], ...] with levels rising from 0; problems go to `errors` naming `what`.
LevelSteps readLevelSteps(const DataNode* list, const std::string& what, std::vector<std::string>& errors);

} // namespace grumb
