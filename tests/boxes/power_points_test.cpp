// The power-point distributor: its candidate list, the picks of an opening, the count-up and the skip.
#include "box_fixture.h"
#include "boxes/box_kinds.h"
#include "boxes/open_box.h"
#include "boxes/point_grumb.h"
#include "boxes/point_rewrd_float.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace grumb {
namespace {

using testing::GameFixture;
using testing::playerOwning;
using testing::tapWhenReady;

// Steps frames until the opening reaches `taps`.
void waitForStage(GameFixture& game, int taps) {
    for (int i = 0; i < 600 && game.controller<OpenBox>().Taps != taps; ++i) game.frames(1);
    // A fatal assertion in a helper ends only that helper: if the stage is not reached within 600
    // frames, the calling test still runs on.
    ASSERT_EQ(game.controller<OpenBox>().Taps, taps);
}

// Makes the item just revealed worth `points`, before its count-up begins.
void setItemPoints(GameFixture& game, float points) {
    OpenBox& box = game.controller<OpenBox>();
    PointGrumb& distributor = game.controller<PointGrumb>();
    // ScocPoint holds the whole draw and RespecPoint what is still to be counted, so equal values
    // above zero mark the moment before the first step. Both are replaced together to keep total
    // and remainder in agreement.
    ASSERT_GT(box.ScocPoint, 0.0f) << "the item has been drawn";
    ASSERT_EQ(distributor.RespecPoint, box.ScocPoint) << "and its count-up has not begun";
    box.ScocPoint = points;
    distributor.RespecPoint = points;
}

void waitWhileCounting(GameFixture& game) {
    for (int i = 0; i < 600 && game.controller<PointGrumb>().RespecPoint > 0.0f; ++i) game.frames(1);
}

// Opens a box with power points for the fighters of the profile, up to its first item.
void openToFirstItem(GameFixture& game, int kind) {
    // Indexed by box kind, 1 to 3; entry 0 only fills the place. Taps counts down, so the first
    // item has the highest item stage.
    static constexpr int kFirstItem[] = {0, 2, 3, 6};
    testing::startOpening(game, kind, 1);
    for (int i = 0; i < 600 && game.node("Canvas/LoadPanel").active; ++i) game.frames(1);
    game.frames(10);
    tapWhenReady(game);
    waitForStage(game, kFirstItem[kind] + 1);
    tapWhenReady(game);
    ASSERT_EQ(game.controller<OpenBox>().Taps, kFirstItem[kind]);
}

// The points of each power-point item of each box kind, in the order the taps reveal them.
struct KindPoints {
    int kind;
    std::vector<boxes::IntRange> items;
};
// Written out here rather than read from the box kinds, so a change to the game's ranges has to be
// repeated on purpose. Both ends belong to a range.
const KindPoints kPointTable[] = {
    {boxes::kBox, {{3, 15}, {3, 15}}},
    {boxes::kBigBox, {{5, 20}, {5, 20}, {5, 45}}},
    {boxes::kMegaBox, {{10, 29}, {10, 29}, {10, 44}, {10, 44}, {10, 78}}},
};

TEST(PowerPoints, EveryItemOfEveryBoxKindDrawsFromItsOwnRange) {
    for (const KindPoints& expected : kPointTable) {
        SCOPED_TRACE(expected.kind);
        const boxes::BoxKind& kind = *boxes::boxKind(expected.kind);
        ASSERT_EQ(kind.pointItems.size(), expected.items.size());
        for (size_t slot = 0; slot < expected.items.size(); ++slot) {
            EXPECT_EQ(kind.pointItems[slot].lo, expected.items[slot].lo) << "item " << slot;
            EXPECT_EQ(kind.pointItems[slot].hi, expected.items[slot].hi) << "item " << slot;
        }
        // An opening with power points reveals the items at their stages, each drawn from its range.
        for (uint64_t seed : {1u, 2u, 3u}) {
            // With three candidates a mega box hands out only three items, so five fighters are
            // listed here to fill its five.
            GameFixture game(
                playerOwning({{"НачалВоин_2"}, {"НачалВоин_3"}, {"РедкийВоин_1"}, {"РедкийВоин_2"}, {"СверхВоин_1"}}),
                seed);
            testing::waitForCandidates(game);
            testing::startOpening(game, expected.kind, 1);
            const OpenBox& box = game.controller<OpenBox>();
            std::map<int, float> drawn; // stage → points
            // Taps of 0 means the end only while a box is set in OpBox. The 6000 rounds bound an
            // opening that hangs.
            for (int i = 0; i < 6000 && !(box.OpBox != 0 && box.Taps == 0); ++i) {
                // Polled each round; emplace keeps the first value seen at a stage, so later
                // rounds on the same item change nothing.
                if (box.ScocPoint > 0.0f) drawn.emplace(box.Taps, box.ScocPoint);
                if (testing::readyForTap(game))
                    game.tap(testing::kTapArea);
                else
                    game.frames(1);
            }
            ASSERT_EQ(drawn.size(), expected.items.size()) << "seed " << seed;
            for (size_t slot = 0; slot < expected.items.size(); ++slot) {
                const auto it = drawn.find(boxes::pointItemStage(kind, slot));
                ASSERT_NE(it, drawn.end()) << "item " << slot << " seed " << seed;
                EXPECT_GE(it->second, static_cast<float>(expected.items[slot].lo)) << "item " << slot;
                EXPECT_LE(it->second, static_cast<float>(expected.items[slot].hi)) << "item " << slot;
            }
        }
    }
}

TEST(PowerPoints, AnItemStopsAtTheFullyLevelledTotal) {
    GameFixture game(playerOwning({{"НачалВоин_1", 1400, 100}}));
    testing::waitForCandidates(game);
    openToFirstItem(game, 1);
    setItemPoints(game, 15);
    waitWhileCounting(game);
    // The total starts at 1400 and stops at 1410. Ten of the 15 points are counted, taking the
    // second figure from 100 to 110, and the last five vanish instead of keeping the count-up
    // running.
    EXPECT_EQ(game.store().getFloat("НачалВоин_1MAXopet"), 1410.0f);
    EXPECT_EQ(game.store().getFloat("НачалВоин_1RealOpet"), 110.0f) << "ten of the fifteen points were counted";
    EXPECT_EQ(game.controller<PointGrumb>().RespecPoint, 0.0f) << "the rest of the item is dropped";
    tapWhenReady(game);
    // A kind 1 box has two items, but the profile has a single fighter to take points, so this one
    // tap goes from stage 2 straight to 0.
    EXPECT_EQ(game.controller<OpenBox>().Taps, 0) << "the next tap is taken";
}

TEST(PowerPoints, SkippingAddsTheRestAtOnce) {
    GameFixture game(playerOwning({{"НачалВоин_1", 30, 4}}));
    testing::waitForCandidates(game);
    openToFirstItem(game, 2);
    setItemPoints(game, 20);
    PointGrumb& distributor = game.controller<PointGrumb>();
    // The wait stops at 15 or less, and the assertion below demands 15 exactly: five of the 20
    // points are in, so 4 has become 9. The skip then adds the other 15 at once: 9 + 15 = 24, and
    // the total is 30 + 20 = 50.
    for (int i = 0; i < 300 && distributor.RespecPoint > 15.0f; ++i) game.frames(1);
    ASSERT_EQ(distributor.RespecPoint, 15.0f);
    EXPECT_EQ(game.store().getFloat("НачалВоин_1RealOpet"), 9.0f);
    EXPECT_FALSE(game.node(testing::kTapArea).active) << "no tap on the box while points count up";
    game.tap(testing::kSkipButton);
    EXPECT_EQ(game.store().getFloat("НачалВоин_1RealOpet"), 24.0f);
    EXPECT_EQ(game.store().getFloat("НачалВоин_1MAXopet"), 50.0f);
    EXPECT_EQ(distributor.RespecPoint, 0.0f);
    EXPECT_FALSE(game.node(testing::kSkipButton).active);
    game.frames(30);
    EXPECT_EQ(game.store().getFloat("НачалВоин_1MAXopet"), 50.0f) << "nothing is counted twice";
}

TEST(PowerPoints, TheSkipButtonLeavesWhenTheCountUpEnds) {
    GameFixture game(playerOwning({{"НачалВоин_1", 30, 4}}));
    testing::waitForCandidates(game);
    openToFirstItem(game, 2);
    setItemPoints(game, 6);
    bool shownWhileCounting = false;
    for (int i = 0; i < 300 && game.controller<PointGrumb>().RespecPoint > 0.0f; ++i) {
        game.frames(1);
        shownWhileCounting = shownWhileCounting || game.node(testing::kSkipButton).active;
    }
    EXPECT_TRUE(shownWhileCounting) << "the skip button shows while points count up";
    game.frames(30);
    EXPECT_FALSE(game.node(testing::kSkipButton).active) << "nothing is left to skip";
    EXPECT_EQ(game.store().getFloat("НачалВоин_1MAXopet"), 36.0f);
    // Taps is compared with its value before the tap, not with a fixed number: it only has to
    // fall, since stages without an item may be passed over.
    const int taps = game.controller<OpenBox>().Taps;
    tapWhenReady(game);
    EXPECT_LT(game.controller<OpenBox>().Taps, taps) << "the opening goes on";
}

TEST(PowerPoints, AMegaBoxPicksEachOfThreeCandidatesOnce) {
    GameFixture game(playerOwning({{"НачалВоин_2"}, {"РедкийВоин_3"}}));
    testing::waitForCandidates(game);
    // Two fighters are listed but three count as candidates: the profile also owns НачалВоин_1.
    EXPECT_EQ(game.controller<PointGrumb>().GrumbId, 3);
    testing::startOpening(game, 3, 1);
    game.frames(60);
    EXPECT_EQ(game.controller<OpenBox>().SkokGrumbVpal, 3) << "only three fighters can take points";
    testing::openToSummary(game);
    const OpenBox& box = game.controller<OpenBox>();
    std::set<const keys::Fighter*> shown;
    for (size_t i = 0; i < 3; ++i) {
        shown.insert(box.Spritec[i]);
        EXPECT_TRUE(game.node("Canvas/BoxOpening/Final/Cards/Point" + std::to_string(i + 1)).active) << i;
    }
    // Three different entries prove that no fighter was picked twice. A null pointer would count
    // as an entry too, hence the separate check after it.
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.count(nullptr), 0u);
    for (int i = 4; i <= 7; ++i)
        EXPECT_FALSE(game.node("Canvas/BoxOpening/Final/Cards/Point" + std::to_string(i)).active);
    EXPECT_GE(box.Pointos[0], 10.0f);
    EXPECT_LE(box.Pointos[0], 29.0f);
    EXPECT_GE(box.Pointos[2], 10.0f);
    EXPECT_LE(box.Pointos[2], 44.0f);
}

