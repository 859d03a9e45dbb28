/*
 * Checks the lookup tables for fighter upgrades, ranks and income directly, without building a
 * game. Each test compares sample rows, chosen mostly where a value changes, and then asks for
 * inputs outside the table, which must give an empty optional and not a zero.
 */
#include "fighters/roster_tables.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

TEST(RosterTables, LevelNeedsAndCostsStopAtTheTopUpgradeLevel) {
    struct Case {
        int level;
        float need;
        float cost;
    };
    for (const Case& c : {Case{1, 20, 20}, Case{4, 80, 140}, Case{8, 550, 1250}}) {
        EXPECT_EQ(roster::levelNeed(c.level), c.need) << c.level;
        EXPECT_EQ(roster::levelCost(c.level), c.cost) << c.level;
    }
    float total = 0.0f;
    // Dereferencing is valid because levels 1 to 8 all have a need. Their sum must equal the
    // separately kept constant, so changing one need means changing the constant too.
    for (int level = 1; level <= 8; ++level) total += *roster::levelNeed(level);
    EXPECT_EQ(total, roster::kFullyLevelledPoints);
    // Levels 9 to 11 are refused like level 0: upgrades stop at 8, although the income table goes
    // on to level 10.
    for (int level : {0, 9, 10, 11}) {
        EXPECT_FALSE(roster::levelNeed(level)) << level;
        EXPECT_FALSE(roster::levelCost(level)) << level;
    }
}

// A target is the previous target plus the rank's own step. Rank 4 ends at 40, rank 5 adds 20 and
// gives 60; rank 11 ends at 180, rank 12 adds 40 and gives 220.
TEST(RosterTables, RankStepsTargetsAndEmblemsAtTheBandEdges) {
    struct Case {
        int rank;
        float step;
        float target;
        const char* emblem;
    };
    const Case cases[] = {
        {1, 10, 10, "Ранг_1"},   {4, 10, 40, "Ранг_1"},    {5, 20, 60, "Ранг_2"},    {9, 20, 140, "Ранг_2"},
        {10, 20, 160, "Ранг_3"}, {11, 20, 180, "Ранг_3"},  {12, 40, 220, "Ранг_3"},  {14, 40, 300, "Ранг_3"},
        {15, 40, 340, "Ранг_4"}, {19, 40, 500, "Ранг_4"},  {20, 50, 550, "Ранг_5"},  {24, 50, 750, "Ранг_5"},
        {25, 50, 800, "Ранг_6"}, {29, 50, 1000, "Ранг_6"}, {30, 50, 1050, "Ранг_7"}, {34, 50, 1250, "Ранг_7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roster::rankStep(c.rank), c.step) << c.rank;
        EXPECT_EQ(roster::rankTarget(c.rank), c.target) << c.rank;
        EXPECT_EQ(roster::rankEmblem(c.rank), c.emblem) << c.rank;
    }
    EXPECT_EQ(*roster::rankTarget(34), roster::kMaxFighterTrophies);
    EXPECT_FALSE(roster::rankStep(35));
    // Rank 35 is the top and still valid: it has no step, but a target that is present and zero,
    // and its own emblem. Ranks 0 and 36 have none of the three.
    EXPECT_EQ(roster::rankTarget(35), 0.0f);
    EXPECT_EQ(roster::rankEmblem(35), "Ранг_8");
    for (int rank : {0, 36}) {
        EXPECT_FALSE(roster::rankStep(rank)) << rank;
        EXPECT_FALSE(roster::rankTarget(rank)) << rank;
        EXPECT_FALSE(roster::rankEmblem(rank)) << rank;
    }
}

TEST(RosterTables, IncomeByTierAndLevel) {
    struct Case {
        int tier;
        int level;
        roster::IncomeRates rates;
    };
    const Case cases[] = {
        {1, 1, {0.1f, 0, 0}},        {1, 5, {0.5f, 0, 0}},        {1, 6, {0.6f, 0.1f, 0}},
        {2, 4, {0.5f, 0.1f, 0}},     {4, 10, {3.5f, 2.8f, 0.1f}}, {6, 2, {1.6f, 1.3f, 0.1f}},
        {6, 10, {5.6f, 5.2f, 1.6f}}, {7, 1, {1.3f, 0.5f, 0}},     {7, 10, {5.6f, 3.6f, 0.5f}},
    };
    for (const Case& c : cases) EXPECT_EQ(roster::income(c.tier, c.level), c.rates) << c.tier << "/" << c.level;
    // Each pair breaks one bound and keeps the other valid: level 0 and 11 for tier 1, then tier 0
    // and 8 for level 1.
    for (auto [tier, level] : {std::pair{1, 0}, {1, 11}, {0, 1}, {8, 1}})
        EXPECT_FALSE(roster::income(tier, level)) << tier << "/" << level;
}

} // namespace
} // namespace grumb
