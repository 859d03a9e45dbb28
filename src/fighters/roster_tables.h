#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace grumb::roster {

// Levels a fighter can have: 1 for a new fighter, 9 the highest reached by upgrading, 10 only by the
// star reward.
inline constexpr int kFirstLevel = 1;
inline constexpr int kTopUpgradeLevel = 9;
inline constexpr int kStarLevel = 10;
// The highest rank; ranks 1..34 each have a step of trophies to climb.
inline constexpr int kTopRank = 35;
// A fighter's trophies never exceed this (the target of rank 34).
inline constexpr float kMaxFighterTrophies = 1250.0f;
// Power points after which a fighter needs no more: the needs of levels 1..8 added up.
inline constexpr float kFullyLevelledPoints = 1410.0f;

// Power points that must be held to upgrade from `level`; none at levels 9 and 10 or outside 1..10.
std::optional<float> levelNeed(int level);
// Coin price of the upgrade from `level`; none where there is no need.
std::optional<float> levelCost(int level);

// Trophies to gather inside `rank` to reach the next one (ranks 1..34).
std::optional<float> rankStep(int rank);
// A fighter's total trophies at which it leaves `rank` (ranks 1..34; 0 for rank 35).
std::optional<float> rankTarget(int rank);
// Emblem picture of a rank (ranks 1..35), "Ранг_1".."Ранг_8".
std::optional<std::string_view> rankEmblem(int rank);

// Passive income per minute.
struct IncomeRates {
    float tokens = 0.0f;
    float coins = 0.0f;
    float gems = 0.0f;
    constexpr bool operator==(const IncomeRates&) const = default;
};
// The rates of a tier (1..7) at a level (1..10); none for any other tier or level.
std::optional<IncomeRates> income(int tier, int level);

// Card background picture of a tier (1..7), e.g. "НачаГрумбер"; empty for other tiers.
std::string_view tierCardBackground(int tier);

// Every picture these tables name, for the asset check.
std::vector<std::string_view> tablePictures();

} // namespace grumb::roster