TEST(PowerPoints, AFullyLevelledFighterLeavesTheCandidates) {
    // 1407 is three short of 1410, and an item of a kind 1 box gives at least 3, so any draw
    // reaches the top. With two candidates for two items, НачалВоин_1 is sure to get one.
    GameFixture game(playerOwning({{"НачалВоин_1", 1407, 100}, {"НачалВоин_2"}}));
    testing::waitForCandidates(game);
    testing::startOpening(game, 1, 1);
    game.frames(30);
    ASSERT_EQ(game.controller<OpenBox>().SkokGrumbVpal, 2);
    testing::openToTheEnd(game);
    ASSERT_EQ(game.store().getFloat("НачалВоин_1MAXopet"), 1410.0f) << "one item takes it to the top";

    testing::waitForCandidates(game);
    EXPECT_EQ(game.store().getFloat("Rare1"), 1.0f);
    EXPECT_EQ(game.controller<PointGrumb>().GrumbId, 1);
    testing::startOpening(game, 1, 1);
    game.frames(30);
    EXPECT_EQ(game.controller<OpenBox>().SkokGrumbVpal, 1);
    testing::openToSummary(game);
    EXPECT_EQ(game.controller<OpenBox>().Spritec[0], keys::fighter(1, 2));
    // The first opening filled both slots, so a null here also shows that old picks do not linger.
    EXPECT_EQ(game.controller<OpenBox>().Spritec[1], nullptr);
}

