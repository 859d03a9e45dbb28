// Openings tapped through the real scene: the stages, the items and what an opening leaves behind.
#include "box_fixture.h"
#include "boxes/open_box.h"
#include "boxes/point_grumb.h"
#include "fighters/profil_station.h"
#include "ui/method_registry.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

using testing::GameFixture;
using testing::kTapArea;
using testing::playerOwning;
using testing::tapWhenReady;

// Taps counts down from the closed stage (4 for a box, 5 for a big box, 8 for a mega box) to 0 at
// the summary. The second number is how many items are still to come.
struct Stage {
    int taps;
    int left;
};

Stage stageOf(GameFixture& game) {
    // The values are copied, so a stage taken earlier does not change as the game runs on.
    const OpenBox& box = game.controller<OpenBox>();
    return {box.Taps, box.SkokGrumbVpal};
}

void expectStage(GameFixture& game, Stage expected, const char* when) {
    const Stage s = stageOf(game);
    // EXPECT lets both numbers be reported and the test go on, so one wrong stage shows what the
    // following ones look like.
    EXPECT_EQ(s.taps, expected.taps) << when;
    EXPECT_EQ(s.left, expected.left) << when;
}

// Steps frames until the distributor has picked `count` fighters for the closed box.
void waitForPicks(GameFixture& game, int count) {
    const OpenBox& box = game.controller<OpenBox>();
    // The condition accepts more picks than asked for; the exact number is checked by the
    // expectStage that callers add where it matters.
    game.framesUntil([&] { return box.SkokGrumbVpal >= count; }, "the fighters' picks");
    game.frames(1);
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_FALSE(game.node("Canvas/LoadPanel").active);
}

// Taps the closed box and steps frames until it has burst open.
void burstOpen(GameFixture& game, int coinStage) {
    game.tap(kTapArea);
    const OpenBox& box = game.controller<OpenBox>();
    // The tap only starts the opening clip, and the stage changes when the clip ends, so frames
    // are stepped up to a limit of 300. The coin stage is one below the closed one, such as 3 for
    // a box that closes at 4.
    game.framesUntil([&] { return box.Taps == coinStage; }, "the box to burst open", 300);
    ASSERT_EQ(box.Taps, coinStage);
}

TEST(OpeningSequence, BoxWithPowerPointsForTwoFighters) {
    // The list names one fighter, yet two are picked: the fixture's player already owns another
    // one.
    GameFixture game(playerOwning({{"НачалВоин_2"}}));
    testing::waitForCandidates(game);
    testing::startOpening(game, 1, 1);
    waitForPicks(game, 2);
    expectStage(game, {4, 2}, "closed");
    EXPECT_TRUE(game.node("Canvas/BoxOpening/Box1").active);

    game.tap(kTapArea);
    expectStage(game, {4, 2}, "the first tap only starts the box's animation");
    // Waiting for any change, not for 3 itself, means that a jump to a wrong stage is reported by
    // the next line and not as a timeout.
    game.framesUntil([&] { return stageOf(game).taps != 4; }, "the burst", 300);
    expectStage(game, {3, 2}, "the burst shows the coins");
    EXPECT_TRUE(game.node("Canvas/BoxOpening/LResurces").active);

    tapWhenReady(game);
    expectStage(game, {2, 1}, "the first fighter's item");
    tapWhenReady(game);
    expectStage(game, {1, 0}, "the second fighter's item");
    tapWhenReady(game);
    expectStage(game, {0, -1}, "the summary");
    EXPECT_TRUE(game.node("Canvas/BoxOpening/Final").active);

    // The last tap as the tap area delivers it, between two frames.
    MethodCall tap;
    tap.method = "OpenBox.BoxerTaps";
    // Calling the method directly runs no frame, which makes the passing state {-1, -2} visible
    // before the next frame clears both numbers and ends the opening.
    game.scene().methods().call(tap);
    expectStage(game, {-1, -2}, "closing the summary");
    game.frames(1);
    expectStage(game, {0, 0}, "the next frame ends the opening");
    EXPECT_EQ(game.controller<OpenBox>().OpBox, 0);
    EXPECT_FALSE(game.node("Canvas/BoxOpening/Final").active);
}

