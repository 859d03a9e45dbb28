// The Lunar New Year event through the real scene, at the boundaries of its dates and through its
// claims: boxes go to the box opening, coins, doublers and gems to the reward hub.
#include "boxes/open_box.h"
#include "fighters/profil_station.h"
#include "online/global_time.h"
#include "online/lunarnewyear.h"
#include "platform/sqlite_store_backend.h"
#include "progression/bonus_reward.h"
#include "progression/reward_trofei.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "ui/node.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

using testing::GameFixture;

// Ends with a slash so that the name of a part can be appended directly; kEntry has none, so its
// child is reached with "/Time".
constexpr const char* kCard = "Canvas/Лунный новый год/Panel/Slide/Card/";
constexpr const char* kEntry = "Canvas/Screens/НачальноеМеню/LunarButton";

// A named player whose server tells `time` (empty: the time request fails).
GameFixture::Prepare at(std::string time, std::string language = "en") {
    // Captures by value because the returned function runs after at() has ended, when references
    // to time and language would dangle.
    return [=](OfflineServices& s) {
        testing::namedPlayer(s);
        s.system.language = language;
        if (time.empty())
            s.http.fail("/Pondelix/TimeGlobal.php", "no route to host");
        else
            s.http.respond("/Pondelix/TimeGlobal.php", time);
    };
}

// Returns the raw markup, so expected texts have to include their COLOR tags.
std::string text(GameFixture& game, const std::string& inCard) {
    return game.node(kCard + inCard).text->markup;
}

// The kinds shown in the current-reward and preview blocks (-1: none).
std::pair<int, int> shownKinds(GameFixture& game) {
    // -1 is kept when none of the six elements of a block is active, as in the preview on the last
    // day, which has no following reward.
    std::pair<int, int> out{-1, -1};
    for (int k = 0; k < 6; ++k) {
        if (game.node(std::string(kCard) + "Current/Kind" + std::to_string(k)).active) out.first = k;
        if (game.node(std::string(kCard) + "Next/Kind" + std::to_string(k)).active) out.second = k;
    }
    return out;
}

// Leaves the loading screen before tapping, then runs one frame so that the card is up to date
// when its texts are read.
void openPanel(GameFixture& game) {
    game.pastLoading();
    game.tap(kEntry);
    game.frames(1);
}

