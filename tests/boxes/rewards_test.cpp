// The new-fighter and star rewards and the summary's card sequence.
#include "box_fixture.h"
#include "boxes/box_signals.h"
#include "boxes/grumb_point_box.h"
#include "boxes/nev_grumb.h"
#include "boxes/open_box.h"
#include "boxes/star_grumb.h"
#include "ui/node.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace grumb {
namespace {

using testing::GameFixture;
using testing::OwnedFighter;
using testing::playerOwning;

// The fighters of a tier the profile owns, by number.
std::set<int> ownedOf(GameFixture& game, int tier) {
    // Only a stored value of exactly 1 counts as owned. Numbers run from 1 to the size of the
    // tier.
    std::set<int> owned;
    for (int n = 1; n <= keys::tierSize(tier); ++n)
        if (game.store().getInt(keys::fighter(tier, n)->key(keys::FighterKey::Activate)) == 1) owned.insert(n);
    return owned;
}

// Takes a fighter out of the profile again, as an edited profile would, and has the collection counted
// anew so the chances and the power-point candidates follow.
void giveBack(GameFixture& game, int tier, int number) {
    // Only the ownership key is cleared; what the unlock wrote under the fighter's other keys
    // stays. The recount runs over several frames, so callers wait for the candidates before the
    // next opening.
    game.store().setInt(keys::fighter(tier, number)->key(keys::FighterKey::Activate), 0);
    game.controller<GrumbPointBox>().rePoint = true;
}

// Opens `draws` boxes whose reward is a new fighter of `tier`, one after another through the scene; each
// unlocked fighter is given back, so every draw meets the same collection. Returns how often each number
// was unlocked.
std::map<int, int> drawNewFighters(GameFixture& game, int tier, int draws) {
    std::map<int, int> unlocked;
    // Taken once for all draws, which holds because each unlocked fighter is given back before the
    // next draw.
    const std::set<int> before = ownedOf(game, tier);
    for (int d = 0; d < draws; ++d) {
        testing::waitForCandidates(game);
        // For a new fighter the forced reward number is the tier number, 2 to 7; the star reward
        // is 8.
        testing::startOpening(game, 1, static_cast<float>(tier));
        testing::openToSummary(game);
        std::set<int> now = ownedOf(game, tier);
        // Removing the fighters owned before leaves just what this opening unlocked.
        for (int n : before) now.erase(n);
        // An ASSERT would not compile here, as it returns without a value and this function
        // returns a map. The loop below copes with an empty set.
        EXPECT_EQ(now.size(), 1u) << "draw " << d;
        for (int n : now) {
            unlocked[n] += 1;
            // The fighter goes back while the summary is still shown; the tap below then closes
            // the opening.
            giveBack(game, tier, n);
        }
        testing::tapWhenReady(game);
    }
    return unlocked;
}

TEST(NewFighterReward, UnlocksAMissingFighterOfTheTier) {
    GameFixture game(playerOwning({{"ЭпикВоин_1"}, {"ЭпикВоин_2"}, {"ЭпикВоин_5"}}));
    testing::waitForCandidates(game);
    testing::startOpening(game, 1, 4);
    testing::openToSummary(game);
    int unlocked = 0;
    // Epic has seven fighters and 1, 2 and 5 are owned, so these four are the ones that may be
    // unlocked.
    for (int n : {3, 4, 6, 7}) {
        const std::string id = "ЭпикВоин_" + std::to_string(n);
        if (game.store().getInt(id + "Activate") != 1) continue;
        ++unlocked;
        EXPECT_EQ(game.store().getFloat(id + "Jet"), 0.6f);
        EXPECT_EQ(game.store().getFloat(id + "Man"), 0.2f);
        EXPECT_EQ(game.store().getFloat(id + "MaxOpet"), 20.0f);
        EXPECT_EQ(game.node("Canvas/BoxOpening/Final/Cards/NewGrumb/Icon").image->picture, id);
    }
    EXPECT_EQ(unlocked, 1);
    // The unlock sets the luck to -2 so that the 2 added at the end brings it to exactly 0.
    EXPECT_EQ(game.store().getInt("GloobLoocShans"), -2);
    game.frames(2);
    EXPECT_EQ(game.node("Canvas/BoxOpening/Final/Cards/NewGrumb/Bg").image->picture, "ЭпикГрумбер");
    testing::tapWhenReady(game);
    EXPECT_EQ(game.store().getInt("GloobLoocShans"), 0) << "the end of the opening adds 2";
}

TEST(NewFighterReward, EachMissingFighterIsEquallyLikely) {
    GameFixture game(playerOwning({{"ЭпикВоин_1"}, {"ЭпикВоин_2"}, {"ЭпикВоин_5"}}), 7);
    // The seed is fixed, so the draws repeat from run to run. With four fighters missing, each has
    // a chance of 1/4: 800 draws give 200 on average, with a standard deviation of sqrt(800 * 1/4
    // * 3/4), about 12.2.
    const std::map<int, int> unlocked = drawNewFighters(game, 4, 800);
    EXPECT_EQ(unlocked.size(), 4u);
    for (int n : {3, 4, 6, 7}) {
        // 200 expected; four standard deviations either side.
        EXPECT_GT(unlocked.count(n) ? unlocked.at(n) : 0, 150) << n;
        EXPECT_LT(unlocked.count(n) ? unlocked.at(n) : 0, 250) << n;
    }
}

TEST(NewFighterReward, BoxesNeverGiveTheSeasonsChromaticFighter) {
    GameFixture game(playerOwning({}), 11);
    // With number 5 left out, 400 draws give each of the other four about 100, well above the
    // bound of 60. Were it drawn like the rest, it would turn up about 80 times.
    const std::map<int, int> unlocked = drawNewFighters(game, 7, 400);
    EXPECT_EQ(unlocked.count(5), 0u);
    for (int n = 1; n <= 4; ++n) EXPECT_GT(unlocked.count(n) ? unlocked.at(n) : 0, 60) << n;
}

TEST(NewFighterReward, InASeasonAfterTheLastChromaticFightersOwnTheBoxesGiveIt) {
    const auto owning = playerOwning({{"ХромВоин_1"}, {"ХромВоин_2"}, {"ХромВоин_3"}, {"ХромВоин_4"}});
    // The setup does two things, the collection first and then a published calendar that moves the
    // game to season 6.
    GameFixture game([&](OfflineServices& s) {
        owning(s);
        s.store.setString("PublishedCalendar",
                          R"({"season":6,"seasonEnd":"2099-01-01 12:00:00","eventStart":"2021-02-15 10:00:00"})");
    });
    // Published season 6 is kept as 5 in this key. Checking it first makes a calendar that was not
    // taken up fail here and not in the draws.
    ASSERT_EQ(game.store().getInt("LvlGrumbPass"), 5);
    const std::map<int, int> unlocked = drawNewFighters(game, 7, 3);
    EXPECT_EQ(unlocked.count(5) ? unlocked.at(5) : 0, 3) << "the one chromatic fighter missing";
}

TEST(NewFighterReward, EachRewardDrawsAfreshAfterARewardOfAnotherTier) {
    // The first reward's only missing fighter has a number that the second tier either lacks or must never
    // give from a box; the second reward still unlocks one of its own tier's missing fighters.
    struct Case {
        int firstTier, firstMissing, secondTier;
    };
    // In the first and third case the first tier leaves only number 5, which tier 7 must not give
    // from a box; in the second it leaves 7, while tier 2 has just four fighters. A number carried
    // over from the first reward would therefore show.
    for (const Case c : {Case{5, 5, 7}, Case{4, 7, 2}, Case{6, 5, 7}}) {
        // The trace reads as two digits: 57 is tier 5 followed by tier 7.
        SCOPED_TRACE(c.firstTier * 10 + c.secondTier);
        std::vector<OwnedFighter> owned;
        for (int n = 1; n <= keys::tierSize(c.firstTier); ++n)
            if (n != c.firstMissing) owned.push_back({keys::fighter(c.firstTier, n)->id});
        GameFixture game(playerOwning(owned));
        // Further rounds also test the way back, a reward of the first tier right after one of the
        // second.
        for (int round = 0; round < 3; ++round) {
            for (int tier : {c.firstTier, c.secondTier}) {
                const std::set<int> before = ownedOf(game, tier);
                testing::waitForCandidates(game);
                testing::startOpening(game, 1, static_cast<float>(tier));
                testing::openToSummary(game);
                std::set<int> now = ownedOf(game, tier);
                for (int n : before) now.erase(n);
                // This has to stop the test, since the next line dereferences the set's first
                // element.
                ASSERT_EQ(now.size(), 1u) << "tier " << tier << ", round " << round;
                const int number = *now.begin();
                EXPECT_FALSE(tier == 7 && number == 5) << "chromatic 5 came from a box";
                EXPECT_EQ(game.node("Canvas/BoxOpening/Final/Cards/NewGrumb/Icon").image->picture,
                          keys::fighter(tier, number)->id);
                giveBack(game, tier, number);
                testing::tapWhenReady(game);
                EXPECT_EQ(game.store().getInt("GloobLoocShans"), 0);
            }
        }
    }
}

TEST(NewFighterReward, ATierWithNobodyMissingGivesNoFighter) {
    // The kind was rolled while a rare fighter was missing; that fighter is owned by the time the reward
    // shows: nothing is unlocked, no fighter card is shown, and the opening ends with its coins.
    GameFixture game(playerOwning({{"РедкийВоин_1"}, {"РедкийВоин_2"}, {"РедкийВоин_3"}}));
    testing::waitForCandidates(game);
    testing::startOpening(game, 1, 2);
    // These frames let the reward kind settle while a rare fighter is still missing. The assertion
    // confirms it before the store is changed behind the opening's back.
    game.frames(2);
    ASSERT_EQ(game.controller<OpenBox>().TipLutta, 2.0f);
    game.store().setInt("РедкийВоин_4Activate", 1);
    testing::openToSummary(game);
    EXPECT_FALSE(game.node("Canvas/BoxOpening/Final/Cards/NewGrumb").active);
    EXPECT_EQ(game.store().getInt("GloobLoocShans"), 0) << "no unlock sets the luck";
    // Read while the summary is up, before the closing tap ends the opening. The profile starts
    // without coins, so the balance afterwards must equal this amount.
    const float gold = game.controller<OpenBox>().Gold;
    testing::tapWhenReady(game);
    game.frames(1);
    EXPECT_EQ(game.store().getFloat("RealMani"), gold);
    EXPECT_EQ(game.store().getInt("GloobLoocShans"), 2);
}

TEST(NewFighterReward, AChromaticFighterGetsTheChromaticCard) {
    GameFixture game(playerOwning({}));
    testing::waitForCandidates(game);
    testing::startOpening(game, 1, 7);
    testing::openToSummary(game);
    game.frames(2);
    // The summary card and the full reward screen use separate pictures, so both are checked for
    // the tier.
    EXPECT_EQ(game.node("Canvas/BoxOpening/Final/Cards/NewGrumb/Bg").image->picture, "ХромГрумбер");
    EXPECT_EQ(game.node("Canvas/BoxOpening/LnewGrumb/Bg").image->picture, "ХромГрумберПолное");
}

TEST(StarReward, RaisesTheWaitingFighterToLevelTen) {
    // The first fighter is at level 9 with its star mark set to 1, so it is the one waiting. The
    // second, at level 8, must come through unchanged.
    GameFixture game(playerOwning({{"ЛегенВоин_3", 1000, 0, 9, 1}, {"ЛегенВоин_1", 0, 0, 8}}));
    testing::waitForCandidates(game);
    ASSERT_EQ(game.store().getFloat("StarRars6"), 1.0f);
    testing::startOpening(game, 1, 8);
    testing::openToSummary(game);
    EXPECT_TRUE(game.node("Canvas/BoxOpening/Final/Cards/Star").active);
    EXPECT_FALSE(game.node("Canvas/BoxOpening/Final/Cards/NewGrumb").active);
    EXPECT_EQ(game.node("Canvas/BoxOpening/Final/Cards/Star/Icon").image->picture, "ЛегенВоин_3");
    EXPECT_EQ(game.store().getFloat("ЛегенВоин_3Lvl"), 10.0f);
    EXPECT_EQ(game.store().getFloat("ЛегенВоин_3Star"), 0.0f);
    EXPECT_EQ(game.store().getFloat("ЛегенВоин_3Jet"), 5.6f);
    EXPECT_EQ(game.store().getFloat("ЛегенВоин_3Man"), 5.2f);
    EXPECT_EQ(game.store().getFloat("ЛегенВоин_3Gem"), 1.6f);
    EXPECT_EQ(game.store().getFloat("ЛегенВоин_1Lvl"), 8.0f);
    testing::tapWhenReady(game);
    // A star resets the luck just as a new fighter does.
    EXPECT_EQ(game.store().getInt("GloobLoocShans"), 0);
    // The recount takes frames of its own, so the published star count is read only after it has
    // had time to finish.
    game.frames(20);
    EXPECT_EQ(game.store().getFloat("StarRars6"), 0.0f) << "the star reward asks for a recount";
}

TEST(StarReward, WithNobodyWaitingTheOpeningGrantsNothingAndGoesOn) {
    // A fighter at level 9 counts for the star chance before its card has marked it as waiting: it
    // reaches level 9 while the fighter list (whose cards mark it) is not shown.
    GameFixture game(playerOwning({{"ЛегенВоин_1", 1000, 0, 8, 0}}));
    testing::waitForCandidates(game);
    game.store().setFloat("ЛегенВоин_1Lvl", 9.0f);
    // The level was written straight to the store, so the star count has to be asked for again.
    game.controller<GrumbPointBox>().reStar = true;
    game.frames(5);
    // The count includes this fighter although its star mark is still 0. That is the state under
    // test: the star reward can be rolled, but no fighter is marked to receive it.
    ASSERT_EQ(game.store().getFloat("StarRars6"), 1.0f);
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        testing::startOpening(game, kind, 8);
        testing::openToSummary(game);
        EXPECT_FALSE(game.node("Canvas/BoxOpening/Final/Cards/Star").active);
        const float gold = game.controller<OpenBox>().Gold;
        // Coins of earlier openings are already in the balance, so each round compares with the
        // amount before its own closing tap.
        const float coins = game.store().getFloat("RealMani");
        testing::tapWhenReady(game);
        game.frames(1);
        EXPECT_EQ(game.store().getFloat("RealMani"), coins + gold);
        EXPECT_EQ(game.store().getFloat("ЛегенВоин_1Lvl"), 9.0f);
        // Each opening without a reward adds 2, and the kinds double as a running count: 2, 4,
        // then 6. This holds only while they are opened in the order 1, 2, 3.
        EXPECT_EQ(game.store().getInt("GloobLoocShans"), 2 * kind);
        testing::waitForCandidates(game);
    }
}