TEST(OpeningSequence, MegaBoxWithAnEpicFighterAfterFivePowerPointItems) {
    // Four listed fighters and the one the player already has make the five picks of a mega box.
    GameFixture game(playerOwning({{"НачалВоин_2"}, {"НачалВоин_3"}, {"НачалВоин_4"}, {"НачалВоин_5"}}));
    testing::waitForCandidates(game);
    testing::startOpening(game, 3, 4);
    waitForPicks(game, 5);
    expectStage(game, {8, 5}, "closed");

    game.tap(kTapArea);
    game.framesUntil([&] { return stageOf(game).taps != 8; }, "the burst", 300);
    expectStage(game, {7, 5}, "the burst");
    EXPECT_FALSE(game.node(kTapArea).active) << "no tap lands before the room for the reward is made";
    // The reward is a new fighter, which needs an item of its own: one frame after the burst the
    // items left go from 5 to 6.
    game.frames(1);
    expectStage(game, {7, 6}, "room for the reward item after the power-point items");

    // The five power-point items use up 6 to 2 of the stages, which leaves stage 1 for the new
    // fighter.
    const Stage items[] = {{6, 5}, {5, 4}, {4, 3}, {3, 2}, {2, 1}};
    for (const Stage& s : items) {
        tapWhenReady(game);
        expectStage(game, s, "a power-point item");
        EXPECT_TRUE(game.node("Canvas/BoxOpening/Lpoint").active);
    }
    tapWhenReady(game);
    expectStage(game, {1, 0}, "the new fighter");
    EXPECT_TRUE(game.node("Canvas/BoxOpening/LnewGrumb").active);
    tapWhenReady(game);
    expectStage(game, {0, -1}, "the summary");

    int epics = 0;
    // Activate is 1 for an owned fighter and 0 otherwise, so the sum is the number of epic
    // fighters unlocked. Which of the seven it is depends on the draw, so only the total is
    // checked.
    for (int n = 1; n <= 7; ++n) epics += game.store().getInt("ЭпикВоин_" + std::to_string(n) + "Activate");
    EXPECT_EQ(epics, 1);
}

// With only two fighters picked, both items are used up at stage 2. The next tap then skips stage
// 1, where the new fighter would be shown, and goes to the summary.
TEST(OpeningSequence, BigBoxWithTwoCandidatesNeverReachesItsNewFighter) {
    GameFixture game(playerOwning({{"НачалВоин_2"}}));
    testing::waitForCandidates(game);
    testing::startOpening(game, 2, 3);
    waitForPicks(game, 2);
    expectStage(game, {5, 2}, "closed");
    burstOpen(game, 4);
    tapWhenReady(game);
    expectStage(game, {3, 1}, "first item");
    tapWhenReady(game);
    expectStage(game, {2, 0}, "second item");
    tapWhenReady(game);
    expectStage(game, {0, -1}, "no third fighter: straight to the summary");
    EXPECT_FALSE(game.node("Canvas/BoxOpening/Final/Cards/NewGrumb").active);
    testing::openToTheEnd(game);

    // The reward that was not shown is not granted either: no super rare fighter is unlocked, and
    // the luck grows by the opening's 2 because no reward resets it.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(game.store().getInt("СверхВоин_" + std::to_string(n) + "Activate"), 0);
    EXPECT_EQ(game.store().getInt("GloobLoocShans"), 2);
}

