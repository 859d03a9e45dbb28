/*
 * Starts the whole game on offline services, steps it frame by frame and reads back the profile
 * store, the controllers' fields and the scene's nodes. Values given in the set-up callback are in
 * the store before the game starts; changes made later act through the frames that follow, so the
 * number of frames between a change and its check is part of what is tested. The start tests look
 * at which keys the first frames write, reset or leave alone. The frame tests follow currencies,
 * version states, wiping and levels from one frame to the next.
 */
#include "boxes/open_box.h"
#include "core/game.h"
#include "fighters/profil_station.h"
#include "online/global_time.h"
#include "progression/bonus_reward.h"
#include "progression/reward_trofei.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

using testing::GameFixture;

TEST(GameStart, FreshProfileGetsTheFirstRunKeys) {
    GameFixture game;
    game.frames(3);
    ProfileStore& store = game.store();
    EXPECT_EQ(store.getInt("LvlGrumbPass"), 4);
    // has() asks whether the key was written at all, whatever its value.
    EXPECT_TRUE(store.has("GrumbPass4Gold"));
    EXPECT_EQ(store.getInt("PassCoinMax"), 25);
    EXPECT_TRUE(store.has("PassCoin"));
    EXPECT_TRUE(store.has("LvlRewardPass"));
    EXPECT_TRUE(store.has("FreeAnims"));
    EXPECT_TRUE(store.has("PassAnims"));
    EXPECT_TRUE(store.has("GloobLoocShans"));
    // The store tells kinds of value apart, so the flag must be written as an integer and not just
    // compare equal to 1.
    EXPECT_EQ(store.kindOf("НачалВоин_1Activate"), ValueKind::Int);
    EXPECT_EQ(store.getInt("НачалВоин_1Activate"), 1);
    EXPECT_FLOAT_EQ(store.getFloat("НачалВоин_1Jet"), 0.1f);
    EXPECT_FLOAT_EQ(store.getFloat("НачалВоин_1MaxOpet"), 20.0f);
    EXPECT_FLOAT_EQ(store.getFloat("Rare1"), 1.0f);
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(store.has("Statistika_" + std::to_string(i))) << i;
    EXPECT_EQ(store.getFloat("maxOpet"), 26.0f);
    EXPECT_EQ(store.getFloat("Lvl"), 1.0f);
    EXPECT_EQ(store.getFloat("LvlReawerd"), 1.0f);
    EXPECT_TRUE(store.has("Local"));

    auto& main = game.controller<Game>();
    EXPECT_EQ(main.AllGrumb, 1.0f);
    EXPECT_EQ(main.RealTrofei, 0.0f);
    EXPECT_FALSE(game.node("Canvas/Screens/НачальноеМеню/League").active);
    // A fresh store ends up on screen 5, while a named player stays on 0, as
    // ANamedPlayerKeepsTheirFighterAndLuck checks.
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 5);
}

TEST(GameStart, SeasonFiveIsPutBackToFour) {
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        // The season keys all start from values other than those expected after the reset, so a
        // key the reset skipped would show.
        s.store.setInt("LvlGrumbPass", 5);
        s.store.setInt("GrumbPass4Gold", 1);
        s.store.setInt("LvlRewardPass", 33);
        s.store.setInt("FreeAnims", 12);
        s.store.setInt("PassAnims", 9);
        s.store.setInt("PassCoinMax", 80);
        s.store.setInt("PassCoin", 17);
        s.store.setInt("GloobLoocShans", 6);
        s.store.setInt("Point3GP4Free", 2);
    });
    ProfileStore& store = game.store();
    EXPECT_EQ(store.getInt("Point3GP4Free"), 2) << "per-level reward states are left alone by the start";
    game.frames(1);
    EXPECT_EQ(store.getInt("LvlGrumbPass"), 4);
    EXPECT_EQ(store.getInt("GrumbPass4Gold"), 0);
    EXPECT_EQ(store.getInt("LvlRewardPass"), 0);
    EXPECT_EQ(store.getInt("FreeAnims"), 0);
    EXPECT_EQ(store.getInt("PassAnims"), 0);
    // The reset puts this limit back to its first-run value of 25, not to 0 like the progress keys
    // around it.
    EXPECT_EQ(store.getInt("PassCoinMax"), 25);
    EXPECT_EQ(store.getInt("PassCoin"), 0);
    EXPECT_EQ(store.getInt("GloobLoocShans"), 0);
    // Then the pass's cells run: level 3 is no longer reached, but its reward was claimed and stays so.
    EXPECT_EQ(store.getInt("Point3GP4Free"), 2);
}

