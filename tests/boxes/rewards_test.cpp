// The new-fighter and star rewards and the summary's card sequence.
#include "box_fixture.h"
#include "boxes/box_signals.h"
#include "boxes/nev_grumb.h"
#include "boxes/open_box.h"
#include "boxes/star_grumb.h"
#include "ui/node.h"

#include <gtest/gtest.h>

#include <map>

namespace grumb {
namespace {

using testing::GameFixture;
using testing::OwnedFighter;
using testing::playerOwning;

// Lets the new-fighter panel of a box draw and unlock `draws` fighters of `tier`, one reward after
// another; after each reward the unlocked fighter is given back, so every draw meets the same
// collection. Returns how often each number was unlocked.
std::map<int, int> drawNewFighters(GameFixture& game, int tier, int draws) {
    OpenBox& box = game.controller<OpenBox>();
    NevGrumb& reward = game.controller<NevGrumb>();
    std::map<int, int> unlocked;
    box.OpBox = 1;
    box.Taps = 2; // the reward item of a box
    box.TipLutta = static_cast<float>(tier);
    for (int d = 0; d < draws; ++d) {
        game.framesUntil([&] { return reward.Tips != 0.0f; }, "the reward's draw", 200);
        EXPECT_EQ(reward.Tips, 1.0f) << "draw " << d;
        const keys::Fighter* fighter = reward.portrait();
        if (!fighter) break;
        unlocked[fighter->number] += 1;
        game.store().setInt(fighter->key(keys::FighterKey::Activate), 0);
        reward.Tips = 0.0f;
        reward.IdGrumb = 0;
        reward.clearPortrait();
    }
    return unlocked;
}

TEST(NewFighterReward, UnlocksAMissingFighterOfTheTier) {
    GameFixture game(playerOwning({{"ЭпикВоин_1"}, {"ЭпикВоин_2"}, {"ЭпикВоин_5"}}));
    testing::waitForCandidates(game);
    testing::startOpening(game, 1, 4);
    testing::openToSummary(game);
    int unlocked = 0;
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
    EXPECT_EQ(game.store().getInt("GloobLoocShans"), -2);
    game.frames(2);
    EXPECT_EQ(game.node("Canvas/BoxOpening/Final/Cards/NewGrumb/Bg").image->picture, "ЭпикГрумбер");
    testing::tapWhenReady(game);
    EXPECT_EQ(game.store().getInt("GloobLoocShans"), 0) << "the end of the opening adds 2";
}

TEST(NewFighterReward, EachMissingFighterIsEquallyLikely) {
    GameFixture game(playerOwning({{"ЭпикВоин_1"}, {"ЭпикВоин_2"}, {"ЭпикВоин_5"}}), 7);
    game.frames(20);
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
    game.frames(20);
    const std::map<int, int> unlocked = drawNewFighters(game, 7, 400);
    EXPECT_EQ(unlocked.count(5), 0u);
    for (int n = 1; n <= 4; ++n) EXPECT_GT(unlocked.count(n) ? unlocked.at(n) : 0, 60) << n;
}

TEST(NewFighterReward, AChromaticFighterGetsTheChromaticCard) {
    GameFixture game(playerOwning({}));
    testing::waitForCandidates(game);
    testing::startOpening(game, 1, 7);
    testing::openToSummary(game);
    game.frames(2);
    EXPECT_EQ(game.node("Canvas/BoxOpening/Final/Cards/NewGrumb/Bg").image->picture, "ХромГрумбер");
    EXPECT_EQ(game.node("Canvas/BoxOpening/LnewGrumb/Bg").image->picture, "ХромГрумберПолное");
}

TEST(StarReward, RaisesTheWaitingFighterToLevelTen) {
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
    EXPECT_EQ(game.store().getInt("GloobLoocShans"), 0);
    game.frames(20);
    EXPECT_EQ(game.store().getFloat("StarRars6"), 0.0f) << "the star reward asks for a recount";
}

TEST(Summary, CardsEnterInTurnCoinsFirstAndTheRewardAfterTheLastPowerPoints) {
    GameFixture game(playerOwning({{"НачалВоин_2"}, {"НачалВоин_3"}, {"НачалВоин_4"}, {"НачалВоин_5"}}));
    testing::waitForCandidates(game);
    testing::startOpening(game, 3, 2);
    testing::openToSummary(game);
    const std::string cards = "Canvas/BoxOpening/Final/Cards/";
    const std::vector<std::string> names = {"Coin", "Point1", "Point2", "Point3", "Point4", "Point5", "NewGrumb"};
    std::vector<std::string> entered;
    const auto noteEnteredCards = [&] {
        for (const std::string& name : names) {
            const Node& card = game.node(cards + name);
            const bool started = card.animation->playing || card.opacity > 0.0f;
            if (started && std::find(entered.begin(), entered.end(), name) == entered.end()) entered.push_back(name);
        }
        game.frames(1);
    };
    game.stepsUntil([&] { return entered.size() >= names.size(); }, noteEnteredCards, "every card to enter");
    EXPECT_EQ(entered, names);
    EXPECT_FALSE(game.node(cards + "Point6").active);
    EXPECT_FALSE(game.node(cards + "Star").active);
    EXPECT_EQ(game.controller<FinOpetS>().Start, 7.0f);
    testing::tapWhenReady(game);
    EXPECT_EQ(game.controller<FinOpetS>().Start, 0.0f);
}

} // namespace
} // namespace grumb