TEST(Summary, CardsEnterInTurnCoinsFirstAndTheRewardAfterTheLastPowerPoints) {
    GameFixture game(playerOwning({{"НачалВоин_2"}, {"НачалВоин_3"}, {"НачалВоин_4"}, {"НачалВоин_5"}}));
    testing::waitForCandidates(game);
    testing::startOpening(game, 3, 2);
    testing::openToSummary(game);
    const std::string cards = "Canvas/BoxOpening/Final/Cards/";
    // This is the expected order. Five power-point cards are due, so Point6 must stay inactive,
    // and the new fighter comes last.
    const std::vector<std::string> names = {"Coin", "Point1", "Point2", "Point3", "Point4", "Point5", "NewGrumb"};
    std::vector<std::string> entered;
    for (int frame = 0; frame < 600 && entered.size() < names.size(); ++frame) {
        for (const std::string& name : names) {
            const Node& card = game.node(cards + name);
            // Opacity is checked as well as the animation, so a card that has finished entering
            // still counts as started.
            const bool started = card.animation->playing || card.opacity > 0.0f;
            // Each name is recorded once, at its first sighting. Cards that start in the same
            // frame are noted in the order of names.
            if (started && std::find(entered.begin(), entered.end(), name) == entered.end()) entered.push_back(name);
        }
        game.frames(1);
    }
    EXPECT_EQ(entered, names);
    EXPECT_FALSE(game.node(cards + "Point6").active);
    EXPECT_FALSE(game.node(cards + "Star").active);
    // Start has reached the number of cards in names, seven; closing the summary sets it back to 0
    // for the next opening.
    EXPECT_EQ(game.controller<FinOpetS>().Start, 7.0f);
    testing::tapWhenReady(game);
    EXPECT_EQ(game.controller<FinOpetS>().Start, 0.0f);
}

} // namespace
} // namespace grumb