TEST(GameStart, ANamedPlayerKeepsTheirFighterAndLuck) {
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setInt("LvlGrumbPass", 4);
        // With the season already at 4 the reset does not run, so the 6 survives, where season 5
        // turned it into 0. Likewise 3.5 would fall back to 0.1 if the first-run values were
        // written over an existing fighter.
        s.store.setInt("GloobLoocShans", 6);
        s.store.setInt("НачалВоин_1Activate", 1);
        s.store.setFloat("НачалВоин_1Jet", 3.5f);
    });
    game.frames(1);
    EXPECT_EQ(game.store().getInt("GloobLoocShans"), 6);
    EXPECT_FLOAT_EQ(game.store().getFloat("НачалВоин_1Jet"), 3.5f);
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 0);
}

TEST(GameStart, DevelopmentBuildGrantsTestCurrencies) {
    GameFixture plain(testing::namedPlayer);
    plain.frames(1);
    EXPECT_EQ(plain.store().getFloat("RealJeton"), 0.0f);
    EXPECT_TRUE(plain.node("Canvas/Screens/НачальноеМеню/Smile").active);

    GameFixture dev([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.system.developmentBuild = true;
    });
    // One frame is enough for the grants, and the same build flag hides the Smile node.
    dev.frames(1);
    EXPECT_EQ(dev.store().getFloat("RealJeton"), 2000000.0f);
    EXPECT_EQ(dev.store().getFloat("RealGems"), 20000.0f);
    EXPECT_FALSE(dev.node("Canvas/Screens/НачальноеМеню/Smile").active);
}

TEST(GameFrame, TopBarShowsNameLeagueAndCounters) {
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setString("ColorName", "a2e4fe");
        // The fraction is cut off for display: 1234.9 shows as 1234, where rounding would give
        // 1235.
        s.store.setFloat("RealMani", 1234.9f);
        s.store.setFloat("RealStarJeton", 7.0f);
        // The trophy total is the sum over the fighters, 300 + 350 = 650, and being above zero it
        // also brings up the league badge.
        s.store.setFloat("НачалВоин_1Trofei", 300.0f);
        s.store.setFloat("ХромВоин_5Trofei", 350.0f);
    });
    game.frames(2);
    EXPECT_EQ(game.node("Canvas/Screens/НачальноеМеню/NamePlate/Name").text->markup, "<COLOR=#a2e4fe>Tester</COLOR>");
    EXPECT_EQ(game.node("Canvas/Counters/ПоказательЗолота/Coins/Text").text->markup, "1234");
    EXPECT_EQ(game.node("Canvas/Screens/GrumbPass/Counters/Coins/Text").text->markup, "1234");
    EXPECT_EQ(game.node("Canvas/Counters/ПоказательЗвездныйЖетонов/StarTokens/Text").text->markup, "7");
    EXPECT_EQ(game.node("Canvas/Screens/НачальноеМеню/Trophies/Text").text->markup, "650");
    EXPECT_TRUE(game.node("Canvas/Screens/НачальноеМеню/League").active);
    EXPECT_EQ(game.node("Canvas/Screens/НачальноеМеню/League/Image").image->picture, "league_1");
    EXPECT_EQ(game.node("Canvas/Screens/НачальноеМеню/League/Numeral").text->markup, "II");
}

TEST(GameFrame, StoreOnlyChangesReachCountersOneFrameLaterStarTokensAtOnce) {
    GameFixture game(testing::namedPlayer);
    game.frames(1);
    game.store().setFloat("RealJeton", 50.0f);
    game.store().setFloat("RealStarJeton", 5.0f);
    // After this frame the token counter still shows the 0 from before the write, while the star
    // tokens already show 5. A test that writes RealJeton straight into the store needs a second
    // frame before it reads the counter.
    game.frames(1);
    EXPECT_EQ(game.node("Canvas/Counters/ПоказательЖетонов/Показатель жетонов/Text").text->markup, "0");
    EXPECT_EQ(game.node("Canvas/Counters/ПоказательЗвездныйЖетонов/StarTokens/Text").text->markup, "5");
    game.frames(1);
    EXPECT_EQ(game.node("Canvas/Counters/ПоказательЖетонов/Показатель жетонов/Text").text->markup, "50");
}

