// The trophy road and the reward hub, played through the real scene: the widget's claim button, the
// panels' buttons and the picker's entries.
#include "../boxes/box_fixture.h"
#include "boxes/nev_grumb.h"
#include "boxes/open_box.h"
#include "boxes/point_grumb.h"
#include "boxes/point_rewrd_float.h"
#include "core/game.h"
#include "core/number_text.h"
#include "fighters/profil_station.h"
#include "progression/bonus_reward.h"
#include "progression/reward_trofei.h"
#include "road_paths.h"
#include "ui/node.h"

#include <gtest/gtest.h>

#include <string>

namespace grumb {
namespace {

using testing::GameFixture;

// Each test seeds a profile through a preparation function, builds a GameFixture on it and gets
// past loading, then alternates taps with stepped frames. Checks look at two places: the live
// RewardTrofei controller, whose LvlReawerd is the 1-based milestone, and the stored keys, so a
// reward that reaches one but not the other is caught. Rewards start in two ways, by tapping the
// road's claim button or by writing the hub's event fields directly as another source would, and
// much of the file checks that the second way leaves the road where it is. Waits are bounded by
// this cap of 1200 frames.
constexpr int kPatienceFrames = 60 * 20;

// A named English player at a milestone whose first fighter holds `trophies` (the road's total).
GameFixture::Prepare atMilestone(float milestone, float trophies) {
    // Captures by value, because the returned function runs after this call's parameters are gone.
    return [=](OfflineServices& s) {
        // Runs first so that the two seeds below win over anything it stores under the same keys.
        testing::playerOwning({})(s);
        // Passing 0 writes no key at all, which is how a test gets a profile without a stored
        // milestone.
        if (milestone > 0.0f) s.store.setFloat("LvlReawerd", milestone);
        s.store.setFloat("НачалВоин_1Trofei", trophies);
    };
}

// Asks for visibility through the parents too: a node whose own flag is on still counts as hidden
// under a hidden panel.
bool shown(GameFixture& game, const std::string& path) {
    return game.node(path).activeInHierarchy();
}

// Steps frames until the node at `path` is shown.
void waitFor(GameFixture& game, const std::string& path) {
    // A fatal assertion leaves this helper but not the test that called it, so after a timeout the
    // caller carries on with the node still hidden.
    ASSERT_TRUE(game.framesUntil([&] { return shown(game, path); }, path, kPatienceFrames));
}

// Taps the claim button, then the panel's button on every frame until the panel has gone, as an
// impatient player would (the new fighter's button does nothing before its reveal has finished).
void claimAndClose(GameFixture& game, const std::string& button) {
    game.tap(testing::kRoadClaim);
    waitFor(game, button);
    // The command's result is dropped because a tap may legitimately do nothing yet. Running out
    // of tries is not reported here either, so callers check the milestone afterwards.
    for (int i = 0; i < kPatienceFrames && shown(game, button); ++i) game.run("try tap " + button);
    game.frames(2);
}

// Samples the road table at places where its rewards or trophy steps change, then checks the order
// of the whole table.
TEST(TrophyRoad, MilestonesFollowTheirBlocks) {
    GameFixture game(atMilestone(0, 0));
    const auto& road = game.controller<RewardTrofei>().milestones();
    // Fatal, since the indexing below would run off a shorter table.
    ASSERT_EQ(road.size(), 165u);
    struct Case {
        int milestone;
        float trophies;
        RoadReward reward;
        float amount;
    };
    // Box and fighter rows expect an amount of 0. The late rows fit a step of 500 trophies: from
    // milestone 85 at 10000, 80 steps give 10000 + 80 * 500 = 50000 at milestone 165.
    const Case cases[] = {
        {1, 5, RoadReward::Box, 0},
        {2, 10, RoadReward::Fighter, 0},
        {4, 30, RoadReward::Coins, 30},
        {7, 100, RoadReward::TokenDoublers, 200},
        {8, 150, RoadReward::Box, 0},
        {9, 200, RoadReward::PowerPoints, 25},
        {25, 1000, RoadReward::Fighter, 0},
        {26, 1100, RoadReward::Coins, 50},
        {51, 3600, RoadReward::TokenDoublers, 600},
        {55, 4000, RoadReward::Fighter, 0},
        {56, 4150, RoadReward::PowerPoints, 150},
        {60, 5000, RoadReward::MegaBox, 0},
        {61, 5150, RoadReward::PowerPoints, 25},
        {85, 10000, RoadReward::Fighter, 0},
        {86, 10500, RoadReward::Coins, 500},
        {94, 14500, RoadReward::Coins, 1000},
        {95, 15000, RoadReward::MegaBox, 0},
        {96, 15500, RoadReward::BigBox, 0},
        {165, 50000, RoadReward::MegaBox, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milestone);
        // Milestones count from 1 and the table from 0, so milestone 165 is element 164.
        const RoadMilestone& m = road[static_cast<size_t>(c.milestone - 1)];
        EXPECT_EQ(m.trophies, c.trophies);
        EXPECT_EQ(m.reward, c.reward);
        EXPECT_EQ(m.amount, c.amount);
    }
    // Element 64 is milestone 65.
    EXPECT_EQ(road[64].fighter, 10);
    EXPECT_EQ(road[64].picture, "Вознагрождение_16");
    // Strictly greater, so a repeated threshold fails as well as a falling one. The printed i + 1
    // is the number of the later milestone of the pair.
    for (size_t i = 1; i < road.size(); ++i) EXPECT_GT(road[i].trophies, road[i - 1].trophies) << i + 1;
}

TEST(TrophyRoad, AFreshProfileStartsAtTheFirstBoxAndTheBarSpansTheMilestone) {
    GameFixture game(atMilestone(0, 3));
    game.pastLoading();
    RewardTrofei& hub = game.controller<RewardTrofei>();
    EXPECT_EQ(hub.LvlReawerd, 1.0f);
    // The starting milestone is also written back to the store, not just held in the controller.
    EXPECT_EQ(game.store().getFloat("LvlReawerd"), 1.0f);
    EXPECT_EQ(hub.MaxTrofeiReaward, 5.0f);
    EXPECT_EQ(game.node(testing::kRoadWidget + "/Icon").image->picture, "Вознагрождение_2");
    EXPECT_FALSE(shown(game, testing::kRoadClaim));
    EXPECT_EQ(game.node(testing::kRoadWidget + "/Bar/Progress").text->markup, "3/5");

    // Exactly the threshold is enough.
    game.store().setFloat("НачалВоин_1Trofei", 5.0f);
    // Changes the total behind a running game; the hub has to notice it within two frames, without
    // a reload.
    game.frames(2);
    EXPECT_TRUE(shown(game, testing::kRoadClaim));
}

// Follows one box from claim to close and checks that the milestone moves at the very last step,
// so the road still points at the box while it is being opened.
TEST(TrophyRoad, ABoxMilestoneAdvancesOnlyWhenItsOpeningEnds) {
    // 100 trophies also reach later milestones, so an advance by more than one would show up.
    GameFixture game(atMilestone(0, 100));
    testing::waitForCandidates(game);
    game.tap(testing::kRoadClaim);
    game.frames(2);
    const OpenBox& box = game.controller<OpenBox>();
    RewardTrofei& hub = game.controller<RewardTrofei>();
    EXPECT_EQ(box.OpBox, 1);
    // Activ stays at 2 while the claimed reward is running and is back at 0 once it has closed.
    EXPECT_EQ(hub.Activ, 2.0f);
    EXPECT_EQ(game.controller<ProfilStation>().StatiProgres[keys::kBoxesStat], 1.0f)
        << "the road's box is counted at the claim";
    // Claims during the opening are ignored and start nothing more.
    game.controller<RewardTrofei>().ActivReward();
    testing::openToSummary(game);
    // Reaching the summary is not enough; the tap that dismisses it completes the milestone.
    EXPECT_EQ(hub.LvlReawerd, 1.0f);
    testing::tapWhenReady(game);
    game.frames(2);
    EXPECT_EQ(hub.LvlReawerd, 2.0f);
    EXPECT_EQ(hub.Activ, 0.0f);
    EXPECT_EQ(hub.SobytieCase, 0.0f);
    // Still 1: neither the ignored second claim nor the closing of the box counts it again.
    EXPECT_EQ(game.controller<ProfilStation>().StatiProgres[keys::kBoxesStat], 1.0f);
    EXPECT_EQ(game.store().getFloat("LvlReawerd"), 2.0f);
}

TEST(TrophyRoad, MilestoneSevenShowsTheDoublersAndCreditsThemOnClose) {
    GameFixture game(atMilestone(7, 100));
    game.pastLoading();
    game.tap(testing::kRoadClaim);
    waitFor(game, testing::kBonusPanel);
    EXPECT_EQ(game.node(testing::kBonusPanel + "/Panel/Icon").image->picture, "all_38");
    EXPECT_EQ(game.node(testing::kBonusPanel + "/Panel/Amount").text->markup, "+ 200");
    // Nothing is credited while the panel is up, however long it stays.
    game.wait(2.0f);
    EXPECT_EQ(game.store().getFloat("2xJeton"), 0.0f);
    EXPECT_FALSE(shown(game, "Canvas/Screens/НачальноеМеню")) << "the menus hide while a reward is on screen";
    game.tap(testing::kBonusPanelClaim);
    game.frames(2);
    EXPECT_EQ(game.store().getFloat("2xJeton"), 200.0f);
    RewardTrofei& hub = game.controller<RewardTrofei>();
    EXPECT_EQ(hub.LvlReawerd, 8.0f);
    // The bar now runs from the threshold just passed, 100, to milestone 8's 150. The total is
    // still 100, so the claim button must be gone.
    EXPECT_EQ(hub.MaxTrofeiReaward, 150.0f);
    EXPECT_EQ(hub.GrozTrofeiReaward, 100.0f);
    EXPECT_FALSE(shown(game, testing::kBonusPanel));
    EXPECT_FALSE(shown(game, testing::kRoadClaim));
}

// Claims three rewards of different kinds in a row, checking after each that the road moved by
// exactly one and that the next claim is offered.
TEST(TrophyRoad, ATotalBeyondSeveralMilestonesIsClaimedOneAtATime) {
    // Milestones 2 (fighter), 3 (box), 4 (30 coins) and 5 (box) are all reached with 40 trophies.
    GameFixture game(atMilestone(2, 40));
    testing::waitForCandidates(game);
    RewardTrofei& hub = game.controller<RewardTrofei>();

    claimAndClose(game, testing::kFighterPanelClose);
    EXPECT_EQ(hub.LvlReawerd, 3.0f);
    EXPECT_EQ(game.store().getInt("НачалВоин_2Activate"), 1);
    // The new fighter joins the power-point candidates behind the load panel first.
    testing::waitForCandidates(game);
    EXPECT_TRUE(shown(game, testing::kRoadClaim));

    game.tap(testing::kRoadClaim);
    testing::openToTheEnd(game);
    game.frames(2);
    EXPECT_EQ(hub.LvlReawerd, 4.0f);

    // Read after the box has closed, because a box can pay coins of its own and only milestone 4's
    // 30 should show in the difference.
    const float coins = game.store().getFloat("RealMani");
    const float earned = game.controller<ProfilStation>().StatiProgres[keys::kCoinsStat];
    claimAndClose(game, testing::kCoinPanelClaim);
    EXPECT_EQ(hub.LvlReawerd, 5.0f);
    EXPECT_EQ(game.store().getFloat("RealMani"), coins + 30.0f);
    EXPECT_EQ(game.controller<ProfilStation>().StatiProgres[keys::kCoinsStat], earned + 30.0f)
        << "counted once, when credited";
    EXPECT_TRUE(shown(game, testing::kRoadClaim));
    // The next threshold equals the total of 40 exactly, which is why the claim button is still
    // shown.
    EXPECT_EQ(hub.MaxTrofeiReaward, 40.0f);
}

TEST(TrophyRoad, AMilestoneFighterAlreadyOwnedStillAdvancesTheRoad) {
    GameFixture game([](OfflineServices& s) {
        atMilestone(2, 10)(s);
        // Written after atMilestone so that its own seeding cannot undo the ownership.
        s.store.setInt("НачалВоин_2Activate", 1);
    });
    testing::waitForCandidates(game);
    claimAndClose(game, testing::kFighterPanelClose);
    EXPECT_EQ(game.controller<RewardTrofei>().LvlReawerd, 3.0f);
    EXPECT_FALSE(shown(game, testing::kFighterPanel));
}

// Claims milestone 165 and then checks that the hub stays idle at 166, one past the end of the
// table, even when asked for a reward directly.
TEST(TrophyRoad, AfterTheLastMilestoneNothingIsLookedUp) {
    GameFixture game(atMilestone(165, 1250));
    game.pastLoading();
    for (int fighter = 2; fighter <= 12; ++fighter)
        game.store().setFloat("НачалВоин_" + std::to_string(fighter) + "Trofei", 1250.0f);
    game.store().setInt("ЛегенВоин_1Activate", 0);
    // The last threshold is 50000, which at 1250 trophies each takes 40 fighters, so the total is
    // spread over the roster. The fatal check below confirms that it was reached.
    for (const auto& f : keys::fighters()) game.store().setFloat(f.key(keys::FighterKey::Trofei), 1250.0f);
    game.frames(2);
    ASSERT_TRUE(shown(game, testing::kRoadClaim));
    game.tap(testing::kRoadClaim);
    testing::openToTheEnd(game);
    game.frames(2);
    RewardTrofei& hub = game.controller<RewardTrofei>();
    EXPECT_EQ(hub.LvlReawerd, 166.0f);
    EXPECT_FALSE(shown(game, testing::kRoadWidget));
    // Looks at the button's own flag: with the widget hidden, the hierarchy check would pass even
    // if the button had been left on.
    EXPECT_FALSE(game.node(testing::kRoadClaim).active);
    // Called directly, as there is no visible button left to tap.
    hub.ActivReward();
    game.frames(3);
    EXPECT_EQ(game.controller<OpenBox>().OpBox, 0) << "no milestone is set up beyond the last";
    EXPECT_EQ(game.store().getFloat("LvlReawerd"), 166.0f);
}

TEST(TrophyRoad, ADamagedStoredMilestoneStartsTheRoadOver) {
    GameFixture game(atMilestone(-3, 0));
    game.pastLoading();
    EXPECT_EQ(game.controller<RewardTrofei>().LvlReawerd, 1.0f);
    EXPECT_EQ(game.store().getFloat("LvlReawerd"), 1.0f);
}

// Follows milestone 9's 25 points from the claim through the picker to the grant screen. The road
// advances when the fighter is chosen, before the grant has been dismissed.
TEST(PowerPointPicker, TheChosenFighterGetsThePointsAndTheRoadAdvances) {
    GameFixture game([](OfflineServices& s) {
        atMilestone(9, 200)(s);
        s.store.setInt("РедкийВоин_1Activate", 1);
        // Puts an owned fighter at the 1410 limit, so that its absence from the picker is due to
        // its points and not to ownership.
        s.store.setFloat("РедкийВоин_1MAXopet", 1410.0f);
    });
    testing::waitForCandidates(game);
    game.tap(testing::kRoadClaim);
    waitFor(game, testing::kPicker);
    RewardTrofei& hub = game.controller<RewardTrofei>();
    EXPECT_EQ(hub.Activ, 0.0f) << "the picker, not the lock, holds the reward";
    EXPECT_EQ(game.node(testing::kPicker + "/Amount/Text").text->markup, "25");
    // Owned and below 1410: eligible; fully levelled or not owned: not.
    EXPECT_TRUE(shown(game, testing::pickerEntry("НачалВоин_1")));
    EXPECT_FALSE(shown(game, testing::pickerEntry("РедкийВоин_1")));
    EXPECT_FALSE(shown(game, testing::pickerEntry("ХромВоин_5")));
    EXPECT_EQ(game.node(testing::kPicker + "/List/Entry_НачалВоин_1/Bar/Progress").text->markup, "0/20");

    game.tap(testing::pickerEntry("НачалВоин_1"));
    game.frames(2);
    EXPECT_FALSE(shown(game, testing::kPicker));
    EXPECT_EQ(hub.LvlReawerd, 10.0f);
    EXPECT_EQ(hub.SobytiePoit, 0.0f);
    // The first press on the skip button finishes the count-up, the next one closes the grant.
    waitFor(game, testing::kGrantSkip);
    game.tap(testing::kGrantSkip);
    // The first press brings the remaining count to 0 but leaves the screen up, so a second press
    // is needed.
    EXPECT_EQ(game.controller<PointGrumb>().RespecPoint, 0.0f);
    EXPECT_TRUE(shown(game, "Canvas/BoxOpening/Lpoint"));
    game.tap(testing::kGrantSkip);
    game.frames(2);
    // The same 25 points are added under both experience keys.
    EXPECT_EQ(game.store().getFloat("НачалВоин_1MAXopet"), 25.0f);
    EXPECT_EQ(game.store().getFloat("НачалВоин_1RealOpet"), 25.0f);
    EXPECT_FALSE(shown(game, "Canvas/BoxOpening/Lpoint"));
    EXPECT_TRUE(shown(game, "Canvas/Screens/НачальноеМеню"));
}

// Runs the coin conversion once from the road and once from another source. The payout rule is the
// same, 25 points giving 50 coins and 100 giving 200, but the road moves in the first case only.
TEST(PowerPointPicker, WithNoEligibleFighterThePointsBecomeCoinsAndOnlyTheRoadsCompleteAMilestone) {
    struct Case {
        const char* source;
        float capsul;    // 0: the road's milestone 9 (25 points); 1: a paid pass level (100 points)
        float coins;     // 2 coins a point
        float milestone; // where the road is once the coin panel has closed
    };
    const Case cases[] = {{"the road", 0, 50, 10}, {"a paid pass level", 1, 200, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Built anew for each case, so coins and milestone from the first cannot leak into the
        // second.
        GameFixture game([](OfflineServices& s) {
            atMilestone(9, 200)(s);
            // The one fighter this player is expected to have available is at the limit, which
            // leaves the picker with nobody to offer.
            s.store.setFloat("НачалВоин_1MAXopet", 1410.0f);
        });
        testing::waitForCandidates(game);
        RewardTrofei& hub = game.controller<RewardTrofei>();
        const float coins = game.store().getFloat("RealMani");
        if (c.capsul == 0) {
            game.tap(testing::kRoadClaim);
        } else {
            // The amount, the event and the source are all written before the next frame is
            // stepped, so the hub sees them together.
            game.controller<PointRewrdFloat>().Point = 100.0f;
            hub.SobytiePoit = 1.0f;
            hub.Capsul = c.capsul;
        }
        waitFor(game, testing::kCoinPanel);
        EXPECT_EQ(game.node(testing::kCoinPanel + "/Panel/Amount").text->markup, NumberText(c.coins).view());
        EXPECT_FALSE(shown(game, testing::kPicker));
        game.tap(testing::kCoinPanelClaim);
        game.frames(2);
        EXPECT_EQ(game.store().getFloat("RealMani"), coins + c.coins);
        EXPECT_EQ(hub.LvlReawerd, c.milestone);
        // An impatient thumb on the road's claim and the coin panel: after the road's own conversion
        // milestone 10 (250 trophies) is out of reach; after the pass's, milestone 9 pays once.
        for (int i = 0; i < 60; ++i) {
            // Results are ignored, as either button may be hidden at any given try.
            game.run("try tap " + testing::kRoadClaim);
            game.run("try tap " + testing::kCoinPanelClaim);
            game.frames(1);
        }
        // Takes off the first payout, leaving what the repeated taps earned. In the pass case that
        // is milestone 9 itself, 25 points turned into 50 coins, which also brings the road to 10
        // in both cases.
        const float paid = game.store().getFloat("RealMani") - coins - c.coins;
        EXPECT_EQ(paid, c.capsul == 0 ? 0.0f : 50.0f) << "each milestone pays once";
        EXPECT_EQ(hub.LvlReawerd, 10.0f);
    }
}

// The picker is used here with a source other than the road, so the milestone must hold both when
// the fighter is chosen and after the grant has closed.
TEST(PowerPointPicker, PointsFromAnotherSourceLeaveTheRoadWhereItIs) {
    GameFixture game(atMilestone(9, 200));
    testing::waitForCandidates(game);
    RewardTrofei& hub = game.controller<RewardTrofei>();
    // A paid pass level hands out 100 points.
    game.controller<PointRewrdFloat>().Point = 100.0f;
    hub.SobytiePoit = 1.0f;
    // A nonzero value marks the points as not coming from the road.
    hub.Capsul = 1.0f;
    waitFor(game, testing::kPicker);
    EXPECT_EQ(game.node(testing::kPicker + "/Amount/Text").text->markup, "100");
    game.tap(testing::pickerEntry("НачалВоин_1"));
    game.frames(2);
    EXPECT_EQ(hub.LvlReawerd, 9.0f);
    EXPECT_EQ(hub.Capsul, 0.0f) << "the source is forgotten once the picker has closed";
    waitFor(game, testing::kGrantSkip);
    game.tap(testing::kGrantSkip);
    game.tap(testing::kGrantSkip);
    game.frames(2);
    EXPECT_EQ(game.store().getFloat("НачалВоин_1MAXopet"), 100.0f);
    EXPECT_EQ(hub.LvlReawerd, 9.0f);
}

// Presents a fighter by filling in the hub's fields by hand and checks that closing the panel
// unlocks it and resets the hub.
TEST(RewardHub, AFighterFromAnotherSourceIsUnlockedWithoutMovingTheRoad) {
    // With 0 trophies nothing on the road can be claimed, so any change of milestone would have to
    // come from this fighter.
    GameFixture game(atMilestone(3, 0));
    testing::waitForCandidates(game);
    RewardTrofei& hub = game.controller<RewardTrofei>();
    // The season pass gives its chromatic fighter.
    hub.NewGrumb->Rande = 7.0f;
    hub.NewGrumb->IdGrumb = 5;
    hub.Sobytie = 2.0f;
    // Takes the same lock value that a claim on the road sets.
    hub.Activ = 2.0f;
    waitFor(game, testing::kFighterPanelClose);
    // Slids is true while the fighter is being presented and must be cleared again on close.
    EXPECT_TRUE(hub.Slids);
    for (int i = 0; i < kPatienceFrames && shown(game, testing::kFighterPanelClose); ++i)
        game.run("try tap " + testing::kFighterPanelClose);
    game.frames(2);
    EXPECT_EQ(game.store().getInt("ХромВоин_5Activate"), 1);
    EXPECT_EQ(hub.LvlReawerd, 3.0f);
    EXPECT_EQ(hub.Activ, 0.0f);
    EXPECT_FALSE(hub.Slids);
    EXPECT_FALSE(shown(game, testing::kFighterPanel));
}

// Queues two rewards behind an open box and checks that they stay hidden until it ends, then
// appear together and are credited one by one as each panel is closed.
TEST(RewardHub, RewardsWrittenDuringAnOpeningWaitForItsEnd) {
    GameFixture game(atMilestone(0, 0));
    testing::waitForCandidates(game);
    testing::startOpening(game, 1, 1.0f);
    game.frames(2);
    // Another source presents coins and gems while the box is open.
    RewardTrofei& hub = game.controller<RewardTrofei>();
    BonusReward& bonus = game.controller<BonusReward>();
    hub.Mani = 150.0f;
    hub.SobytieMani = 2.0f;
    hub.Activ = 2.0f;
    bonus.Tips = 2.0f;
    // Added to the pending amount, not assigned, so gems already waiting would be kept.
    bonus.RewarFloaty += 10.0f;
    hub.SobytieBonus = 2.0f;
    // Long enough to show that the panels are really held back and not merely a frame or two late.
    game.frames(30);
    EXPECT_FALSE(shown(game, testing::kCoinPanel));
    EXPECT_FALSE(shown(game, testing::kBonusPanel));
    const float coins = game.store().getFloat("RealMani");
    testing::openToTheEnd(game);
    game.frames(2);
    EXPECT_TRUE(shown(game, testing::kCoinPanel));
    EXPECT_TRUE(shown(game, testing::kBonusPanel));
    // The gem panel is already up, yet the balance is still 0: the credit comes with the tap that
    // closes it.
    EXPECT_EQ(game.store().getFloat("RealGems"), 0.0f);
    // The bonus panel lies over the coin panel; another source's rewards never move the road.
    EXPECT_EQ(game.node(testing::kBonusPanel + "/Panel/Amount").text->markup, "x10");
    game.tap(testing::kBonusPanelClaim);
    game.frames(2);
    EXPECT_EQ(game.store().getFloat("RealGems"), 10.0f);
    game.tap(testing::kCoinPanelClaim);
    game.frames(2);
    EXPECT_FALSE(shown(game, testing::kCoinPanel));
    // The box's own coins come on top.
    EXPECT_GE(game.store().getFloat("RealMani"), coins + 150.0f);
    // The road stays at milestone 1 after an opening and two panels, none of which it started.
    EXPECT_EQ(hub.LvlReawerd, 1.0f);
}

} // namespace
} // namespace grumb
