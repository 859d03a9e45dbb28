// The collection counter and the chance calculator, on real profiles through the real scene.
#include "box_fixture.h"
#include "boxes/grumb_point_box.h"
#include "boxes/open_box.h"
#include "boxes/point_grumb.h"
#include "boxes/shans_vapodaniy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace grumb {
namespace {

using testing::GameFixture;
using testing::OwnedFighter;
using testing::playerOwning;

// Percentages as the info panel prints them.
double fourDecimals(float percent) {
    // Dividing a whole number by 10000 in double gives the same double as the matching four-digit
    // literal, so the tests can compare with EXPECT_EQ.
    return std::round(static_cast<double>(percent) * 10000.0) / 10000.0;
}

// Both ends are included, and from greater than to gives an empty list. Fields other than the id
// keep their defaults.
std::vector<OwnedFighter> numbered(const std::string& prefix, int from, int to) {
    std::vector<OwnedFighter> out;
    for (int n = from; n <= to; ++n) out.push_back({prefix + "_" + std::to_string(n)});
    return out;
}

TEST(DropChances, FreshProfileWeightsAndPercentages) {
    GameFixture game(testing::namedPlayer);
    game.frames(20);
    const ShansVapodaniy& chances = game.controller<ShansVapodaniy>();
    EXPECT_EQ(chances.PowerPoints, 87450.0f);
    EXPECT_EQ(chances.RareGrumbProz1, 2320.0f);
    EXPECT_EQ(chances.SuperGrumbProz1, 1250.0f);
    EXPECT_EQ(chances.EpicGrumbProz1, 840.0f);
    EXPECT_EQ(chances.MythicGrumbProz1, 490.0f);
    EXPECT_EQ(chances.LegendaryGrumbProz1, 125.0f);
    EXPECT_EQ(chances.ChroomGrumbProz1, 250.0f);
    EXPECT_EQ(chances.StarGrumbProz1, 0.0f);

    // Each percentage is a weight's share of the sum of all eight. Here the sum is 92725, so power
    // points get 87450 / 92725 = 94.3111 % and rare gets 2320 / 92725 = 2.5020 %.
    EXPECT_EQ(fourDecimals(chances.PowerPointsProz), 94.3111);
    EXPECT_EQ(fourDecimals(chances.RareGrumbProz), 2.5020);
    EXPECT_EQ(fourDecimals(chances.SuperGrumbProz), 1.3481);
    EXPECT_EQ(fourDecimals(chances.EpicGrumbProz), 0.9059);
    EXPECT_EQ(fourDecimals(chances.MythicGrumbProz), 0.5284);
    EXPECT_EQ(fourDecimals(chances.LegendaryGrumbProz), 0.1348);
    EXPECT_EQ(fourDecimals(chances.ChroomGrumbProz), 0.2696);
    EXPECT_EQ(chances.StarGrumbProz, 0.0f);
    const DropChances p = chances.chances();
    EXPECT_NEAR(p.powerPoints + p.rare + p.superRare + p.epic + p.mythic + p.legendary + p.chromatic + p.star, 100.0f,
                1e-3f);
}

TEST(DropChances, WeightsFollowTheCollectionAndTheLuck) {
    struct Case {
        const char* what;
        std::vector<OwnedFighter> owned;
        int luck;
        // A pointer to member lets one loop check a different weight in each case.
        float ShansVapodaniy::*weight;
        float expected;
    };
    std::vector<OwnedFighter> pointsReceived = {{"НачалВоин_1", 300}, {"ЭпикВоин_2", 1410}};
    std::vector<OwnedFighter> levelNine = {{"МифичВоин_3", 0, 0, 9}, {"ЛегенВоин_1", 0, 0, 9}};
    // Expected values follow from the fresh weights. Three legendary fighters take 75 off 125;
    // three chromatic ones take 150 off 250 and the fourth takes the remaining 100. Luck and
    // received points come off the power-point weight one for one, so 300 + 1410 received leaves
    // 85740. Each fighter at level 9 adds 100 to the star weight.
    const Case cases[] = {
        {"every rare fighter owned", numbered("РедкийВоин", 1, 4), 0, &ShansVapodaniy::RareGrumbProz1, 0},
        {"three legendary fighters owned", numbered("ЛегенВоин", 1, 3), 0, &ShansVapodaniy::LegendaryGrumbProz1, 50},
        {"chromatic 1..4 owned, season 4", numbered("ХромВоин", 1, 4), 0, &ShansVapodaniy::ChroomGrumbProz1, 0},
        {"chromatic 1..3 owned, season 4", numbered("ХромВоин", 1, 3), 0, &ShansVapodaniy::ChroomGrumbProz1, 100},
        {"a hundred openings of luck", {}, 200, &ShansVapodaniy::PowerPoints, 87250},
        {"received points are no longer missing", pointsReceived, 0, &ShansVapodaniy::PowerPoints, 87450 - 1710},
        {"two fighters at level 9", levelNine, 0, &ShansVapodaniy::StarGrumbProz1, 200},
    };
    for (const Case& c : cases) {
        // A fixture per case keeps one case's collection and luck out of the next.
        GameFixture game(playerOwning(c.owned, c.luck));
        game.frames(20);
        EXPECT_EQ(game.controller<ShansVapodaniy>().*c.weight, c.expected) << c.what;
    }
}

TEST(DropChances, WeightsFollowAKeyChangedWhileTheGameRunsInOneFrame) {
    struct Case {
        const char* what;
        std::function<void(ProfileStore&)> change;
        float ShansVapodaniy::*weight;
        float expected;
    };
    const Case cases[] = {
        {"luck", [](ProfileStore& s) { s.setInt("GloobLoocShans", 200); }, &ShansVapodaniy::PowerPoints, 87250},
        {"points received", [](ProfileStore& s) { s.setFloat("ЭпикВоин_2MAXopet", 1410); },
         &ShansVapodaniy::PowerPoints, 87450 - 1410},
    };
    for (const Case& c : cases) {
        GameFixture game(playerOwning({}, 0));
        game.frames(20);
        c.change(game.store());
        // One frame has to be enough: luck and received points act on the weight straight from the
        // stored keys, without a recount being asked for.
        game.frames(1);
        EXPECT_EQ(game.controller<ShansVapodaniy>().*c.weight, c.expected) << c.what;
    }
}

TEST(DropChances, CounterPublishesEachTierOnceItsCountIsDone) {
    std::vector<OwnedFighter> owned = numbered("ЭпикВоин", 1, 3);
    // 1410 received points make this fighter fully levelled: it counts as owned and is then
    // subtracted from the published number.
    owned.push_back({"ЭпикВоин_4", 1410});
    owned.push_back({"НачалВоин_7", 0, 0, 9});
    GameFixture game(playerOwning(owned));
    // 42 is a marker no count here could produce, so the frame in which the tier is published can
    // be told from the stored value.
    game.store().setFloat("Rare4", 42.0f);
    const GrumbPointBox& counter = game.controller<GrumbPointBox>();

    // The epic list has seven fighters: examined on frames 1..7, published on frame 8.
    game.frames(7);
    EXPECT_EQ(game.store().getFloat("Rare4"), 42.0f) << "the stored value stands until the tier is counted";
    game.frames(1);
    EXPECT_EQ(game.store().getFloat("Rare4"), 3.0f) << "four owned, one of them fully levelled";
    EXPECT_FALSE(game.controller<PointGrumb>().loor);
    // These five frames bring the total to 13: twelve starting fighters examined one per frame,
    // then one frame to publish. The flag loor waits for this longest list.
    game.frames(5);
    EXPECT_TRUE(game.controller<PointGrumb>().loor) << "the starting list of twelve is done on frame 13";
    // This is one more than the single starting fighter the test adds to the profile.
    EXPECT_EQ(game.store().getFloat("Rare1"), 2.0f);
    EXPECT_EQ(game.store().getFloat("StarRars1"), 1.0f);
    // The arrays are indexed by tier minus one, so entry 3 belongs to tier 4. The published value
    // is the difference, 4 - 1 = 3.
    EXPECT_EQ(counter.Rares[3], 4);
    EXPECT_EQ(counter.Rares_Minus[3], 1);
}

TEST(DropChances, AnOddOwnershipValueHoldsUpItsTier) {
    GameFixture game(playerOwning({}));
    // Neither 0 nor 1, so the count of this tier stops at its second fighter: the tier is not
    // published and loor stays false, however many frames pass.
    game.store().setInt("РедкийВоин_2Activate", 2);
    game.frames(30);
    EXPECT_FALSE(game.store().has("Rare2"));
    EXPECT_FALSE(game.controller<PointGrumb>().loor);
    game.store().setInt("РедкийВоин_2Activate", 0);
    // The count resumes where it stood. Fighters 2, 3 and 4 and the publishing step fit into five
    // frames.
    game.frames(5);
    EXPECT_EQ(game.store().getFloat("Rare2"), 0.0f);
    EXPECT_TRUE(game.controller<PointGrumb>().loor);
}

TEST(DropChances, ANegativePowerPointWeightIsKept) {
    GameFixture game(playerOwning({}, 90000));
    game.frames(2);
    ShansVapodaniy& chances = game.controller<ShansVapodaniy>();
    EXPECT_EQ(chances.PowerPoints, 87450.0f - 90000.0f);
    EXPECT_LT(chances.PowerPointsProz, 0.0f);
    // With luck at 0 a fresh calculation would give 87450 again, so an unchanged -2550 shows that
    // the negative weight was left as it was.
    game.store().setInt("GloobLoocShans", 0);
    game.frames(2);
    EXPECT_EQ(chances.PowerPoints, -2550.0f) << "once negative it is never recomputed";
}

TEST(DropChances, RecountAfterAStarRewardDropsTheFighterFromTheStarCount) {
    GameFixture game(playerOwning({{"ЛегенВоин_2", 0, 0, 9}}));
    game.pastLoading();
    EXPECT_EQ(game.controller<ShansVapodaniy>().StarGrumbProz1, 100.0f);
    // The star weight rests on the counted number of level-9 fighters, so writing the level to the
    // store changes nothing until reStar starts a new count.
    game.store().setFloat("ЛегенВоин_2Lvl", 10.0f);
    game.frames(10);
    EXPECT_EQ(game.controller<ShansVapodaniy>().StarGrumbProz1, 100.0f) << "no recount asked for yet";
    game.controller<GrumbPointBox>().reStar = true;
    game.frames(10);
    EXPECT_EQ(game.controller<ShansVapodaniy>().StarGrumbProz1, 0.0f);
}

TEST(DropChances, OwnedTiersStayAtNoChanceWhileAnOpeningRecountsTheCollection) {
    // Every rare and super rare fighter is owned, a few points short of the cap: no opening may roll one of
    // them, not even while a fighter filled up by the opening's power points has the collection counted
    // again from zero, frame by frame.
    std::vector<OwnedFighter> owned = numbered("РедкийВоин", 1, 4);
    for (auto& f : numbered("СверхВоин", 1, 5)) owned.push_back(f);
    // Five points short of the 1410 cap, so a small power-point reward is enough to fill a fighter
    // up and set off the recount.
    for (auto& f : owned) f.received = 1405.0f;
    GameFixture game(playerOwning(owned));
    testing::waitForCandidates(game);
    const ShansVapodaniy& chances = game.controller<ShansVapodaniy>();
    ASSERT_EQ(chances.RareGrumbProz, 0.0f);
    testing::startOpening(game, 3, 1.0f);
    bool recounted = false;
    // The frame limit turns an opening that hangs into a failed expectation below instead of an
    // endless loop.
    for (int frame = 0; frame < 3000 && game.controller<OpenBox>().OpBox != 0; ++frame) {
        if (testing::readyForTap(game)) game.tap(testing::kTapArea);
        game.frames(1);
        // Index 1 is the rare tier, with all four owned at the start. A value below 4 means the
        // count has begun again; without that moment the zero checks in this loop would not have
        // covered a recount.
        recounted = recounted || game.controller<GrumbPointBox>().Rares[1] < 4;
        ASSERT_EQ(chances.RareGrumbProz, 0.0f) << "frame " << frame;
        ASSERT_EQ(chances.SuperGrumbProz, 0.0f) << "frame " << frame;
    }
    EXPECT_TRUE(recounted) << "the opening never had the collection counted again";
    EXPECT_EQ(game.controller<OpenBox>().OpBox, 0) << "the opening did not end";
}

} // namespace
} // namespace grumb
