// The star pass on the fighter details screen through the real scene: who can run it, each rank's rate
// and cap, accumulation over server time (also across clock jumps), collecting, the flight of the coin
// copies, doubling after an advertisement and the switch-offs.
#include "boxes/ad_reward.h"
#include "core/keys.h"
#include "fighters/fighter_cards.h"
#include "fighters/grumbers_id.h"
#include "online/global_time.h"
#include "platform/scripted_ad_service.h"
#include "progression/pass_paths.h"
#include "progression/star_pass_grumb.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace grumb {
namespace {

using namespace grumb::testing;

// Drives a fighter's star pass from stored values to the coins paid out. The setup writes rank,
// state and start time to the store and scripts the server's time before the game loads; the tests
// then tap the panel and compare its texts, the store and the coin copies in flight. The coins on
// show come from the hours between the stored start and the server's time, times the rank's rate,
// held to the rank's cap. The expected numbers rest on a server time of 2021-02-17 09:59:30,
// unless a test serves another.
const std::string kFighter = "НачалВоин_1";
const std::string kFlights = "Canvas/PassCoinFlights";

struct StarSetup {
    // Rank 6 is the lowest that can run the star pass, at 5 coins an hour and a cap of 10.
    float rank = 6.0f;
    // Stored as ActivesPassCoin: 0 is switched off, 1 is running.
    int state = 0;
    std::string since; // the stored start time; empty = none
    int level = 70;    // the pass level (70 needs 150 pass coins, so collected coins stay visible)
    std::string served = std::string(kServerTime);
    // 2 shows the English labels, 1 the Russian ones.
    int language = 2;
};

StarSetup starSetup(float rank, int state = 0, std::string since = {}, std::string served = std::string(kServerTime),
                    int language = 2) {
    StarSetup s;
    s.rank = rank;
    s.state = state;
    s.since = std::move(since);
    s.served = std::move(served);
    s.language = language;
    return s;
}

// The first fighter's details with its star pass panel open.
std::unique_ptr<GameFixture> starGame(const StarSetup& setup) {
    // The values are in the store before pastLoading, so the game starts from them. The callback
    // holds the setup by reference, and callers pass a temporary that lives only until starGame
    // returns.
    auto game = std::make_unique<GameFixture>([&](OfflineServices& services) {
        namedPlayerWithoutIncome(services);
        ProfileStore& store = services.store;
        store.setInt("LvlGrumbPass", 4);
        store.setInt("Local", setup.language);
        store.setInt("LvlRewardPass", setup.level);
        store.setFloat(kFighter + "Rang", setup.rank);
        store.setInt(kFighter + "ActivesPassCoin", setup.state);
        // With no start time the key is left out altogether rather than stored empty, since the
        // tests tell a missing key apart with has().
        if (!setup.since.empty()) store.setString(kFighter + "TimePass", setup.since);
        services.http.respond("/Pondelix/TimeGlobal.php", setup.served);
    });
    game->pastLoading();
    game->openStarPass(kFighter);
    return game;
}

// Paths are relative to the panel's log node, and the node must carry a text, as the pointer is
// followed unchecked.
std::string shown(GameFixture& game, const std::string& path) {
    return game.node(kStarLog + "/" + path).text->markup;
}

// Each coin copy on its way is one child of the flights node. The count is made signed so that it
// can be used in sums such as 57 - flying.
int flying(GameFixture& game) {
    return static_cast<int>(game.node(kFlights).children().size());
}

// The server's clock moves on: the next time request (every 150 seconds) brings the new time.
void serve(GameFixture& game, const std::string& time) {
    // The answer is replaced before the wait, and 151 seconds is just over the request interval,
    // so one request is sure to fall inside it.
    game.offline().http.respond("/Pondelix/TimeGlobal.php", time);
    game.wait(151.0f);
}

TEST(StarPass, RankFiveCannotRunItRankSixCan) {
    auto low = starGame(starSetup(5.0f));
    EXPECT_TRUE(low->node(kStarPass + "/Panel/Bloc").active);
    low->tap(kStarLog + "/Actives");
    low->frames(2);
    // The tap on the switch is made even though the panel is blocked: the stored state must stay
    // 0.
    EXPECT_EQ(low->store().getInt(kFighter + "ActivesPassCoin"), 0);

    auto six = starGame(starSetup(6.0f));
    EXPECT_FALSE(six->node(kStarPass + "/Panel/Bloc").active);
    EXPECT_EQ(shown(*six, "HourPass/PassCont"), "-");
    six->tap(kStarLog + "/Actives");
    six->frames(2);
    EXPECT_EQ(six->store().getInt(kFighter + "ActivesPassCoin"), 1);
    // Switching on stores the server's time as the start, so counting begins at 0.
    EXPECT_EQ(six->store().getString(kFighter + "TimePass"), std::string(kServerTime));
    EXPECT_EQ(shown(*six, "HourPass/PassCont"), "5");
    EXPECT_EQ(shown(*six, "VAlue/ValText"), "0");
    EXPECT_EQ(six->node(kStarLog + "/Actives").image->picture, "star_pass_on");
}

TEST(StarPass, TheOpenPanelHidesBackAndHomeUntilItCloses) {
    auto game = starGame(starSetup(6.0f));
    EXPECT_FALSE(game->node("Canvas/КнопкаНазад").active);
    EXPECT_FALSE(game->node("Canvas/КнопкаДомой").active);
    game->tap(kStarPass + "/Panel/Close");
    game->frames(2);
    EXPECT_TRUE(game->node("Canvas/КнопкаНазад").active);
    // A closed panel is recognised by its place, more than one canvas height down, and not by its
    // active flag.
    EXPECT_LT(game->node(kStarPass).rect.position.y, -game->scene().canvas.h);
}

TEST(StarPass, EachRankRowSetsItsRateAndCap) {
    // The rows take the first and last rank of each band, so a limit moved by one rank fails: 11
    // still gives 7 an hour, 12 already 8. The last band is probed at 35 alone.
    const struct {
        float rank;
        float perHour;
        int cap;
    } rows[] = {{6, 5, 10},   {7, 5, 10},   {8, 6, 15},   {9, 6, 15},   {10, 7, 20},  {11, 7, 20},
                {12, 8, 25},  {15, 8, 25},  {16, 10, 30}, {19, 10, 30}, {20, 13, 40}, {24, 13, 40},
                {25, 15, 55}, {29, 15, 55}, {30, 20, 70}, {34, 20, 70}, {35, 25, 100}};
    auto game = starGame(starSetup(6.0f));
    auto& pass = game->controller<StarPassGrumb>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rank);
        // The rank changes in the store while the panel stays open; two frames must be enough for
        // the rate, the cap and the shown text to follow.
        game->store().setFloat(kFighter + "Rang", row.rank);
        game->frames(2);
        EXPECT_EQ(pass.HourStar, row.perHour);
        EXPECT_EQ(pass.PassMax, row.cap);
        EXPECT_EQ(shown(*game, "VAlue/MaxBg/Max"), std::to_string(row.cap));
    }
}

