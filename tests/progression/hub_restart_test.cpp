// Rewards that a source has already marked as given (a calendar day, a pass slot, an event day) wait
// in the reward hub until the player closes their panel. A game closed in between must show them
// again on the next start and credit them exactly once.

#include "boxes/open_box.h"
#include "platform/log.h"
#include "platform/sqlite_store_backend.h"
#include "progression/bonus_reward.h"
#include "progression/reward_trofei.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "ui/node.h"

#include <gtest/gtest.h>

#include <string>

namespace grumb {
namespace {

using testing::GameFixture;

const std::string kCoinPanel = "Canvas/RewardPanels/RewardMani";
const std::string kBonusPanel = "Canvas/RewardPanels/RewardBonus";

GameFixture::Prepare calendarPlayer(int streak) {
    return [=](OfflineServices& s) {
        testing::namedPlayerWithoutIncome(s);
        s.store.setInt("Local", 2);
        s.store.setInt("DayRewordes", streak);
        s.http.respond("/Pondelix/TimeGlobal.php", "2021-02-17 12:00:00");
    };
}

// Taps the panel's claim button on every frame until the panel has gone.
void closePanel(GameFixture& game, const std::string& panel) {
    for (int i = 0; i < 600 && game.node(panel).activeInHierarchy(); ++i) game.run("try tap " + panel + "/Panel/Claim");
    game.frames(3);
}

TEST(HubRestart, ACalendarRewardOnScreenWhenTheGameClosesIsPaidOnceAfterTheRestart) {
    struct Case {
        const char* what;
        int streak; // the day claimed is streak + 1
        const char* panel;
        const char* key;
        float amount;
    };
    const Case cases[] = {
        {"coins of day 1", 0, "Canvas/RewardPanels/RewardMani", "RealMani", 100},
        {"doublers of day 2", 1, "Canvas/RewardPanels/RewardBonus", "2xJeton", 100},
        {"gems of day 4", 3, "Canvas/RewardPanels/RewardBonus", "RealGems", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder folder;
        Log log;
        float before = 0.0f;
        {
            auto opened = openSqliteProfile(folder / "profile.db", log);
            ASSERT_TRUE(opened.backend) << opened.error;
            GameFixture game(calendarPlayer(c.streak), 1, std::move(opened.backend));
            game.pastLoading();
            before = game.store().getFloat(c.key);
            game.tap("Canvas/Screens/НачальноеМеню/DailyButton");
            game.frames(2);
            game.tap("Canvas/Screens/DayReawrds/Ежидневка/Claim");
            game.frames(3);
            ASSERT_TRUE(game.node(c.panel).activeInHierarchy());
            EXPECT_EQ(game.store().getInt("DayRewordes"), c.streak + 1) << "the day is given";
            game.store().flush();
        } // closed with the panel on screen
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "first restart" : "second restart");
            auto reopened = openSqliteProfile(folder / "profile.db", log);
            ASSERT_TRUE(reopened.backend);
            GameFixture game(calendarPlayer(c.streak + 1), 1, std::move(reopened.backend));
            game.pastLoading();
            if (run == 0) {
                ASSERT_TRUE(game.node(c.panel).activeInHierarchy()) << "the reward is shown again";
                closePanel(game, c.panel);
            }
            EXPECT_FALSE(game.node(c.panel).activeInHierarchy());
            EXPECT_EQ(game.store().getFloat(c.key), before + c.amount);
            game.store().flush();
        }
    }
}

// Day 5 of the calendar gives 30 power points through the picker. A game closed before the choice, or
// while the points are being counted into the chosen fighter, offers what is left again at the next
// start; the fighter ends with exactly 30 more.
TEST(HubRestart, CalendarPowerPointsAreNeitherLostNorGrantedTwiceAcrossARestart) {
    const std::string picker = "Canvas/RewardPanels/RewerPointObj";
    const std::string entry = picker + "/List/Entry_НачалВоин_1/Spase/Press";
    const std::string skip = "Canvas/BoxOpening/Lpoint/Skip";
    struct Case {
        const char* what;
        int countedFrames; // frames after the first point is counted; -1: closed before the choice
    };
    const Case cases[] = {{"closed before the choice", -1}, {"closed while counting up", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder folder;
        Log log;
        float before = 0.0f;
        {
            auto opened = openSqliteProfile(folder / "profile.db", log);
            ASSERT_TRUE(opened.backend) << opened.error;
            GameFixture game(calendarPlayer(4), 1, std::move(opened.backend));
            game.pastLoading();
            before = game.store().getFloat("НачалВоин_1MAXopet");
            game.tap("Canvas/Screens/НачальноеМеню/DailyButton");
            game.frames(2);
            game.tap("Canvas/Screens/DayReawrds/Ежидневка/Claim");
            game.frames(3);
            ASSERT_TRUE(game.node(picker).activeInHierarchy());
            if (c.countedFrames >= 0) {
                game.tap(entry);
                for (int i = 0; i < 600 && game.store().getFloat("НачалВоин_1MAXopet") == before; ++i) game.frames(1);
                game.frames(c.countedFrames);
                const float counted = game.store().getFloat("НачалВоин_1MAXopet") - before;
                ASSERT_GT(counted, 0.0f);
                ASSERT_LT(counted, 30.0f) << "the count-up is still running";
            }
            game.store().flush();
        }
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "first restart" : "second restart");
            auto reopened = openSqliteProfile(folder / "profile.db", log);
            ASSERT_TRUE(reopened.backend);
            GameFixture game(calendarPlayer(5), 1, std::move(reopened.backend));
            game.pastLoading();
            if (run == 0) {
                ASSERT_TRUE(game.node(picker).activeInHierarchy()) << "the rest is offered again";
                game.tap(entry);
                game.wait(4.0f);
                game.run("try tap " + skip);
                game.wait(1.0f);
                game.run("try tap " + skip);
                game.frames(3);
            }
            EXPECT_FALSE(game.node(picker).activeInHierarchy());
            EXPECT_EQ(game.store().getFloat("НачалВоин_1MAXopet"), before + 30.0f);
            game.store().flush();
        }
    }
}

