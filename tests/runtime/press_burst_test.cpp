// Two presses of one button delivered before one frame, as a quick thumb (or a frame that stalled)
// delivers them: on every purchase and claim button the frame acts once, and the second press meets
// the state the first one left on the next frame. Buttons that may rightly act again do so once
// more; the others refuse the second press.
#include "core/game.h"
#include "fighters/fighter_list_paths.h"
#include "fighters/profil_station.h"
#include "progression/pass_paths.h"
#include "progression/road_paths.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace grumb {
namespace {

using namespace grumb::testing;

// Delivers several presses of one button before a single frame and counts how often the game acts
// on them. The first test walks a table: every case starts a game of its own, fills the profile,
// reaches the button with script commands, and compares a counter before the burst, after its
// first frame and after thirty more. The second test sends ten taps to the main screen and follows
// the tokens they start until they land and are credited. Both read the outcome from the profile
// store or from the controllers, not from the drawn picture.
const std::string kStore = "Canvas/Screens/Магазин/Offers/";
const std::string kDetails = "Canvas/Screens/ИнформацияВоина2/";
const std::string kOpenStore = "tap Canvas/Screens/НачальноеМеню/Menu/Store";
const std::string kOpenFighter = "tap Canvas/Screens/ScrollGrumbers/DragArea/List/Card_НачалВоин_1/Face/Open";

float number(GameFixture& game, const std::string& key) {
    return game.store().getFloat(key);
}
// For keys kept as integers, such as the day flags and PassCoin. The value is turned into a float
// so that every case can count in the same type.
float whole(GameFixture& game, const std::string& key) {
    return static_cast<float>(game.store().getInt(key));
}
// The road box case counts with index 0, the free big box of the pass with 1 and the paid mega box
// with 2.
float statistic(GameFixture& game, size_t index) {
    return game.controller<ProfilStation>().StatiProgres[index];
}

// One button and all that is needed to test it. An empty fill leaves the starting profile as it
// is, and an empty reach means the button can be pressed from the main screen.
struct Case {
    const char* button;
    std::function<void(ProfileStore&)> fill;
    std::vector<std::string> reach; // script commands from the main screen to the button
    std::string press;
    std::function<float(GameFixture&)> acted; // grows by one each time the button acts
    float inAll;                              // how often it acts once both presses are delivered
};

TEST(PressBurst, TwoPressesInOneFrameActOnceOnEveryPurchaseAndClaimButton) {
    // A counter turns a balance into a number of actions by dividing what was spent by the price.
    // For the store box one purchase leaves 900 of 1000, and (1000 - 900) / 100 is 1. The balance
    // would pay for ten boxes, so the expected total of 1 does not come from running out of money.
    // The star token may be bought again, so its total is 2.
    const Case cases[] = {
        {"store box",
         [](ProfileStore& s) { s.setFloat("RealJeton", 1000); },
         {kOpenStore},
         kStore + "StoreBox/Buy",
         [](GameFixture& g) { return (1000 - number(g, "RealJeton")) / 100; },
         1},
        {"store big box",
         [](ProfileStore& s) { s.setFloat("RealStarJeton", 100); },
         {kOpenStore},
         kStore + "StoreBigBox/Buy",
         [](GameFixture& g) { return (100 - number(g, "RealStarJeton")) / 10; },
         1},
        {"store mega box",
         [](ProfileStore& s) { s.setFloat("RealGems", 800); },
         {kOpenStore},
         kStore + "StoreMegaBox/Buy",
         [](GameFixture& g) { return (800 - number(g, "RealGems")) / 80; },
         1},
        {"store star token",
         [](ProfileStore& s) { s.setFloat("RealJeton", 1000); },
         {kOpenStore},
         kStore + "StoreStarToken/Buy",
         [](GameFixture& g) { return number(g, "RealStarJeton"); },
         2},
        {"store gems for coins",
         [](ProfileStore& s) { s.setFloat("RealMani", 1000); },
         {kOpenStore},
         kStore + "StoreGems1/Buy",
         [](GameFixture& g) { return (1000 - number(g, "RealMani")) / 300; },
         2},
        {"store coins for gems",
         [](ProfileStore& s) { s.setFloat("RealGems", 100); },
         {kOpenStore},
         kStore + "StoreCoins1/Buy",
         [](GameFixture& g) { return (100 - number(g, "RealGems")) / 20; },
         2},
        {"store advertisement for coins",
         {},
         {kOpenStore, "wait 2"},
         kStore + "AdCoins/Buy",
         [](GameFixture& g) { return static_cast<float>(g.offline().ads.showCount()); },
         1},
        {"event day",
         {},
         {"settle 5", "frames 15", "tap Canvas/Screens/НачальноеМеню/LunarButton", "frames 2"},
         "Canvas/Лунный новый год/Panel/Slide/Card/Claim",
         [](GameFixture& g) {
             // Adds up the flags of all eight days, so the count grows by one whichever day the
             // card claims.
             float claimed = 0;
             for (int day = 0; day < 8; ++day) claimed += whole(g, "Lunarnewyear" + std::to_string(day));
             return claimed;
         },
         1},
        {"fighter upgrade at 50/50 points",
         [](ProfileStore& s) {
             // Exactly the 50 points the upgrade asks for. The level starts at 3, which the
             // counter subtracts, so one upgrade reads 4 - 3 = 1.
             s.setFloat("RealMani", 945);
             s.setFloat("НачалВоин_1Lvl", 3);
             s.setFloat("НачалВоин_1RealOpet", 50);
         },
         {"tap " + kFightersButton, "frames 2", kOpenFighter, "frames 2"},
         kDetails + "Power/Upgrade",
         [](GameFixture& g) { return number(g, "НачалВоин_1Lvl") - 3; },
         1},
        {"fighter trophy",
         [](ProfileStore& s) { s.setFloat("RealMani", 1000); },
         {"tap " + kFightersButton, "frames 2", kOpenFighter, "frames 2"},
         kDetails + "Trophies/Buy",
         [](GameFixture& g) { return number(g, "НачалВоин_1Trofei"); },
         2},
        {"daily reward",
         {},
         {"tap Canvas/Screens/НачальноеМеню/DailyButton", "frames 2"},
         "Canvas/Screens/DayReawrds/Ежидневка/Claim",
         [](GameFixture& g) { return whole(g, "DayRewordes"); },
         1},
        {"road box",
         [](ProfileStore& s) { s.setFloat("НачалВоин_1Trofei", 5); },
         {},
         kRoadClaim,
         [](GameFixture& g) { return statistic(g, 0); },
         1},
        {"road coin panel",
         [](ProfileStore& s) {
             // The tap on the road's claim button belongs to the way there; the burst goes to the
             // button of the panel it opens. The counter subtracts the starting 4, so one claim
             // reads 1.
             s.setFloat("LvlReawerd", 4);
             s.setFloat("НачалВоин_1Trofei", 30);
         },
         {"tap " + kRoadClaim, "frames 3"},
         kCoinPanelClaim,
         [](GameFixture& g) { return number(g, "LvlReawerd") - 4; },
         1},
        {"road bonus panel",
         [](ProfileStore& s) {
             // As with the coin panel, the road is tapped on the way and the burst meets the bonus
             // panel's own button. The 7 set here has to match the 7 the counter subtracts.
             s.setFloat("LvlReawerd", 7);
             s.setFloat("НачалВоин_1Trofei", 100);
         },
         {"tap " + kRoadClaim, "frames 3"},
         kBonusPanelClaim,
         [](GameFixture& g) { return number(g, "LvlReawerd") - 7; },
         1},
        {"pass free big box",
         {},
         {"tap " + kMiniPass, "wait 3.5"},
         passSlot(0, "Free"),
         [](GameFixture& g) { return statistic(g, 1); },
         1},
        {"pass paid mega box",
         [](ProfileStore& s) {
             s.setInt("LvlRewardPass", 3);
             s.setInt("GrumbPass4Gold", 1);
         },
         {"tap " + kMiniPass, "wait 3.5"},
         passSlot(2, "Pass"),
         [](GameFixture& g) { return statistic(g, 2); },
         1},
        {"star pass collection",
         [](ProfileStore& s) {
             // Rank 12: 8 an hour, on for an hour and a half: 12 coins.
             s.setFloat("НачалВоин_1Rang", 12);
             s.setInt("НачалВоин_1ActivesPassCoin", 1);
             s.setString("НачалВоин_1TimePass", "2021-02-17 08:29:30");
             s.setInt("LvlRewardPass", 70);
         },
         {"tap " + kFightersButton, "frames 2", kOpenFighter, "frames 2", "tap " + kDetails + "StarPassButton",
          "wait 0.5"},
         kStarLog + "/Receive",
         [](GameFixture& g) {
             // Adds the coins in the store to those the navigation holds, so the sum stays the
             // same when coins pass from one to the other. One collection of 12 coins reads as 12
             // / 12 = 1.
             return static_cast<float>(g.store().getInt("PassCoin") + g.controller<Navigation>().PassCoin) / 12;
         },
         1},
        {"pass pass coin",
         [](ProfileStore& s) { s.setFloat("RealJeton", 100); },
         {"tap " + kMiniPass, "wait 3.5"},
         kPassScreen + "/PassBar/BuyCoin",
         [](GameFixture& g) { return whole(g, "PassCoin"); },
         2},
        {"pass level",
         [](ProfileStore& s) { s.setFloat("RealGems", 300); },
         {"tap " + kMiniPass, "wait 3.5", "tap " + kPassScreen + "/PassBar/BuyLevel"},
         kPassScreen + "/PanelNextLvl/Panel/Buy",
         [](GameFixture& g) { return (300 - number(g, "RealGems")) / 30; },
         1},
        {"pass paid track",
         [](ProfileStore& s) { s.setFloat("RealGems", 1000); },
         {"tap " + kMiniPass, "wait 3.5", "tap " + kPassScreen + "/Tracks/Activate"},
         kPassScreen + "/PanelBuyGp/Panel/Pass/Buy",
         [](GameFixture& g) { return (1000 - number(g, "RealGems")) / 169; },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The counters take every change of a balance for a press, so the profile must not earn
        // anything on its own while a case runs.
        GameFixture game([&](OfflineServices& s) {
            namedPlayerWithoutIncome(s);
            // Set ahead of the case's own fill, which can therefore still replace it.
            s.store.setInt("LvlGrumbPass", 4);
            // Calling an empty std::function throws, and several cases have nothing to fill in.
            if (c.fill) c.fill(s.store);
        });
        game.pastLoading();
        // A step that fails ends the whole test, the later cases included, because a burst on a
        // button that was not reached would prove nothing.
        for (const std::string& command : c.reach) ASSERT_EQ(game.run(command), "") << command;
        // Read after the way to the button, so that whatever those commands changed is not counted
        // as a press.
        const float before = c.acted(game);
        // The burst command steps one frame itself, so the check that follows sees the state right
        // after the frame that received both presses.
        ASSERT_EQ(game.run("burst 2 " + c.press), "");
        EXPECT_EQ(c.acted(game) - before, 1.0f) << "the frame takes one press";
        // The second press needs just the next frame; the remaining ones would show an action that
        // comes late or repeats.
        game.frames(30);
        EXPECT_EQ(c.acted(game) - before, c.inAll) << "the second press meets the first one's result";
    }
}

TEST(PressBurst, AFastTappersTapsAllCountOneAFrame) {
    // Ten taps on the main screen reach the game before one frame: none is lost, each starts its
    // token on a frame of its own, and all ten are credited.
    GameFixture game(namedPlayerWithoutIncome);
    game.pastLoading();
    Game& main = game.controller<Game>();
    // The balance is taken before the burst, so the final check measures the ten tokens alone.
    const float tokens = game.store().getFloat("RealJeton");
    ASSERT_EQ(game.run("burst 10 Canvas/Screens/НачальноеМеню/TapArea"), "");
    // The burst has already stepped the first frame, so the loop starts at 1 with one token under
    // way. It checks before it steps: nine more frames bring the count to 10, with no token
    // landing in between.
    for (int frame = 1; frame < 10; ++frame) {
        EXPECT_EQ(main.JetonPrifab, static_cast<float>(frame));
        game.frames(1);
    }
    EXPECT_EQ(main.JetonPrifab, 10.0f);
    // The count falls back to zero as the tokens land, and the balance is compared only then.
    ASSERT_TRUE(game.framesUntil([&] { return main.JetonPrifab == 0.0f; }, "the tokens to land"));
    EXPECT_EQ(game.store().getFloat("RealJeton"), tokens + 10.0f);
}

} // namespace
} // namespace grumb