TEST(GameFrame, PendingCoinsWaitForAnIdlePanelAndClosedBox) {
    GameFixture game(testing::namedPlayer);
    game.frames(1);
    auto& reward = game.controller<RewardTrofei>();
    auto& box = game.controller<OpenBox>();
    reward.Mani = 40.0f;
    reward.Activ = 2;
    box.Gold = 25.0f;
    box.OpBox = 1;
    game.frames(3);
    EXPECT_EQ(game.store().getFloat("RealMani"), 0.0f);
    // The box is still open here, so the two pending sums have separate gates: Mani waits for
    // Activ to be 0, Gold for OpBox to be 0. First 40 is paid, then 25 more makes 65.
    reward.Activ = 0;
    game.frames(1);
    EXPECT_EQ(game.store().getFloat("RealMani"), 40.0f);
    EXPECT_EQ(game.controller<ProfilStation>().StatiProgres[4], 40.0f);
    // The pending sum is cleared in the frame that pays it; otherwise the next frame would pay the
    // 40 again.
    EXPECT_EQ(reward.Mani, 0.0f);
    box.OpBox = 0;
    game.frames(1);
    EXPECT_EQ(game.store().getFloat("RealMani"), 65.0f);
    EXPECT_EQ(box.Gold, 0.0f);
}

TEST(GameFrame, BonusRewardsBecomeDoublersOrGems) {
    GameFixture game(testing::namedPlayer);
    game.frames(1);
    auto& bonus = game.controller<BonusReward>();
    bonus.Tips = 1;
    bonus.RewarFloaty = 200.0f;
    game.frames(1);
    EXPECT_EQ(game.store().getFloat("2xJeton"), 200.0f);
    game.frames(1);
    EXPECT_TRUE(game.node("Canvas/Counters/ПоказательЖетонов/Doubler").active);
    EXPECT_EQ(game.node("Canvas/Counters/ПоказательЖетонов/Doubler/Text").text->markup, "200");
    // The badge belongs to the token counter: on a screen without it (the fighter list) it is not drawn.
    game.pastLoading();
    game.controller<Navigation>().NavigatinButton(1);
    game.frames(1);
    // The check includes the parents, because the badge is hidden along with its counter and its
    // own flag may stay on.
    EXPECT_FALSE(game.node("Canvas/Counters/ПоказательЖетонов/Doubler").activeInHierarchy());
    game.controller<Navigation>().NavigatinButton(0);
    game.frames(1);
    EXPECT_TRUE(game.node("Canvas/Counters/ПоказательЖетонов/Doubler").activeInHierarchy());
    bonus.Tips = 2;
    bonus.RewarFloaty = 30.0f;
    // An open box holds back the gems: the 30 stays pending through this frame and is paid in the
    // first one after the box closes.
    game.controller<OpenBox>().OpBox = 1;
    game.frames(1);
    EXPECT_EQ(game.store().getFloat("RealGems"), 0.0f);
    game.controller<OpenBox>().OpBox = 0;
    game.frames(1);
    EXPECT_EQ(game.store().getFloat("RealGems"), 30.0f);
}

TEST(GameFrame, VersionCheckStates) {
    struct Case {
        int ver;
        bool versionLoaded;
        std::string published;
        int error;
        int expectedVer;
        int expectedScreen;
    };
    // Screen 7 in the last column means that the player was not moved. Among these rows a
    // comparison takes place just for Ver 1 with a loaded version and no error. Ver 3 acts on the
    // error and becomes 4, which keeps the return from being repeated; 2 and 6 stay as they are
    // even with 9.9.9 published.
    const Case cases[] = {
        {1, true, "1.0.0", 0, 2, 7},  // equal: confirmed
        {1, true, "1.1.0", 0, 5, 10}, // newer: update notice
        {1, false, "", 0, 1, 7},      // version not known yet: wait
        {1, true, "1.1.0", 1, 1, 7},  // error: no comparison
        {3, true, "1.0.0", 1, 4, 0},  // failed fetch: back to the main screen once
        {3, true, "1.0.0", 0, 3, 7},  {2, true, "9.9.9", 0, 2, 7}, {6, true, "9.9.9", 0, 6, 7},
    };
    for (const Case& c : cases) {
        GameFixture game(testing::namedPlayer);
        // The start gets its frame first, so that it cannot overwrite the state set by hand below;
        // the single frame after that is the one under test.
        game.frames(1);
        auto& main = game.controller<Game>();
        auto& time = game.controller<GlobalTime>();
        game.controller<Navigation>().NavigationInt = 7;
        main.Ver = c.ver;
        time.VersiyLoaded = c.versionLoaded;
        time.Versiy = c.published;
        time.ERROR = c.error;
        game.frames(1);
        EXPECT_EQ(main.Ver, c.expectedVer) << "from " << c.ver << " with " << c.published;
        EXPECT_EQ(game.controller<Navigation>().NavigationInt, c.expectedScreen) << "from " << c.ver;
    }
}