TEST(StarPass, CoinsGrowWithServerTimeUpToTheCapAcrossClockJumps) {
    auto game = starGame(starSetup(12.0f, 1, std::string(kServerTime)));
    EXPECT_EQ(shown(*game, "VAlue/ValText"), "0");
    serve(*game, "2021-02-17 10:59:30"); // an hour on
    EXPECT_EQ(shown(*game, "VAlue/ValText"), "8");
    // 25 hours at 8 would make 200 coins, but rank 12 holds 25.
    serve(*game, "2021-02-18 10:59:30"); // a day on: held to the cap
    EXPECT_EQ(shown(*game, "VAlue/ValText"), "25");
    EXPECT_TRUE(game->store().getInt(kFighter + "ActivesPassCoin") == 1);
}

// The start lies about two hours after the server's time. The negative span must count as 0 coins,
// not as a minus, and with nothing to collect the button is off.
TEST(StarPass, AStartTimeAheadOfTheServerCountsNothing) {
    auto game = starGame(starSetup(12.0f, 1, "2021-02-17 12:00:00"));
    EXPECT_EQ(shown(*game, "VAlue/ValText"), "0");
    EXPECT_FALSE(game->node(kStarLog + "/Receive").button->interactable);
}

TEST(StarPass, CollectingOnceFliesEveryCoinToThePassAndKeepsRunning) {
    // Rank 12: 8 an hour, switched on an hour and a half ago.
    auto game = starGame(starSetup(12.0f, 1, "2021-02-17 08:29:30"));
    EXPECT_EQ(shown(*game, "VAlue/ValText"), "12");
    const int before = game->store().getInt("PassCoin");
    game->tap(kStarLog + "/Receive");
    EXPECT_GT(flying(*game), 0);
    // The start time moves to now at the tap, before the coins have landed, so the same hours
    // cannot be collected twice.
    EXPECT_EQ(game->store().getString(kFighter + "TimePass"), std::string(kServerTime));
    game->wait(4.0f);
    EXPECT_EQ(flying(*game), 0);
    EXPECT_EQ(game->store().getInt("PassCoin"), before + 12);
    EXPECT_EQ(game->store().getInt(kFighter + "ActivesPassCoin"), 1);
    EXPECT_EQ(shown(*game, "VAlue/ValText"), "0");
}

