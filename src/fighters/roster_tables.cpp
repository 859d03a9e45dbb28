/*
 * Holds the fixed tables for fighter upgrades, ranks, passive income and pictures, and answers
 * lookups in them. Levels, ranks and tiers count from 1, and a number that a table does not cover
 * gives an empty result instead of a bad index. Ranks are stored as bands rather than single rows,
 * so the rank functions share bandOf to find the band first.
 */
#include "fighters/roster_tables.h"

#include <array>

namespace grumb::roster {

namespace {

// Row i belongs to level i + 1: leaving level 3 takes 50 points and 75 coins. The needs add up to
// 1410, which kFullyLevelledPoints repeats, so the two have to change together.
struct LevelRow {
    float need;
    float cost;
};

// Levels 1..8; levels 9 and 10 have neither.
constexpr std::array<LevelRow, 8> kLevels = {{
    {20, 20},
    {30, 35},
    {50, 75},
    {80, 140},
    {130, 290},
    {210, 480},
    {340, 800},
    {550, 1250},
}};

// lastRank is inclusive and a band starts right after the previous one, so the rows must stay in
// ascending order. The emblem number counts from 1.
struct RankBand {
    int lastRank;
    float step;
    int emblem;
};

// Consecutive bands of ranks 1..34 that share a step and an emblem.
constexpr std::array<RankBand, 8> kRankBands = {{
    {4, 10, 1},
    {9, 20, 2},
    {11, 20, 3},
    {14, 40, 3},
    {19, 40, 4},
    {24, 50, 5},
    {29, 50, 6},
    {34, 50, 7},
}};

// The bands use the first seven; the eighth is for rank 35 only.
constexpr std::array<std::string_view, 8> kEmblems = {"Ранг_1", "Ранг_2", "Ранг_3", "Ранг_4",
                                                      "Ранг_5", "Ранг_6", "Ранг_7", "Ранг_8"};

// Rows are levels 1..10, columns tiers 1..7.
constexpr std::array<std::array<IncomeRates, 7>, 10> kIncome = {{
    {{{0.1f, 0, 0}, {0.2f, 0, 0}, {0.4f, 0.1f, 0}, {0.6f, 0.2f, 0}, {1.0f, 0.5f, 0}, {1.3f, 1.0f, 0}, {1.3f, 0.5f, 0}}},
    {{{0.2f, 0, 0},
      {0.3f, 0, 0},
      {0.5f, 0.2f, 0},
      {0.8f, 0.4f, 0},
      {1.2f, 0.7f, 0},
      {1.6f, 1.3f, 0.1f},
      {1.6f, 0.7f, 0}}},
    {{{0.3f, 0, 0},
      {0.4f, 0, 0},
      {0.6f, 0.3f, 0},
      {1.0f, 0.6f, 0},
      {1.4f, 1.0f, 0},
      {1.9f, 1.6f, 0.2f},
      {1.9f, 1.0f, 0}}},
    {{{0.4f, 0, 0},
      {0.5f, 0.1f, 0},
      {0.7f, 0.4f, 0},
      {1.2f, 0.8f, 0},
      {1.6f, 1.3f, 0},
      {2.2f, 2.0f, 0.3f},
      {2.2f, 1.3f, 0}}},
    {{{0.5f, 0, 0},
      {0.6f, 0.2f, 0},
      {0.9f, 0.6f, 0},
      {1.4f, 1.0f, 0},
      {1.8f, 1.5f, 0.1f},
      {2.6f, 2.3f, 0.4f},
      {2.6f, 1.5f, 0.1f}}},
    {{{0.6f, 0.1f, 0},
      {0.7f, 0.3f, 0},
      {1.1f, 0.8f, 0},
      {1.6f, 1.2f, 0},
      {2.0f, 1.8f, 0.1f},
      {3.0f, 2.8f, 0.5f},
      {3.0f, 1.8f, 0.1f}}},
    {{{0.7f, 0.2f, 0},
      {0.8f, 0.4f, 0},
      {1.2f, 1.0f, 0},
      {1.8f, 1.4f, 0},
      {2.2f, 2.0f, 0.2f},
      {3.2f, 3.0f, 0.6f},
      {3.2f, 2.0f, 0.2f}}},
    {{{0.8f, 0.3f, 0},
      {1.0f, 0.5f, 0},
      {1.4f, 1.2f, 0},
      {2.0f, 1.6f, 0},
      {2.4f, 2.2f, 0.2f},
      {3.6f, 3.4f, 0.7f},
      {3.6f, 2.2f, 0.2f}}},
    {{{0.9f, 0.4f, 0},
      {1.2f, 0.6f, 0},
      {1.6f, 1.3f, 0},
      {2.5f, 2.0f, 0},
      {2.8f, 2.5f, 0.3f},
      {4.0f, 3.8f, 0.8f},
      {4.0f, 2.5f, 0.3f}}},
    {{{1.5f, 0.7f, 0},
      {1.8f, 0.9f, 0},
      {2.4f, 1.8f, 0},
      {3.5f, 2.8f, 0.1f},
      {4.2f, 3.6f, 0.5f},
      {5.6f, 5.2f, 1.6f},
      {5.6f, 3.6f, 0.5f}}},
}};

constexpr std::array<std::string_view, 7> kTierBackgrounds = {
    "НачаГрумбер", "РедкГрумбер", "СверГрумбер", "ЭпикГрумбер", "МифиГрумбер", "ЛегеГрумбер", "ХромГрумбер"};

// Returns the first band that ends at or after the rank: rank 10 passes the bands ending at 4 and
// 9 and stops at 11. Ranks below 1 or above 34 give null.
const RankBand* bandOf(int rank) {
    if (rank < 1) return nullptr;
    for (const RankBand& band : kRankBands)
        if (rank <= band.lastRank) return &band;
    return nullptr;
}

} // namespace

std::optional<float> levelNeed(int level) {
    if (level < 1 || level > static_cast<int>(kLevels.size())) return std::nullopt;
    return kLevels[static_cast<size_t>(level - 1)].need;
}

std::optional<float> levelCost(int level) {
    // Same range as levelNeed, so a level has either both a need and a cost or neither.
    if (level < 1 || level > static_cast<int>(kLevels.size())) return std::nullopt;
    return kLevels[static_cast<size_t>(level - 1)].cost;
}

std::optional<float> rankStep(int rank) {
    const RankBand* band = bandOf(rank);
    if (!band) return std::nullopt;
    return band->step;
}

std::optional<float> rankTarget(int rank) {
    // The top rank has no band, so without this line it would give no value instead of 0.
    if (rank == kTopRank) return 0.0f;
    if (!bandOf(rank)) return std::nullopt;
    float target = 0.0f;
    // Rank 6 gives 4 * 10 + 2 * 20 = 80, and rank 34 gives 1250, the value of kMaxFighterTrophies.
    // bandOf(r) is not null here, since the bands cover every rank from 1 up to this one.
    for (int r = 1; r <= rank; ++r) target += bandOf(r)->step;
    return target;
}

std::optional<std::string_view> rankEmblem(int rank) {
    if (rank == kTopRank) return kEmblems.back();
    const RankBand* band = bandOf(rank);
    if (!band) return std::nullopt;
    return kEmblems[static_cast<size_t>(band->emblem - 1)];
}

std::optional<IncomeRates> income(int tier, int level) {
    if (tier < 1 || tier > 7 || level < 1 || level > 10) return std::nullopt;
    // The level picks the row and the tier the column, the reverse of the parameter order:
    // income(2, 4) reads kIncome[3][1], which is 0.5 tokens and 0.1 coins.
    return kIncome[static_cast<size_t>(level - 1)][static_cast<size_t>(tier - 1)];
}

// Gives the 8 emblems, then the 7 backgrounds. The views point at string literals, so they outlive
// the vector; pictures of a new table have to be appended here to be listed.
std::vector<std::string_view> tablePictures() {
    std::vector<std::string_view> out(kEmblems.begin(), kEmblems.end());
    out.insert(out.end(), kTierBackgrounds.begin(), kTierBackgrounds.end());
    return out;
}

std::string_view tierCardBackground(int tier) {
    return tier >= 1 && tier <= 7 ? kTierBackgrounds[static_cast<size_t>(tier - 1)] : std::string_view();
}

} // namespace grumb::roster