TEST(GameFrame, DeleteHeldWipesOnlyInTheDevelopmentBuild) {
    auto prepare = [](bool dev) {
        // `dev` is captured by value because the returned callback outlives the call that made it.
        return [dev](OfflineServices& s) {
            testing::namedPlayer(s);
            s.system.developmentBuild = dev;
            s.store.setFloat("Statistika_1", 9.0f);
            s.store.setFloat("RealMani", 500.0f);
        };
    };
    GameFixture plain(prepare(false));
    plain.run("key Delete down");
    plain.frames(2);
    EXPECT_EQ(plain.store().getFloat("RealMani"), 500.0f);

    GameFixture dev(prepare(true));
    dev.frames(1);
    // No frame is stepped before the checks: the wipe must be complete by the time the key command
    // returns.
    ASSERT_EQ(dev.run("key Delete down"), "");
    EXPECT_FALSE(dev.store().has("RealMani"));
    EXPECT_FALSE(dev.store().has("НачалВоин_1Activate"));
    // The counters in memory must be cleared together with the store, or later frames would write
    // the 9 back into Statistika_1.
    EXPECT_EQ(dev.controller<ProfilStation>().StatiProgres[0], 0.0f);
    dev.run("key Delete up");
    dev.frames(2);
    EXPECT_EQ(dev.store().getFloat("Statistika_1"), 0.0f) << "the old counters are not written back";
    EXPECT_FALSE(dev.store().has("НачалВоин_1Activate")) << "first-run set-up waits for the next start";
}

} // namespace
} // namespace grumb

namespace grumb {
namespace {

TEST(GameFrame, DailyRewardButtonNeedsAServerTime) {
    testing::GameFixture game(testing::namedPlayer);
    game.pastLoading();
    Node& daily = game.node("Canvas/Screens/НачальноеМеню/DailyButton");
    EXPECT_EQ(game.controller<GlobalTime>().Time, testing::kServerTime);
    EXPECT_TRUE(daily.active);
    // The button follows the time each frame and not just at the start, so emptying a time that
    // was already known hides it again with the next frame.
    game.controller<GlobalTime>().Time.clear();
    game.frames(1);
    EXPECT_FALSE(daily.active);
}

} // namespace
} // namespace grumb

namespace grumb {
namespace {

TEST(PlayerLevel, ExperienceLevelsUpOnceAFrameAndKeepsTheSurplus) {
    testing::GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setFloat("Opet", 60.0f);
        s.store.setFloat("maxOpet", 26.0f);
        s.store.setFloat("Lvl", 1.0f);
    });
    // One level is taken per frame even when the rest would pay for another: 60 - 26 leaves 34 and
    // the limit rises to 30, then 34 - 30 leaves 4 and it rises to 34. In the third frame 4 is
    // below 34, so nothing changes.
    game.frames(1);
    EXPECT_EQ(game.store().getFloat("Lvl"), 2.0f);
    EXPECT_EQ(game.store().getFloat("Opet"), 34.0f);
    EXPECT_EQ(game.store().getFloat("maxOpet"), 30.0f);
    game.frames(1);
    EXPECT_EQ(game.store().getFloat("Lvl"), 3.0f);
    EXPECT_EQ(game.store().getFloat("Opet"), 4.0f);
    EXPECT_EQ(game.store().getFloat("maxOpet"), 34.0f);
    game.frames(1);
    EXPECT_EQ(game.store().getFloat("Lvl"), 3.0f);
}

} // namespace
} // namespace grumb