// 8208 seconds are 2.28 hours, and 2.28 times 25 is 57, well below the cap of 100, so the cap
// plays no part here.
TEST(StarPass, FiftySevenCoinsLaunchSixteenCopiesAtFirstAndEachArrivalAddsOne) {
    // Rank 35: 25 an hour; 8208 seconds make 57 coins.
    auto game = starGame(starSetup(35.0f, 1, "2021-02-17 07:42:42"));
    EXPECT_EQ(shown(*game, "VAlue/ValText"), "57");
    const int before = game->store().getInt("PassCoin");
    game->tap(kStarLog + "/Receive");
    EXPECT_EQ(flying(*game), 16);
    game->frames(1);
    EXPECT_EQ(flying(*game), 22); // 41 left: five and one
    game->wait(0.3f);
    // After 0.3 seconds all 57 copies are in the air and none has landed yet, so the loop below
    // sees every arrival.
    EXPECT_EQ(flying(*game), 57);
    // The mini pass bar comes up while coins fly.
    EXPECT_GT(game->node(kMiniPass).rect.position.y, 0.0f);
    int arrived = 0;
    // The limit of 600 frames keeps a flight that never ends from hanging the test; the count
    // after the loop then falls short of 57 and fails.
    for (int frame = 0; frame < 600 && flying(*game) > 0; ++frame) {
        game->frames(1);
        const int now = game->store().getInt("PassCoin") - before;
        // Checked on every frame: landed plus flying copies make 57, so a coin is paid in the same
        // frame its copy disappears, even when several land together.
        EXPECT_EQ(now, 57 - flying(*game)) << "each arrival adds one pass coin";
        arrived = now;
    }
    EXPECT_EQ(arrived, 57);
}

// Two hours at 5 an hour fill the cap of 10, and the doubled button pays 20. The double is taken
// from the capped amount, so it may go past the cap.
TEST(StarPass, TheAdvertisementDoublesTheCollection) {
    auto game = starGame(starSetup(6.0f, 1, "2021-02-17 07:59:30")); // 2 hours: the cap, 10
    EXPECT_EQ(shown(*game, "VAlue/ValText"), "10");
    const int before = game->store().getInt("PassCoin");
    game->tap(kStarLog + "/Receive2");
    EXPECT_NE(game->controller<ADReward>().idAds[3], ADReward::Idle); // requested, then showing
    game->wait(17.0f);
    game->offline().ads.close();
    game->wait(5.0f);
    EXPECT_EQ(game->store().getInt("PassCoin"), before + 20);
    EXPECT_EQ(game->controller<ADReward>().idAds[3], ADReward::Idle);
    EXPECT_EQ(game->store().getInt(kFighter + "ActivesPassCoin"), 1);
}

// The two amounts differ on purpose: paying by the fighter on show would give 10 instead of 20 and
// would reset the wrong start time.
TEST(StarPass, TheDoubledCollectionPaysTheFighterItWasAskedFor) {
    // Two fighters run their star pass: the first has 10 coins stored (the cap of rank 6), the second
    // 5. The player asks for the first one's doubled collection and, while the advertisement runs,
    // turns to the second one's details.
    const std::string second = "НачалВоин_2";
    // Declared before the game, which is given its address, so it is destroyed after the game.
    ScriptedAdService ads;
    ads.initialized = true;
    GameFixture game(
        [&](OfflineServices& services) {
            namedPlayerWithoutIncome(services);
            ProfileStore& store = services.store;
            store.setInt("LvlGrumbPass", 4);
            store.setInt("LvlRewardPass", 70);
            store.setInt(second + "Activate", 1);
            store.setFloat(second + "Lvl", 1);
            for (const std::string& f : {kFighter, second}) {
                store.setFloat(f + "Rang", 6);
                store.setInt(f + "ActivesPassCoin", 1);
            }
            store.setString(kFighter + "TimePass", "2021-02-17 07:59:30");
            store.setString(second + "TimePass", "2021-02-17 08:59:30");
        },
        1, nullptr, nullptr, &ads);
    game.pastLoading();
    game.openStarPass(kFighter);
    ASSERT_EQ(shown(game, "VAlue/ValText"), "10");
    const int before = game.store().getInt("PassCoin");
    game.tap(kStarLog + "/Receive2");
    game.frames(3);
    // The advertisement must already be up before the player moves on, or the change of fighter
    // would not fall between request and reward.
    ASSERT_EQ(ads.shown.size(), 1u);
    // Back to the list and into the second fighter's details (its card lies behind the first one's
    // in the turning list: its press area's binding is called), then its star pass.
    game.tap(kStarPass + "/Panel/Close");
    game.frames(2);
    game.tap("Canvas/КнопкаНазад");
    game.frames(3);
    game.controller<FighterCards>().ownedCard(keys::fighterById(second)->index)->StatsGrumbs();
    game.frames(3);
    game.tap("Canvas/Screens/ИнформацияВоина2/StarPassButton");
    game.wait(0.5f);
    // Proves that the second fighter is on show when the advertisement ends; without this the
    // checks below would say nothing about a mix-up.
    ASSERT_EQ(shown(game, "VAlue/ValText"), "5");
    // The test itself decides when the advertisement ends and with which result, so the walk
    // through the screens can take as long as it needs.
    ASSERT_TRUE(ads.finish(AdResult::Finished));
    game.wait(5.0f);
    EXPECT_EQ(game.store().getInt("PassCoin"), before + 20) << "twice the first fighter's 10";
    EXPECT_EQ(game.store().getString(kFighter + "TimePass"), std::string(kServerTime)) << "its coins are taken";
    EXPECT_EQ(game.store().getString(second + "TimePass"), "2021-02-17 08:59:30") << "the shown one keeps its own";
    EXPECT_EQ(shown(game, "VAlue/ValText"), "5");
}