// Day 10 of the calendar gives two boxes: the first opens at once, the second waits for it. A game closed
// during the first opening goes on with it at the next start and still owes the second box, only once.
TEST(HubRestart, ABoxWaitingBehindAnOpeningIsStillOwedAfterARestart) {
    testing::TempFolder folder;
    Log log;
    {
        auto opened = openSqliteProfile(folder / "profile.db", log);
        ASSERT_TRUE(opened.backend) << opened.error;
        GameFixture game(calendarPlayer(9), 1, std::move(opened.backend));
        game.pastLoading();
        game.tap("Canvas/Screens/НачальноеМеню/DailyButton");
        game.frames(2);
        game.tap("Canvas/Screens/DayReawrds/Ежидневка/Claim");
        for (int i = 0; i < 600 && game.controller<OpenBox>().OpBox == 0; ++i) game.frames(1);
        ASSERT_EQ(game.controller<OpenBox>().OpBox, 1) << "the first box opens";
        ASSERT_EQ(game.controller<OpenBox>().BoxSkoc, 1) << "the second waits";
        game.store().flush();
    }
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first restart" : "second restart");
        auto reopened = openSqliteProfile(folder / "profile.db", log);
        ASSERT_TRUE(reopened.backend);
        GameFixture game(calendarPlayer(10), 1, std::move(reopened.backend));
        game.pastLoading();
        const OpenBox& box = game.controller<OpenBox>();
        for (int i = 0; i < 600 && box.OpBox == 0; ++i) game.frames(1);
        if (run == 0) {
            EXPECT_EQ(box.OpBox, 1) << "the running box goes on";
            EXPECT_EQ(box.BoxSkoc, 1) << "the second still waits";
            // Opens both to the end, tapping on every frame.
            for (int i = 0; i < 60 * 60 && (box.OpBox != 0 || box.BoxSkoc != 0); ++i) {
                game.run("try tap Canvas/BoxOpening/But");
                game.run("try tap Canvas/BoxOpening/Lpoint/Skip");
                game.frames(1);
            }
            ASSERT_EQ(box.OpBox, 0);
            game.frames(3);
        } else {
            EXPECT_EQ(box.OpBox, 0) << "nothing more is owed";
        }
        game.store().flush();
    }
}