TEST(OpeningSequence, BoxWithANewFighterPicksNobodyForPowerPoints) {
    GameFixture game(playerOwning({{"НачалВоин_2"}}));
    testing::waitForCandidates(game);
    testing::startOpening(game, 1, 3);
    // Waiting for zero picks would return at once, so ten frames pass to give the distributor a
    // real chance to pick somebody.
    game.frames(10);
    expectStage(game, {4, 0}, "closed: no fighter is picked for power points");
    burstOpen(game, 3);
    // The room for the reward is made in the frame after the burst, which takes the items left
    // from 0 to 1.
    game.frames(1);
    expectStage(game, {3, 1}, "the coins, then one item");
    tapWhenReady(game);
    expectStage(game, {2, 0}, "the new fighter");
    EXPECT_TRUE(game.node("Canvas/BoxOpening/LnewGrumb").active);
    EXPECT_FALSE(game.node("Canvas/BoxOpening/Lpoint").active);
    tapWhenReady(game);
    expectStage(game, {0, -1}, "the summary");
    EXPECT_TRUE(game.node("Canvas/BoxOpening/Final/Cards/NewGrumb").active);
    for (int i = 1; i <= 7; ++i)
        EXPECT_FALSE(game.node("Canvas/BoxOpening/Final/Cards/Point" + std::to_string(i)).active) << i;
    testing::openToTheEnd(game);

    int owned = 0;
    for (int n = 1; n <= 5; ++n) {
        const std::string id = "СверхВоин_" + std::to_string(n);
        // The draw decides which super rare fighter comes, so all five are looked at and the
        // starting values are checked only on the unlocked one.
        if (game.store().getInt(id + "Activate") != 1) continue;
        ++owned;
        EXPECT_EQ(game.store().getFloat(id + "Jet"), 0.4f);
        EXPECT_EQ(game.store().getFloat(id + "Man"), 0.1f);
        EXPECT_EQ(game.store().getFloat(id + "MaxOpet"), 20.0f);
    }
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(game.store().getInt("GloobLoocShans"), 0) << "the reward's -2 and the opening's +2";
}

// Every kind of box runs in a fresh game with a luck of 6, 3 on the advertisement counter and 4
// experience, so each expected value is a start plus one opening: 6 + 2 = 8, 3 + 1 = 4, and 4 + 1,
// 4 + 3 or 4 + 10.
TEST(OpeningSequence, WhatAFinishedOpeningLeaves) {
    struct Case {
        int kind;
        float experience;
    };
    for (const Case c : {Case{1, 1.0f}, Case{2, 3.0f}, Case{3, 10.0f}}) {
        GameFixture game([](OfflineServices& s) {
            // playerOwning returns a setup function. It is called here by hand so that one more
            // stored value can be set before the game starts.
            playerOwning({{"НачалВоин_2"}}, 6)(s);
            s.store.setInt("AdFullImageBox", 3);
        });
        testing::waitForCandidates(game);
        game.store().setFloat("Opet", 4.0f);
        // The reference follows the live statistics, while the copy below keeps the values from
        // before the opening.
        auto& stats = game.controller<ProfilStation>().StatiProgres;
        const auto before = stats;
        testing::startOpening(game, c.kind, 1);
        testing::openToSummary(game);
        // The coins must be read here because the tap that closes the summary moves them to the
        // balance and sets Gold back to 0.
        const float gold = game.controller<OpenBox>().Gold;
        EXPECT_GT(gold, 0.0f);
        EXPECT_EQ(game.store().getFloat("RealMani"), 0.0f) << "the coins wait for the end of the opening";
        tapWhenReady(game);
        EXPECT_EQ(game.controller<OpenBox>().Gold, 0.0f);
        EXPECT_EQ(game.store().getFloat("RealMani"), gold) << c.kind;
        EXPECT_EQ(stats[4], before[4] + gold) << c.kind;
        // Index kind - 1 holds the number of openings of that kind. startOpening sets the opening
        // up directly, so nothing is added, unlike in a purchase at the store.
        EXPECT_EQ(stats[c.kind - 1], before[c.kind - 1]) << "only whoever starts an opening counts it";
        EXPECT_EQ(game.store().getFloat("Opet"), 4.0f + c.experience) << c.kind;
        EXPECT_EQ(game.store().getInt("GloobLoocShans"), 8) << c.kind;
        EXPECT_EQ(game.store().getInt("AdFullImageBox"), 4) << c.kind;
    }
}

TEST(OpeningSequence, WaitingBoxesOpenOneAfterAnother) {
    GameFixture game(playerOwning({}));
    testing::waitForCandidates(game);
    OpenBox& box = game.controller<OpenBox>();
    // Two plain boxes and one big box are waiting. The plain ones go first, which gives the order
    // 1, 1, 2.
    box.BoxSkoc = 2;
    box.BidBoxSkoc = 1;
    std::vector<int> kinds;
    float gold = 0.0f;
    for (int opening = 0; opening < 3; ++opening) {
        // Nobody starts the next opening here: the controller has to take the next waiting box by
        // itself within 60 frames.
        game.framesUntil([&] { return box.OpBox != 0; }, "the next opening", 60);
        kinds.push_back(box.OpBox);
        testing::openToSummary(game);
        // Gold is added up at each summary, before the closing tap clears it for the next box.
        gold += box.Gold;
        tapWhenReady(game);
    }
    game.frames(2);
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(box.OpBox, 0);
    EXPECT_EQ(box.BoxSkoc + box.BidBoxSkoc, 0);
    // The fighters the boxes unlock earn coins by the minute meanwhile.
    EXPECT_NEAR(game.store().getFloat("RealMani"), gold, 0.5f) << "every opening's coins are credited";
}