TEST(StarPass, SwitchingOffCollectsFirst) {
    auto game = starGame(starSetup(12.0f, 1, "2021-02-17 08:59:30")); // 8 coins
    const int before = game->store().getInt("PassCoin");
    game->tap(kStarLog + "/Actives");
    game->frames(2);
    EXPECT_EQ(game->store().getInt(kFighter + "ActivesPassCoin"), 0);
    // The start time is removed with the state, so no old hours are left to count at the next
    // switching on.
    EXPECT_FALSE(game->store().has(kFighter + "TimePass"));
    EXPECT_EQ(shown(*game, "VAlue/ValText"), "-");
    game->wait(4.0f);
    // One hour at 8 an hour: the coins still arrive although the star pass is already off.
    EXPECT_EQ(game->store().getInt("PassCoin"), before + 8);
}

// Three hours at 8 would be 24 coins, below the cap of 25. The pass coins must stay as they were,
// so this path differs from the player's own switching off, which pays first.
TEST(StarPass, TheSeasonsEndSwitchesItOffAndDropsTheCoins) {
    auto game = starGame(starSetup(12.0f, 1, "2021-04-23 10:00:00", "2021-04-23 13:00:00"));
    const int before = game->store().getInt("PassCoin");
    EXPECT_EQ(game->store().getInt(kFighter + "ActivesPassCoin"), 0);
    EXPECT_FALSE(game->store().has(kFighter + "TimePass"));
    EXPECT_FALSE(game->node(kStarLog + "/Actives").active);
    game->wait(2.0f);
    EXPECT_EQ(game->store().getInt("PassCoin"), before);
}

TEST(StarPass, WithoutServerTimeTheSwitchIsHiddenAndNothingSwitchesOff) {
    auto game = starGame(starSetup(12.0f, 1, "2021-02-17 08:59:30"));
    // Puts the clock in its error state after a normal start, with a star pass running.
    game->controller<GlobalTime>().ERROR = 1;
    game->frames(2);
    EXPECT_FALSE(game->node(kStarLog + "/Actives").active);
    // The switch is hidden at the season's end too; the stored state tells the two apart, 1 here
    // and 0 there.
    EXPECT_EQ(game->store().getInt(kFighter + "ActivesPassCoin"), 1);
}

TEST(StarPass, LabelsInBothLanguages) {
    auto english = starGame(starSetup(6.0f));
    EXPECT_EQ(shown(*english, "Receive/Text"), "Receiv!");
    EXPECT_EQ(shown(*english, "Receive2/Text"), "Receiv! 2х"); // the Cyrillic "х" in English too
    EXPECT_EQ(shown(*english, "HourPass/Label"), "IN HOUR");
    EXPECT_EQ(shown(*english, "VAlue/Label"), "MAX. STORAGE");
    EXPECT_EQ(english->node(kStarPass + "/Information/Panel/Head/StapInfHour").text->markup, "STARPASS IN HOUR");
    // The empty braces stand for no stored start time, and the final 1 selects Russian.
    auto russian = starGame(starSetup(6.0f, 0, {}, std::string(kServerTime), 1));
    EXPECT_EQ(shown(*russian, "Receive/Text"), "Получить!");
    EXPECT_EQ(shown(*russian, "Receive2/Text"), "Получить! 2х");
    EXPECT_EQ(shown(*russian, "HourPass/Label"), "В ЧАС");
    EXPECT_EQ(shown(*russian, "VAlue/Label"), "МАКС. ХРАНИЛИЩЕ");
    EXPECT_EQ(russian->node(kStarPass + "/Information/Panel/Head/Ranck").text->markup, "РАНГ");
}

} // namespace
} // namespace grumb