TEST(PowerPoints, StaleStoredCountsAreCountedAgainBeforeTheListIsBuilt) {
    GameFixture game(playerOwning({{"НачалВоин_2"}}));
    // Both counts are wrong on purpose: two tier 1 fighters and no tier 4 fighter are owned. A
    // list built from the stored figures would not come out at two.
    game.store().setFloat("Rare1", 7.0f);
    game.store().setFloat("Rare4", 3.0f);
    testing::waitForCandidates(game);
    EXPECT_EQ(game.store().getFloat("Rare1"), 2.0f);
    EXPECT_EQ(game.store().getFloat("Rare4"), 0.0f);
    EXPECT_EQ(game.controller<PointGrumb>().GrumbId, 2);
}

TEST(PowerPoints, PickerListHeights) {
    // Pairs of fighter count and expected height. Three fighters lie one step of 262.35 above two,
    // and 37 lie 18 steps above: 270 + 18 × 262.35 = 4992.3.
    const std::pair<float, float> cases[] = {{2, 270},       {3, 532.35f}, {37, 4992.3f},
                                             {39, 5244.65f}, {41, 5507},   {45, 5769.35f}};
    for (const auto& [fighters, height] : cases)
        EXPECT_NEAR(PointRewrdFloat::listHeight(fighters), height, 0.01f) << fighters;
}

} // namespace
} // namespace grumb