TEST(OpeningSequence, CoinPictureGrowsWithTheCoins) {
    GameFixture game(playerOwning({}));
    game.frames(2);
    OpenBox& box = game.controller<OpenBox>();
    // The coin stage is set by hand, without an opening, so that Gold can be chosen freely and one
    // frame is enough to redraw the panel.
    box.OpBox = 1;
    box.Taps = 3;
    // The pairs sit on both sides of each threshold: 49 and 50 for the second picture, 99 and 100
    // for the third.
    const std::pair<float, const char*> cases[] = {{49, "Монеты1"}, {50, "Монеты2"}, {99, "Монеты2"}, {100, "Монеты3"}};
    for (const auto& [coins, picture] : cases) {
        box.Gold = coins;
        game.frames(1);
        EXPECT_EQ(game.node("Canvas/BoxOpening/LResurces/Coins").image->picture, picture) << coins;
        EXPECT_EQ(game.node("Canvas/BoxOpening/LResurces/Amount").text->markup,
                  std::to_string(static_cast<int>(coins)));
    }
}

TEST(OpeningSequence, ARollPastTheRangesGivesOnlyCoins) {
    GameFixture game(playerOwning({{"НачалВоин_2"}}));
    testing::waitForCandidates(game);
    // A last argument of 0 asks for a roll that no range covers, so the opening has no reward
    // kind.
    testing::startOpening(game, 1, 0);
    waitForPicks(game, 2);
    burstOpen(game, 3);
    // The two picked fighters still take up a tap each, but with no reward kind no power-point
    // panel replaces the coins.
    for (int item = 0; item < 2; ++item) {
        tapWhenReady(game);
        EXPECT_TRUE(game.node("Canvas/BoxOpening/LResurces").active) << "the coin panel stays up";
        EXPECT_FALSE(game.node("Canvas/BoxOpening/Lpoint").active);
    }
    tapWhenReady(game);
    expectStage(game, {0, -1}, "nothing to show but the coins");
    for (int i = 1; i <= 7; ++i)
        EXPECT_FALSE(game.node("Canvas/BoxOpening/Final/Cards/Point" + std::to_string(i)).active) << i;
    testing::openToTheEnd(game);
    // An opening without a reward still adds its 2 to the luck.
    EXPECT_EQ(game.store().getInt("GloobLoocShans"), 2);
}

TEST(OpeningSequence, ABigBoxRollPastTheRangesWithThreeFightersEndsWithItsCoins) {
    // Two listed fighters and the player's own one give the three picks of a big box, which closes
    // at stage 5.
    GameFixture game(playerOwning({{"НачалВоин_2"}, {"НачалВоин_3"}}));
    testing::waitForCandidates(game);
    auto& stats = game.controller<ProfilStation>().StatiProgres;
    const float coinsBefore = stats[4];
    testing::startOpening(game, 2, 0);
    waitForPicks(game, 3);
    burstOpen(game, 4);
    tapWhenReady(game);
    expectStage(game, {3, 2}, "first item");
    tapWhenReady(game);
    expectStage(game, {2, 1}, "second item");
    tapWhenReady(game);
    // The third item falls on the reward's stage, and there is no reward. The tap goes from 2
    // straight to 0, and the items left end at 0, not at the -1 of the other summaries.
    expectStage(game, {0, 0}, "no reward item for the third stage: the summary");
    EXPECT_TRUE(game.node("Canvas/BoxOpening/Final").active);
    EXPECT_TRUE(game.node("Canvas/BoxOpening/Final/Cards/Point2").active);
    EXPECT_FALSE(game.node("Canvas/BoxOpening/Final/Cards/Point3").active);
    // The amount is kept before the closing tap so that the balance and the coin statistic can
    // both be compared with it.
    const float gold = game.controller<OpenBox>().Gold;
    tapWhenReady(game);
    game.frames(1);
    EXPECT_EQ(game.controller<OpenBox>().OpBox, 0);
    EXPECT_EQ(game.store().getFloat("RealMani"), gold);
    EXPECT_EQ(stats[4], coinsBefore + gold);
    EXPECT_EQ(game.store().getInt("GloobLoocShans"), 2);
}