// Coins collected from the star pass fly to the pass for about two seconds and count as they land; the
// fighter's store was emptied at the collection. A game closed while they fly still has every coin at
// the next start.
TEST(HubRestart, StarPassCoinsInFlightWhenTheGameClosesAreAllCountedAfterTheRestart) {
    const std::string fighter = "НачалВоин_1";
    auto player = [&](OfflineServices& s) {
        testing::namedPlayerWithoutIncome(s);
        s.store.setInt("Local", 2);
        s.store.setInt("LvlGrumbPass", 4);
        s.store.setInt("LvlRewardPass", 70); // level 70 needs 150 pass coins: the coins stay visible
        s.store.setFloat(fighter + "Rang", 12.0f);
        s.store.setInt(fighter + "ActivesPassCoin", 1);
        if (!s.store.has(fighter + "TimePass")) s.store.setString(fighter + "TimePass", "2021-02-17 08:29:30");
        s.http.respond("/Pondelix/TimeGlobal.php", std::string(testing::kServerTime));
    };
    testing::TempFolder folder;
    Log log;
    int before = 0;
    {
        auto opened = openSqliteProfile(folder / "profile.db", log);
        ASSERT_TRUE(opened.backend) << opened.error;
        GameFixture game(player, 1, std::move(opened.backend));
        game.pastLoading();
        before = game.store().getInt("PassCoin");
        game.openStarPass(fighter);
        game.tap("Canvas/Screens/ИнформацияВоина2/StarPass/Panel/Log/Receive");
        game.frames(10);
        ASSERT_LT(game.store().getInt("PassCoin"), before + 12) << "coins are still in flight";
        game.store().flush();
    }
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first restart" : "second restart");
        auto reopened = openSqliteProfile(folder / "profile.db", log);
        ASSERT_TRUE(reopened.backend);
        GameFixture game(player, 1, std::move(reopened.backend));
        game.pastLoading();
        game.wait(3.0f);
        EXPECT_EQ(game.store().getInt("PassCoin"), before + 12);
        game.store().flush();
    }
}

// A rewarded advertisement watched to its end pays when the store is next open (the back key may have
// left the store while it ran). A game closed before that still owes the reward, once.
TEST(HubRestart, AnAdvertisementWatchedAwayFromTheStoreIsPaidAfterARestart) {
    const std::string store = "Canvas/Screens/НачальноеМеню/Menu/Store";
    testing::TempFolder folder;
    Log log;
    float before = 0.0f;
    {
        auto opened = openSqliteProfile(folder / "profile.db", log);
        ASSERT_TRUE(opened.backend) << opened.error;
        GameFixture game(calendarPlayer(0), 1, std::move(opened.backend));
        game.pastLoading();
        before = game.store().getFloat("RealMani");
        game.tap(store);
        game.frames(2);
        game.tap("Canvas/Screens/Магазин/Offers/AdCoins/Buy");
        game.wait(2.0f);
        ASSERT_TRUE(game.node("Canvas/Advert").activeInHierarchy());
        ASSERT_EQ(game.run("key Escape down"), "");
        game.run("key Escape up");
        game.wait(16.0f);
        game.tap("Canvas/Advert/Close");
        game.frames(3);
        ASSERT_EQ(game.store().getFloat("RealMani"), before) << "paid only when the store opens";
        game.store().flush();
    }
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first restart" : "second restart");
        auto reopened = openSqliteProfile(folder / "profile.db", log);
        ASSERT_TRUE(reopened.backend);
        GameFixture game(calendarPlayer(0), 1, std::move(reopened.backend));
        game.pastLoading();
        game.tap(store);
        game.frames(3);
        EXPECT_EQ(game.store().getFloat("RealMani"), before + 250.0f);
        game.store().flush();
    }
}

// The same reward stays due when another advertisement is asked for before the store opens again: the
// star pass's doubled collection, say.
TEST(HubRestart, AnAdvertisementRewardStaysDueWhenTheStarPassAsksForAnother) {
    const std::string fighter = "НачалВоин_1";
    GameFixture game([&](OfflineServices& s) {
        calendarPlayer(0)(s);
        s.store.setFloat(fighter + "Rang", 12.0f);
        s.store.setInt(fighter + "ActivesPassCoin", 1);
        s.store.setString(fighter + "TimePass", "2021-02-17 10:29:30");
    });
    game.pastLoading();
    const float before = game.store().getFloat("RealMani");
    game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
    game.frames(2);
    game.tap("Canvas/Screens/Магазин/Offers/AdCoins/Buy");
    game.wait(2.0f);
    ASSERT_EQ(game.run("key Escape down"), "");
    game.run("key Escape up");
    game.wait(16.0f);
    game.tap("Canvas/Advert/Close");
    game.frames(3);
    game.openStarPass(fighter);
    game.tap("Canvas/Screens/ИнформацияВоина2/StarPass/Panel/Log/Receive2");
    game.frames(3);
    game.tap("Canvas/Screens/ИнформацияВоина2/StarPass/Panel/Close");
    game.wait(1.0f);
    game.tap("Canvas/КнопкаДомой");
    game.frames(2);
    game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
    game.frames(3);
    EXPECT_EQ(game.store().getFloat("RealMani"), before + 250.0f);
}

} // namespace
} // namespace grumb
