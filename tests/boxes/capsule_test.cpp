// The capsule on the real scene: one reveal of one of seven rewards with fixed chances, each reward
// delivered, and nothing of a box's own: no coins, experience, luck or interstitial count.

#include "boxes/box_fixture.h"
#include "boxes/open_box.h"
#include "boxes/point_grumb.h"
#include "boxes/point_rewrd_float.h"
#include "fighters/profil_station.h"
#include "platform/random.h"
#include "progression/reward_trofei.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace grumb {
namespace {

using testing::GameFixture;
using testing::kTapArea;

TEST(Capsule, RollsAtTheRangeEndsGoToTheLaterReward) {
    struct Case {
        float roll;
        int reward;
    };
    for (const Case c : {Case{100, 1}, Case{75, 2}, Case{60, 3}, Case{56, 4}, Case{44, 5}, Case{37, 6}, Case{20, 7},
                         Case{0, 7}, Case{90, 1}, Case{58, 3}, Case{10, 7}, Case{-1, 0}, Case{101, 0}})
        EXPECT_EQ(OpenBox::capsuleReward(c.roll), c.reward) << c.roll;
}

// Starts a capsule the way the capsule advertisement does, once nothing covers the store (the load
// panel after a new fighter, the interstitial).
void startCapsule(GameFixture& game) {
    const Node& loadPanel = game.node("Canvas/LoadPanel");
    game.framesUntil([&] { return !loadPanel.active; }, "the load panel to go away", 900);
    if (game.node("Canvas/Advert").active) game.tap("Canvas/Advert/Close");
    OpenBox& box = game.controller<OpenBox>();
    box.OpBox = 4;
    box.Taps = 2;
    game.frames(1);
}

// Taps the capsule open and waits for its reward to show; false when it never did.
bool revealCapsule(GameFixture& game) {
    // A power-point count-up still running holds the tap area back.
    const Node& tapArea = game.node(kTapArea);
    game.framesUntil([&] { return tapArea.activeInHierarchy(); }, "the tap area", 900);
    game.tap(kTapArea);
    const Node& reward = game.node("Canvas/BoxOpening/ShotReward");
    return game.framesUntil([&] { return reward.activeInHierarchy(); }, "the capsule's reward");
}

// Waits for the power-point picker and gives the points to the first fighter it offers; true too when
// no fighter can take points and the reward has turned into coins.
bool pickAFighter(GameFixture& game) {
    const Node& picker = game.node("Canvas/RewardPanels/RewerPointObj");
    for (int i = 0; i < 600; ++i) {
        if (game.controller<RewardTrofei>().SobytiePoit == 0.0f) return true;
        if (picker.activeInHierarchy())
            for (const auto& entry : game.node("Canvas/RewardPanels/RewerPointObj/List").children()) {
                const Node* press = entry->find("Spase/Press");
                // The load panel may still cover the picker for a moment after a new fighter.
                if (entry->name().starts_with("Entry_") && press && press->activeInHierarchy() &&
                    game.run("tap " + press->path()).empty())
                    return true;
            }
        game.frames(1);
    }
    return false;
}

GameFixture::Prepare player() {
    return [](OfflineServices& s) {
        testing::playerOwning({{"НачалВоин_2"}, {"РедкийВоин_1"}})(s);
        s.store.setFloat("Opet", 3.0f);
        s.store.setInt("GloobLoocShans", 6);
        s.store.setInt("AdFullImageBox", 5);
    };
}

TEST(Capsule, ChancesOverManySeededOpenings) {
    constexpr int kOpenings = 400;
    // Box 25 %, big box 15 %, mega box 4 %, coins 12 %, gems 7 %, doublers 17 %, power points 20 %.
    constexpr std::array<double, 7> kChance = {0.25, 0.15, 0.04, 0.12, 0.07, 0.17, 0.20};
    std::array<int, 8> seen{};
    GameFixture game(player(), 11);
    testing::waitForCandidates(game);
    OpenBox& box = game.controller<OpenBox>();
    for (int i = 0; i < kOpenings; ++i) {
        startCapsule(game);
        ASSERT_TRUE(revealCapsule(game)) << "opening " << i;
        const int reward = static_cast<int>(box.Shot);
        ++seen[static_cast<size_t>(reward)];
        // The picture shown is the reward's own.
        static constexpr std::array<const char*, 7> kPictures = {
            "Вознагрождение_2", "Вознагрождение_3", "Вознагрождение_4", "Вознагрождение_6",
            "Вознагрождение_1", "all_38",           "Вознагрождение_5"};
        ASSERT_GE(reward, 1);
        EXPECT_EQ(game.node("Canvas/BoxOpening/ShotReward/Picture").image->picture, kPictures[reward - 1]);
        EXPECT_EQ(game.node("Canvas/BoxOpening/ShotReward/Amount").activeInHierarchy(), reward >= 4);
        game.tap(kTapArea);
        game.frames(1);
        // Boxes open as usual; the picker takes power points; the rest is credited at once.
        if (box.OpBox != 0) testing::openToTheEnd(game);
        RewardTrofei& hub = game.controller<RewardTrofei>();
        if (hub.SobytiePoit == 1.0f) {
            ASSERT_TRUE(pickAFighter(game));
            // The points count up into the fighter; the skip button closes the panel.
            const PointGrumb& points = game.controller<PointGrumb>();
            for (int f = 0; f < 900 && points.PointReward != 0.0f; ++f) {
                game.run("try tap " + std::string(testing::kSkipButton));
                game.frames(1);
            }
        }
        for (int f = 0; f < 600 && hub.Activ != 0.0f; ++f) {
            game.run("try tap Canvas/RewardPanels/RewardMani/Panel/Claim");
            game.frames(1);
        }
    }
    EXPECT_EQ(seen[0], 0);
    for (size_t r = 0; r < kChance.size(); ++r) {
        const double expected = kChance[r] * kOpenings;
        const double spread = 4.0 * std::sqrt(kOpenings * kChance[r] * (1.0 - kChance[r]));
        EXPECT_NEAR(seen[r + 1], expected, spread) << "reward " << r + 1;
    }
}

TEST(Capsule, EachRewardIsDeliveredAndNothingOfABoxsOwnIsGiven) {
    struct Case {
        float roll;
        const char* what;
    };
    for (const Case c : {Case{90, "box"}, Case{70, "big box"}, Case{58, "mega box"}, Case{50, "coins"},
                         Case{40, "gems"}, Case{30, "doublers"}, Case{10, "power points"}}) {
        SCOPED_TRACE(c.what);
        GameFixture game(player(), 3);
        testing::waitForCandidates(game);
        OpenBox& box = game.controller<OpenBox>();
        RewardTrofei& hub = game.controller<RewardTrofei>();
        auto& stats = game.controller<ProfilStation>().StatiProgres;
        const auto before = stats;
        const float road = hub.LvlReawerd;
        startCapsule(game);
        ASSERT_TRUE(revealCapsule(game));
        // The reveal's draw is final; the test picks where it lands.
        box.WatShot = c.roll;
        box.CapGold = 123;
        box.CapGem = 17;
        box.CapJet = 222;
        box.CapOps = 40;
        game.frames(1);
        const int reward = OpenBox::capsuleReward(c.roll);
        EXPECT_EQ(box.Shot, static_cast<float>(reward));
        game.tap(kTapArea);
        game.frames(1);
        EXPECT_FALSE(game.node("Canvas/BoxOpening/Capsule").activeInHierarchy());
        EXPECT_EQ(box.Shot, 0.0f);
        EXPECT_EQ(game.store().getFloat("Opet"), 3.0f) << "no experience";
        EXPECT_EQ(game.store().getInt("GloobLoocShans"), 6) << "no luck";
        EXPECT_EQ(game.store().getInt("AdFullImageBox"), 5) << "no interstitial count";
        if (reward <= 3) {
            static constexpr int kFirstStage[] = {0, 4, 5, 8};
            EXPECT_EQ(box.OpBox, reward) << "the box opens with the ordinary sequence";
            EXPECT_EQ(box.Taps, kFirstStage[reward]);
            EXPECT_EQ(stats[static_cast<size_t>(reward - 1)], before[static_cast<size_t>(reward - 1)] + 1.0f);
            testing::openToTheEnd(game);
            EXPECT_EQ(game.store().getInt("AdFullImageBox"), 6) << "that box counts like any other";
            continue;
        }
        EXPECT_EQ(box.OpBox, 0);
        EXPECT_EQ(box.Gold, 0.0f) << "no coins of its own";
        if (reward == 4) {
            EXPECT_EQ(game.store().getFloat("RealMani"), 123.0f);
            EXPECT_EQ(stats[4], before[4] + 123.0f);
        } else if (reward == 5) {
            EXPECT_EQ(game.store().getFloat("RealGems"), 17.0f);
            EXPECT_EQ(stats[5], before[5] + 17.0f);
        } else if (reward == 6) {
            EXPECT_EQ(game.store().getFloat("2xJeton"), 222.0f);
        } else {
            EXPECT_EQ(game.controller<PointRewrdFloat>().Point, 40.0f);
            EXPECT_EQ(hub.SobytiePoit, 1.0f);
            EXPECT_EQ(hub.Capsul, 1.0f);
            float held = 0.0f;
            for (const char* id : {"НачалВоин_1", "НачалВоин_2", "РедкийВоин_1"})
                held += game.store().getFloat(std::string(id) + "RealOpet");
            ASSERT_TRUE(pickAFighter(game)) << "the picker shows";
            game.framesUntil([&] { return hub.SobytiePoit == 0.0f; }, "the picked reward", 900);
            game.wait(3.0f);
            float now = 0.0f;
            for (const char* id : {"НачалВоин_1", "НачалВоин_2", "РедкийВоин_1"})
                now += game.store().getFloat(std::string(id) + "RealOpet");
            EXPECT_EQ(now, held + 40.0f) << "the picked fighter receives the points";
            EXPECT_EQ(hub.LvlReawerd, road) << "the trophy road does not move on";
        }
    }
}

// The capsule pays its coins on the frame of the closing tap, and passive income pays once a second.
// Collected at every frame offset of that second, a capsule's coins and the second's income both stay
// in the balance: every coin counted as earned is held.
TEST(Capsule, CoinsCollectedOnTheFrameOfAPassiveIncomeStepKeepThatStep) {
    GameFixture game(
        [](OfflineServices& s) {
            player()(s);
            s.store.setFloat("НачалВоин_1Man", 60000.0f); // 1000 coins a second
            s.store.setFloat("RealGems", 0.0f);
        },
        38);
    testing::waitForCandidates(game);
    OpenBox& box = game.controller<OpenBox>();
    auto& stats = game.controller<ProfilStation>().StatiProgres;
    const auto held = [&] { return game.store().getFloat("RealMani") - stats[4]; };
    const auto heldGems = [&] { return game.store().getFloat("RealGems") - stats[5]; };
    const float coinsBefore = held();
    const float gemsBefore = heldGems();
    for (int offset = 0; offset < 60; ++offset) {
        SCOPED_TRACE(offset);
        startCapsule(game);
        ASSERT_TRUE(revealCapsule(game));
        box.WatShot = offset % 2 == 0 ? 50.0f : 40.0f; // coins, then gems
        box.CapGold = 123;
        box.CapGem = 17;
        game.frames(1 + offset);
        game.tap(kTapArea);
        game.frames(2);
        ASSERT_EQ(box.OpBox, 0);
        // A float total of this size rounds a little each second.
        ASSERT_NEAR(held(), coinsBefore, 1.0f) << "coins counted as earned but not held";
        ASSERT_NEAR(heldGems(), gemsBefore, 0.01f);
    }
}

} // namespace
} // namespace grumb