// What a player's impatient thumb does to an opening bought in the store.
void buyInTheStore(GameFixture& game, const std::string& offer) {
    // The balances are filled before the purchase so that it does not depend on what the profile
    // happens to hold.
    game.store().setFloat("RealJeton", 1000.0f);
    game.store().setFloat("RealStarJeton", 10.0f);
    game.store().setFloat("RealGems", 80.0f);
    game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
    // The store screen gets three frames to come up before its button is tapped.
    game.frames(3);
    game.tap("Canvas/Screens/Магазин/Offers/" + offer + "/Buy");
}

TEST(OpeningSequence, QuickTapsOnTheTapAreaAndTheSkipButtonReachTheSummary) {
    // The skip button appears while the power-point panel is still coming in; pressing it then used to cut
    // the entrance short, so its end never lifted the tap lock.
    for (const char* offer : {"StoreBox", "StoreBigBox", "StoreMegaBox"}) {
        // Four seeds for each offer vary the rolls, so the same rhythm of taps meets different
        // rewards.
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(offer) + " seed " + std::to_string(seed));
            GameFixture game(playerOwning({{"НачалВоин_2"}, {"НачалВоин_3"}}), seed);
            testing::waitForCandidates(game);
            buyInTheStore(game, offer);
            const OpenBox& box = game.controller<OpenBox>();
            bool summary = false;
            // Each round lasts one second of game time, so an opening that gets stuck ends the
            // loop after 30 seconds and fails the checks below.
            for (int i = 0; i < 30 && box.OpBox != 0; ++i) {
                // Taps is also 0 when no opening runs, but the loop condition rules that out, so 0
                // here can only be the summary.
                summary = summary || box.Taps == 0;
                // The "try" form accepts that the button may not take a tap right now; an empty
                // result means the command itself raised no error.
                EXPECT_EQ(game.run("try tap Canvas/BoxOpening/But"), "");
                game.wait(0.5f);
                EXPECT_EQ(game.run("try tap Canvas/BoxOpening/Lpoint/Skip"), "");
                game.wait(0.5f);
            }
            EXPECT_TRUE(summary);
            EXPECT_EQ(box.OpBox, 0);
            const float coins = game.store().getFloat("RealMani");
            EXPECT_GT(coins, 0.0f);
            // Both start at zero, so equal values show that the coins reached the balance and the
            // statistic in the same amount.
            EXPECT_EQ(game.controller<ProfilStation>().StatiProgres[4], coins);
        }
    }
}

TEST(OpeningSequence, ATapThatComesBeforeTheBoxIsShownStillOpensIt) {
    // The box model starts its idle clip whenever it is shown; a tap delivered before that must not leave
    // the box waiting for a second opening clip that no tap can start.
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        GameFixture game(playerOwning({{"НачалВоин_2"}}));
        testing::waitForCandidates(game);
        testing::startOpening(game, kind, 1);
        MethodCall tap;
        tap.method = "OpenBox.BoxerTaps";
        // No frame has run since the opening was started, so this tap reaches the controller
        // before the box is on screen.
        game.scene().methods().call(tap);
        const OpenBox& box = game.controller<OpenBox>();
        // The closed stage differs by kind, so it is read from the box and not written as a
        // number. It is taken after the early tap, which must not have changed the outcome the
        // loop waits for.
        const int closed = box.Taps;
        // Then a tap on every frame, as far as the tap area takes them.
        for (int i = 0; i < 180 && box.Taps == closed; ++i) {
            // A press and its release on every frame leave no gap in which a moment that takes the
            // tap could be missed; 180 rounds are the limit.
            game.run("try press Canvas/BoxOpening/But");
            game.run("release");
        }
        EXPECT_LT(box.Taps, closed) << "the box never burst open";
        // Bursting open is not enough: the opening must also run to its end after such a start.
        testing::openToTheEnd(game);
    }
}

} // namespace
} // namespace grumb