// An event day runs from 10:00 to 10:00, and Id is the number of whole days since 15 February
// 10:00. One second before that it is -1; on 22 February at 10:00 it is 7, the last open day; 24
// hours later it is 8 and the event is over.
TEST(LunarEvent, TheScheduleAtTheBoundariesOfItsDates) {
    struct Case {
        const char* time;
        int id;
        int open;
        int kind, next; // shown kind elements
        int value, nextValue;
        const char* day;
        const char* nextDay;
    };
    const Case cases[] = {
        {"2021-02-15 09:59:59", -1, 0, -1, -1, 0, 0, "", ""},
        {"2021-02-15 10:00:00", 0, 1, 0, 1, 5, 500, "DAY 15", "DAY 16"},
        {"2021-02-16 11:00:00", 1, 1, 1, 2, 500, 3, "DAY 16", "DAY 17"},
        {"2021-02-22 10:00:00", 7, 1, 5, -1, 2, 2, "DAY 22", "DAY 23"},
        {"2021-02-23 09:59:59", 7, 1, 5, -1, 2, 2, "DAY 22", "DAY 23"},
        {"2021-02-23 10:00:00", 8, 0, -1, -1, 2, 2, "", ""},
        {"2021-02-24 00:00:00", 8, 0, -1, -1, 2, 2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        GameFixture game(at(c.time));
        game.pastLoading();
        Lunarnewyear& event = game.controller<Lunarnewyear>();
        EXPECT_EQ(event.Id, c.id);
        EXPECT_EQ(event.lunyearOpen, c.open);
        EXPECT_EQ(game.node(kEntry).active, c.open == 1) << "the main screen's event button";
        EXPECT_EQ(game.node("Canvas/Background").image->picture, c.open ? "Лунные обои" : "background_ox_tex");
        // Only a finished event, Id 8 here, has to hide the panel itself. Before the start, Id is
        // -1 and this check is passed over.
        if (c.id > 7) {
            EXPECT_FALSE(game.node("Canvas/Лунный новый год/Panel").active) << "hidden for good";
        }
        // A closed event has no button to tap, so the reward columns of these rows are never
        // compared.
        if (c.open == 0) continue;
        game.tap(kEntry);
        game.frames(1);
        EXPECT_EQ(shownKinds(game), std::make_pair(c.kind, c.next));
        EXPECT_EQ(text(game, "Current/Value"), std::to_string(c.value));
        EXPECT_EQ(text(game, "Next/Value"), std::to_string(c.nextValue)) << "the last day keeps 2 as the next amount";
        EXPECT_EQ(text(game, "Current/Day"), c.day);
        EXPECT_EQ(text(game, "Next/Day"), c.nextDay);
    }
}

TEST(LunarEvent, CountdownsAndTheDayChangeAtTen) {
    // Thirty seconds before the change at 10:00, the 17th still counts as day 16. The event ends
    // on 23 February at 10:00, 6 days and 30 seconds away, hence 6 days and 0 hours on the button
    // and 30 in Timer.
    GameFixture game(at("2021-02-17 09:59:30", "ru"));
    openPanel(game);
    Lunarnewyear& event = game.controller<Lunarnewyear>();
    EXPECT_EQ(event.Id, 1);
    EXPECT_EQ(text(game, "Title"), "НАГРАДЫ ЛУННОГО НОВОГО ГОДА");
    EXPECT_EQ(text(game, "Current/Day"), "ДЕНЬ 16");
    EXPECT_EQ(text(game, "NextDayIn/Text"), "0ч. 0м.");
    EXPECT_EQ(game.node(kEntry + std::string("/Time")).text->markup, "6д. 0ч.");
    EXPECT_EQ(event.Timer, 30);
    EXPECT_EQ(text(game, "Claim/Text"), "<COLOR=#00BF32>ПОЛУЧИТЬ!</COLOR>");

    // The next time reply, 150 seconds on, is past 10:00: the day turns.
    game.offline().http.respond("/Pondelix/TimeGlobal.php", std::string("2021-02-17 10:00:00"));
    // One second more than the interval makes sure that the new reply has been asked for and read.
    game.wait(GlobalTime::kTimeInterval + 1.0f);
    EXPECT_EQ(event.Id, 2);
    EXPECT_EQ(shownKinds(game), std::make_pair(2, 3)) << "day 1's coins replaced by day 2's big boxes";
    EXPECT_EQ(text(game, "Current/Day"), "ДЕНЬ 17");
    EXPECT_EQ(text(game, "NextDayIn/Text"), "0ч. 0м.") << "a whole day left reads as 24 hours' remainder";

    // From 20:30 to 10:00 the next morning is 13 hours 30 minutes. Day 7 is the last one, so the
    // countdown to the next day and the one to the end of the event show the same value.
    game.offline().http.respond("/Pondelix/TimeGlobal.php", std::string("2021-02-22 20:30:00"));
    game.wait(GlobalTime::kTimeInterval + 1.0f);
    EXPECT_EQ(event.Id, 7);
    EXPECT_EQ(text(game, "NextDayIn/Text"), "13ч. 30м.");
    EXPECT_EQ(game.node(kEntry + std::string("/Time")).text->markup, "13ч. 30м.") << "under a day: hours and minutes";
}

TEST(LunarEvent, ClosedWithoutServerTimeAndWhileTheTimeServiceIsInError) {
    {
        GameFixture game(at(""));
        game.wait(3.0f);
        EXPECT_EQ(game.controller<Lunarnewyear>().Id, -1);
        EXPECT_EQ(game.controller<Lunarnewyear>().lunyearOpen, 0);
        EXPECT_FALSE(game.node(kEntry).active);
    }
    GameFixture game(at("2021-02-18 12:00:00"));
    openPanel(game);
    Lunarnewyear& event = game.controller<Lunarnewyear>();
    ASSERT_EQ(event.Id, 3);
    // Sets only the flag, without a failed request. The event has to react to ERROR by itself
    // within one frame, closing and dropping Id back to -1.
    game.controller<GlobalTime>().ERROR = 1;
    game.frames(1);
    EXPECT_EQ(event.Id, -1);
    EXPECT_EQ(event.Activ, 0);
    EXPECT_EQ(event.lunyearOpen, 0);
    EXPECT_FALSE(game.node(kEntry).active);
    // A claim now cannot pay the day a second time later.
    game.scene().methods().call(MethodCall{"Lunarnewyear.ExploidReward", false, 0, {}});
    game.frames(1);
    EXPECT_EQ(game.controller<BonusReward>().RewarFloaty, 0.0f);
    // The key of a claim is "Lunarnewyear" followed by Id, so a claim accepted while closed would
    // be stored under -1.
    EXPECT_FALSE(game.store().has("Lunarnewyear-1"));
    game.controller<GlobalTime>().ERROR = 0;
    // Ten frames are far less than the 150-second interval, so the event reopens without waiting
    // for the next regular request. 18 February 12:00 is 3 days and 2 hours after the start, which
    // gives Id 3 again.
    game.frames(10);
    EXPECT_EQ(event.Id, 3) << "reopens on the right day once the error has cleared";
    EXPECT_EQ(event.lunyearOpen, 1);
}

TEST(LunarEvent, EachKindOfClaimIsHandedOverOnceADay) {
    struct Case {
        const char* time;
        int day;
        const char* what;
    };
    const Case cases[] = {
        {"2021-02-15 12:00:00", 0, "five boxes"},  {"2021-02-16 12:00:00", 1, "500 coins"},
        {"2021-02-17 12:00:00", 2, "3 big boxes"}, {"2021-02-18 12:00:00", 3, "500 doublers"},
        {"2021-02-20 12:00:00", 5, "40 gems"},     {"2021-02-22 12:00:00", 7, "2 mega boxes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture game(at(c.time));
        openPanel(game);
        OpenBox& box = game.controller<OpenBox>();
        RewardTrofei& hub = game.controller<RewardTrofei>();
        BonusReward& bonus = game.controller<BonusReward>();
        // The balances are read before the claim, because the checks below compare what was added
        // and not absolute amounts.
        ProfileStore& store = game.store();
        const float coins = store.getFloat("RealMani");
        const float gems = store.getFloat("RealGems");
        const float doublers = store.getFloat("2xJeton");
        const float gemStatistic = game.controller<ProfilStation>().StatiProgres[5];
        // A burst of taps on the claim button in one go: only the first pays.
        for (int i = 0; i < 3; ++i) game.run("try tap " + std::string(kCard) + "Claim");
        // The day is marked as received at the claim itself, before the coins, doublers or gems
        // have been collected from the hub.
        EXPECT_EQ(store.getInt("Lunarnewyear" + std::to_string(c.day)), 1);
        switch (c.day) {
        case 0:
        case 2:
        case 7: {
            // Each kind of box has its own counter: BoxSkoc on day 0, BidBoxSkoc on day 2 and
            // MegaBoxSkoc on day 7. The opening may already have taken a box, so the check accepts
            // either the full number waiting or an opening under way.
            const int waiting = c.day == 0 ? box.BoxSkoc : c.day == 2 ? box.BidBoxSkoc : box.MegaBoxSkoc;
            EXPECT_TRUE(waiting == (c.day == 0   ? 5
                                    : c.day == 2 ? 3
                                                 : 2) ||
                        box.OpBox > 0)
                << "the boxes wait for the box opening, which starts on them";
            break;
        }
        case 1:
            // A claim only hands the amount to the hub: 500 waits in Mani, and RealMani grows
            // after the hub's own claim button is tapped.
            EXPECT_EQ(hub.Mani, 500.0f);
            EXPECT_EQ(hub.SobytieMani, 2.0f);
            EXPECT_EQ(hub.Activ, 2.0f);
            game.frames(2);
            game.tap("Canvas/RewardPanels/RewardMani/Panel/Claim");
            game.frames(3);
            EXPECT_EQ(store.getFloat("RealMani"), coins + 500.0f) << "the hub credits the coins once";
            break;
        case 3:
        case 5:
            // Doublers and gems share RewarFloaty, and Tips tells them apart: 1 for the 500
            // doublers, 2 for the 40 gems.
            EXPECT_EQ(bonus.Tips, c.day == 3 ? 1.0f : 2.0f);
            EXPECT_EQ(bonus.RewarFloaty, c.day == 3 ? 500.0f : 40.0f);
            EXPECT_EQ(hub.SobytieBonus, 2.0f);
            // The gem statistic rises at the event claim, before the hub pays out, and a claim of
            // doublers must leave it alone.
            EXPECT_EQ(game.controller<ProfilStation>().StatiProgres[5], gemStatistic + (c.day == 5 ? 40.0f : 0.0f));
            game.frames(2);
            game.tap("Canvas/RewardPanels/RewardBonus/Panel/Claim");
            game.frames(3);
            if (c.day == 3) {
                EXPECT_EQ(store.getFloat("2xJeton"), doublers + 500.0f);
            } else {
                EXPECT_EQ(store.getFloat("RealGems"), gems + 40.0f);
            }
            break;
        }
        game.frames(1);
        EXPECT_EQ(text(game, "Claim/Text"), "<COLOR=#1240AB>RECEIVED</COLOR>");
        EXPECT_FALSE(game.node(std::string(kCard) + "Claim/Unclaimed").active);
        // A second claim the same day changes nothing.
        const float coinsNow = store.getFloat("RealMani");
        // Calls the method by name, past the button, so the refusal has to come from the claim
        // code and not from a hidden or disabled button.
        game.scene().methods().call(MethodCall{"Lunarnewyear.ExploidReward", false, 0, {}});
        game.frames(2);
        EXPECT_EQ(hub.Mani, 0.0f);
        EXPECT_EQ(bonus.RewarFloaty, 0.0f);
        EXPECT_EQ(store.getFloat("RealMani"), coinsNow);
    }
}

TEST(LunarEvent, ClaimedBoxesJoinTheBoxesStillWaiting) {
    GameFixture game(at("2021-02-19 12:00:00"));
    openPanel(game);
    OpenBox& box = game.controller<OpenBox>();
    // 19 February is day 4, which grants 10 boxes. Added to the 5 waiting they make 15, while a
    // claim that overwrote the counter would leave 10.
    box.BoxSkoc = 5; // five boxes from day 0 still wait
    game.tap(std::string(kCard) + "Claim");
    // The opening may already have taken the first of them.
    EXPECT_EQ(box.BoxSkoc + (box.OpBox > 0 ? 1 : 0), 15) << "the claimed boxes join the five still waiting";
}

TEST(LunarEvent, AHubClaimWaitsWhileTheHubPresentsAnotherReward) {
    GameFixture game(at("2021-02-16 11:00:00"));
    openPanel(game);
    RewardTrofei& hub = game.controller<RewardTrofei>();
    // These three values are the state the hub has while it presents coins. Only one amount fits
    // into Mani, so a claim accepted now would lose the 70 coins.
    hub.Mani = 70.0f; // coins from another source on screen
    hub.SobytieMani = 2.0f;
    hub.Activ = 2.0f;
    game.scene().methods().call(MethodCall{"Lunarnewyear.ExploidReward", false, 0, {}});
    EXPECT_EQ(hub.Mani, 70.0f) << "the other reward is not overwritten";
    // Marking the day despite the refusal would cost the player its 500 coins, so the key may only
    // be written when the hub takes the reward.
    EXPECT_EQ(game.store().getInt("Lunarnewyear1"), 0) << "the day stays claimable";
    game.frames(2);
    game.tap("Canvas/RewardPanels/RewardMani/Panel/Claim");
    game.frames(3);
    // The hub has to be free again, with Activ at 0; otherwise the second claim would be refused
    // like the first and the checks below would mean nothing.
    ASSERT_EQ(hub.Activ, 0.0f);
    game.tap(std::string(kCard) + "Claim");
    EXPECT_EQ(hub.Mani, 500.0f);
    EXPECT_EQ(game.store().getInt("Lunarnewyear1"), 1);
}

TEST(LunarEvent, AClaimAfterARestartTheSameDayIsRefused) {
    // The folder and the log are declared first, so they are destroyed after the games and
    // backends that use them.
    testing::TempFolder folder;
    Log log;
    {
        auto opened = openSqliteProfile(folder / "profile.db", log);
        ASSERT_TRUE(opened.backend);
        // The fixture takes ownership of the backend, so the end of this block closes the first
        // game together with its store before the same file is opened again.
        GameFixture game(at("2021-02-16 11:00:00"), 1, std::move(opened.backend));
        openPanel(game);
        game.tap(std::string(kCard) + "Claim");
        game.frames(1);
        // Writes the claim out before the game ends. The hub's panel is deliberately left
        // untapped, so the 500 coins are still pending in the profile.
        game.store().flush();
    }
    auto reopened = openSqliteProfile(folder / "profile.db", log);
    ASSERT_TRUE(reopened.backend);
    // 18:00 is still before the change at 10:00 on the 17th, so this is the same event day 1.
    GameFixture game(at("2021-02-16 18:00:00"), 1, std::move(reopened.backend));
    // Read before the pending coins are collected, so that the later comparison shows they are
    // added exactly once.
    const float coins = game.store().getFloat("RealMani");
    // The day's coins were still on screen when the game closed: they come back once, then the day
    // stays received.
    game.pastLoading();
    EXPECT_EQ(game.controller<RewardTrofei>().Mani, 500.0f);
    game.tap("Canvas/RewardPanels/RewardMani/Panel/Claim");
    game.frames(3);
    EXPECT_EQ(game.store().getFloat("RealMani"), coins + 500.0f);
    openPanel(game);
    EXPECT_EQ(text(game, "Claim/Text"), "<COLOR=#1240AB>RECEIVED</COLOR>");
    game.tap(std::string(kCard) + "Claim");
    // Empty hub fields show that the tap on a received day handed nothing over, even though the
    // hub is free to take a reward.
    EXPECT_EQ(game.controller<RewardTrofei>().Mani, 0.0f);
    EXPECT_EQ(game.controller<RewardTrofei>().Activ, 0.0f);
}

// The slide is parked at y 1382 while closed and rests at 0 while open, so both its visibility and
// its position are checked. The command runner answers a successful tap with an empty string; a
// non-empty answer for the elements underneath therefore shows that the panel keeps taps from
// reaching them.
TEST(LunarEvent, ThePanelOpensAndClosesFromItsButtons) {
    GameFixture game(at("2021-02-16 11:00:00"));
    game.pastLoading();
    const Node& slide = game.node("Canvas/Лунный новый год/Panel/Slide");
    EXPECT_FALSE(slide.activeInHierarchy());
    game.tap(kEntry);
    game.frames(1);
    EXPECT_TRUE(slide.activeInHierarchy());
    EXPECT_EQ(slide.rect.position, (Vec2{0, 0}));
    // The open panel lies over everything of the main screen, the mini pass bar and its hint included.
    for (const char* below :
         {"Canvas/Screens/НачальноеМеню/Menu/Store", "Canvas/GrumbPassMini", "Canvas/GrumbPassMini/Hint"})
        EXPECT_NE(game.run(std::string("tap ") + below), "") << below << " is not covered by the open panel";
    game.tap(std::string(kCard) + "Close");
    game.frames(1);
    EXPECT_FALSE(slide.activeInHierarchy());
    EXPECT_EQ(slide.rect.position, (Vec2{0, 1382}));
}

} // namespace
} // namespace grumb
