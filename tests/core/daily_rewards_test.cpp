// The daily reward calendar on the real scene: claims at the edges of the 10:00 unlock, the wrap after
// day 30, every kind of hand-over, the stored day-first unlock time, and one claim per unlock.

#include "boxes/open_box.h"
#include "core/get_reword.h"
#include "fighters/profil_station.h"
#include "progression/bonus_reward.h"
#include "progression/reward_trofei.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace grumb {
namespace {

using testing::GameFixture;

// The trailing slash lets child names be appended as they are.
const std::string kCalendar = "Canvas/Screens/DayReawrds/Ежидневка/";
const std::string kClaim = kCalendar + "Claim";
const std::string kBadge = "Canvas/Screens/НачальноеМеню/DailyButton/Badge";
const std::string kCoinPanelClaim = "Canvas/RewardPanels/RewardMani/Panel/Claim";

// Calls the claim button's method directly, as a press would, even while the button is covered.
void callClaim(GameFixture& game) {
    // The method is looked up by name and not through the button, so a claim refused here is
    // refused by the calendar itself.
    MethodCall call;
    call.method = "GetReword.ClaimRewards";
    game.scene().methods().call(call);
}

// A named player of a language, the server telling `serverTime`, on the calendar screen.
class Calendar {
public:
    // `more` runs last, so what a test sets there wins over the defaults. Language 2 gives the
    // English texts, 1 the Russian ones.
    Calendar(std::string serverTime, int language = 2, GameFixture::Prepare more = {})
        : game([=](OfflineServices& s) {
              testing::namedPlayerWithoutIncome(s);
              s.store.setInt("Local", language);
              s.http.respond("/Pondelix/TimeGlobal.php", serverTime);
              if (more) more(s);
          }) {
        game.pastLoading();
        game.tap("Canvas/Screens/НачальноеМеню/DailyButton");
        game.frames(2);
    }

    GetReword& calendar() { return game.controller<GetReword>(); }
    std::string status() { return game.node(kCalendar + "Status").text->markup; }
    bool claimable() { return game.node(kClaim).button->interactable; }
    // The card whose picture is all_74 marks the day to be claimed next; the first match is
    // returned, or "none" if no card carries it.
    std::string highlighted() {
        for (int day = 1; day <= 30; ++day)
            if (game.node(kCalendar + "Grid/Day" + std::to_string(day) + "/Card").image->picture == "all_74")
                return "Day" + std::to_string(day);
        return "none";
    }
    // The server's clock moves on; the game reads it with its next time request.
    void serverTells(const std::string& time) {
        // The reply has to be in place before the wait, because a time request falling within
        // these 151 seconds is what brings it into the game.
        game.offline().http.respond("/Pondelix/TimeGlobal.php", time);
        game.wait(151.0f);
    }
    // Claims, then closes the coin panel the first days give.
    void claim() {
        // The coins are paid out through the panel's own button, so the balance in the store can
        // be read once this method returns. With a reward that opens no coin panel the second tap
        // is left out.
        game.tap(kClaim);
        game.frames(2);
        if (game.node("Canvas/RewardPanels/RewardMani").activeInHierarchy()) {
            game.tap(kCoinPanelClaim);
            game.frames(3);
        }
    }

    GameFixture game;
};

TEST(DailyRewards, AFreshStoreAtNoonClaimsDayOneAndWaitsTwentyTwoHours) {
    {
        // The badge sits on the main screen, while Calendar goes straight to the calendar, so this
        // check has a game of its own. The block ends that game before the next one starts.
        GameFixture fresh([](OfflineServices& s) {
            testing::namedPlayerWithoutIncome(s);
            s.http.respond("/Pondelix/TimeGlobal.php", std::string("2021-02-17 12:00:00"));
        });
        fresh.pastLoading();
        EXPECT_TRUE(fresh.node(kBadge).active) << "the calendar button tells that a reward waits";
    }
    Calendar c("2021-02-17 12:00:00");
    EXPECT_TRUE(c.claimable());
    EXPECT_EQ(c.highlighted(), "Day1");
    EXPECT_EQ(c.status(), "Get your reward!");
    EXPECT_EQ(c.game.node(kCalendar + "Grid/Day1/Card/Day").text->markup, "Day 1");
    EXPECT_EQ(c.game.node("Canvas/NaimenText/NaimenNavigator").text->markup, "DAILY REWARD");
    c.claim();
    // DayRewordes counts the days already claimed, so the highlighted card is one further: 0
    // lights Day1, 1 lights Day2, 29 lights Day30.
    EXPECT_EQ(c.game.store().getInt("DayRewordes"), 1);
    // At 12:00 today's 10:00 has passed, so the unlock moves to tomorrow: 12 hours to midnight and
    // 10 more make the 22h 0m shown below.
    EXPECT_EQ(c.game.store().getString("LastClaimDay"), "18.02.2021 10:00:00");
    EXPECT_EQ(c.game.store().getFloat("RealMani"), 100.0f) << "day 1 gives 100 coins through the coin panel";
    EXPECT_EQ(c.game.store().getInt("StarCoinValueDay"), 1);
    EXPECT_EQ(c.game.node(kCalendar + "Stars/Text").text->markup, "- 1");
    EXPECT_FALSE(c.claimable());
    EXPECT_EQ(c.highlighted(), "Day2");
    EXPECT_TRUE(c.game.node(kCalendar + "Grid/Day1/Card/Claimed").active);
    EXPECT_EQ(c.status(), "Come back in <size=18>22h 0m</size> for a new reward");
    // Pressing on: nothing more until 10:00 tomorrow.
    for (int i = 0; i < 10; ++i) EXPECT_NE(c.game.run("tap " + kClaim), "");
    // The taps above come back with a non-empty answer, which means refused. The direct call gets
    // past the button, so the unchanged count and coins show that the claim method checks the
    // unlock on its own.
    callClaim(c.game);
    c.game.frames(2);
    EXPECT_EQ(c.game.store().getInt("DayRewordes"), 1);
    EXPECT_EQ(c.game.store().getFloat("RealMani"), 100.0f);
    // Back on the main screen the calendar button's badge is gone until the next unlock.
    c.game.tap("Canvas/КнопкаНазад");
    c.game.frames(2);
    EXPECT_FALSE(c.game.node(kBadge).active);
    // The time arrives with the calendar closed, so the badge has to follow the stored unlock
    // without it; a time equal to the unlock counts as reached.
    c.serverTells("2021-02-18 10:00:00");
    EXPECT_TRUE(c.game.node(kBadge).active);
}

TEST(DailyRewards, StatusInRussianWithHoursAndMinutes) {
    Calendar c("2021-02-17 08:29:30", 1);
    EXPECT_EQ(c.status(), "Забери свою награду!");
    EXPECT_EQ(c.game.node(kClaim + "/Text").text->markup, "Получить");
    c.claim();
    // From 08:29:30 to 10:00:00 are 1 hour, 30 minutes and 30 seconds; the seconds are dropped,
    // not rounded up.
    EXPECT_EQ(c.status(), "Возвращайся через <size=18>1ч. 30м.</size> за новой наградой");
    EXPECT_EQ(c.game.store().getString("LastClaimDay"), "17.02.2021 10:00:00") << "written day first in Russian too";
}

TEST(DailyRewards, AClaimAtHalfPastNineUnlocksAtTenTheSameMorning) {
    Calendar c("2021-02-17 09:30:00");
    c.claim();
    EXPECT_EQ(c.game.store().getString("LastClaimDay"), "17.02.2021 10:00:00");
    c.serverTells("2021-02-17 09:59:59");
    EXPECT_FALSE(c.claimable());
    // One second is left, but the text shows whole minutes, so it reads 0h 0m while the claim is
    // still locked.
    EXPECT_EQ(c.status(), "Come back in <size=18>0h 0m</size> for a new reward");
    c.serverTells("2021-02-17 10:00:00");
    EXPECT_TRUE(c.claimable()) << "the unlock time is not later than now";
    c.claim();
    EXPECT_EQ(c.game.store().getInt("DayRewordes"), 2);
    EXPECT_EQ(c.game.store().getString("LastClaimDay"), "18.02.2021 10:00:00");
}

TEST(DailyRewards, AClaimAtExactlyTenWaitsForTomorrowsUnlock) {
    // The day's unlock has just been used by this claim: no second claim at once.
    Calendar c("2021-02-17 10:00:00");
    c.claim();
    EXPECT_EQ(c.game.store().getString("LastClaimDay"), "18.02.2021 10:00:00");
    EXPECT_FALSE(c.claimable());
    EXPECT_EQ(c.status(), "Come back in <size=18>24h 0m</size> for a new reward");
}

TEST(DailyRewards, UnlockTimesAcrossTheDay) {
    struct Case {
        const char* now;
        const char* unlock;
    };
    // A claim after 00:00:00 and before 10:00:00 unlocks the same morning; one at midnight sharp
    // or from 10:00 on unlocks the next day. The last two rows carry the date over the end of a
    // month and of a year.
    for (const Case k :
         {Case{"2021-02-17 00:00:01", "17.02.2021 10:00:00"}, Case{"2021-02-17 00:00:00", "18.02.2021 10:00:00"},
          Case{"2021-02-17 10:00:01", "18.02.2021 10:00:00"}, Case{"2021-02-28 23:59:59", "01.03.2021 10:00:00"},
          Case{"2020-12-31 18:00:00", "01.01.2021 10:00:00"}}) {
        SCOPED_TRACE(k.now);
        Calendar c(k.now);
        c.claim();
        EXPECT_EQ(c.game.store().getString("LastClaimDay"), k.unlock);
    }
}

TEST(DailyRewards, DayThirtyWrapsToDayOne) {
    // With 29 days claimed the next is the last. This claim would make 30, which is stored as 0 so
    // that the calendar goes on with Day1.
    Calendar c("2021-02-17 12:00:00", 2, [](OfflineServices& s) { s.store.setInt("DayRewordes", 29); });
    EXPECT_EQ(c.highlighted(), "Day30");
    c.claim();
    EXPECT_EQ(c.game.store().getInt("DayRewordes"), 0);
    EXPECT_EQ(c.game.controller<OpenBox>().OpBox, 3) << "day 30 gives a mega box";
}

TEST(DailyRewards, TwoBoxClaimsBeforeTheQueueIsWorkedOffWaitBothInTheQueue) {
    Calendar c("2021-02-17 09:30:00");
    GetReword& calendar = c.calendar();
    // The three values are the kind, the amount and what goes to StarCoinValueDay. Both days are
    // made boxes so that two claims in a row feed the same queue.
    calendar.rewards[0] = {RewardType::Box, 2, 0};
    calendar.rewards[1] = {RewardType::Box, 3, 0};
    OpenBox& box = c.game.controller<OpenBox>();
    // A mega box is being opened: the queue waits for it.
    box.OpBox = 3;
    box.Taps = 8;
    callClaim(c.game);
    // BoxSkoc holds the waiting boxes: 2 from the first claim, then 2 + 3 = 5. Overwriting would
    // leave 3 and lose the first two.
    EXPECT_EQ(box.BoxSkoc, 2);
    c.serverTells("2021-02-17 10:00:00");
    callClaim(c.game);
    EXPECT_EQ(box.BoxSkoc, 5) << "the second claim adds to the boxes still waiting";
}

TEST(DailyRewards, EachKindOfRewardIsHandedOver) {
    struct Case {
        RewardType type;
        const char* what;
    };
    for (const Case k :
         {Case{RewardType::Gold, "coins"}, Case{RewardType::Box, "box"}, Case{RewardType::BigBox, "big box"},
          Case{RewardType::MegaBox, "mega box"}, Case{RewardType::PowerCoin, "power points"},
          Case{RewardType::JetonX2, "doublers"}, Case{RewardType::Gem, "gems"}}) {
        SCOPED_TRACE(k.what);
        Calendar c("2021-02-17 12:00:00");
        c.calendar().rewards[0] = {k.type, 40, 2};
        auto& stats = c.game.controller<ProfilStation>().StatiProgres;
        const float gemsEarned = stats[5];
        c.game.tap(kClaim);
        c.game.frames(3);
        RewardTrofei& hub = c.game.controller<RewardTrofei>();
        OpenBox& box = c.game.controller<OpenBox>();
        EXPECT_EQ(c.game.store().getInt("StarCoinValueDay"), 2);
        switch (k.type) {
        case RewardType::Gold:
            ASSERT_TRUE(c.game.node("Canvas/RewardPanels/RewardMani").activeInHierarchy());
            c.game.tap(kCoinPanelClaim);
            c.game.frames(3);
            EXPECT_EQ(c.game.store().getFloat("RealMani"), 40.0f);
            break;
        case RewardType::Box:
        case RewardType::BigBox:
        case RewardType::MegaBox:
            // OpBox takes the kind of box, not the amount, so the numbers of RewardType and the
            // box kinds have to stay in step.
            EXPECT_EQ(box.OpBox, static_cast<int>(k.type)) << "the queued box opens";
            break;
        case RewardType::PowerCoin:
            EXPECT_EQ(hub.Capsul, 2.0f);
            EXPECT_TRUE(c.game.node("Canvas/RewardPanels/RewerPointObj").activeInHierarchy()) << "the picker shows";
            break;
        // Doublers and gems share one panel and differ by Tips, 1 or 2. The sum is read from the
        // store after the panel's own button is pressed, and of the two just the gems raise the
        // counter at index 5.
        case RewardType::JetonX2:
        case RewardType::Gem: {
            ASSERT_TRUE(c.game.node("Canvas/RewardPanels/RewardBonus").activeInHierarchy());
            EXPECT_EQ(c.game.controller<BonusReward>().Tips, k.type == RewardType::JetonX2 ? 1.0f : 2.0f);
            c.game.tap("Canvas/RewardPanels/RewardBonus/Panel/Claim");
            c.game.frames(3);
            const bool doublers = k.type == RewardType::JetonX2;
            EXPECT_EQ(c.game.store().getFloat(doublers ? "2xJeton" : "RealGems"), 40.0f);
            EXPECT_EQ(stats[5], gemsEarned + (doublers ? 0.0f : 40.0f));
            break;
        }
        }
    }
}

TEST(DailyRewards, TheStoredUnlockTimeIsReadDayFirst) {
    struct Case {
        const char* stored;
        bool claimable;
        const char* status;
    };
    // Parts without a leading zero are accepted: 9:05 tomorrow is 21h 5m from noon. The year-first
    // text and 31 February cannot be read as an unlock, so they hold nothing back and the claim is
    // open.
    for (const Case k :
         {Case{"18.02.2021 10:00:00", false, "Come back in <size=18>22h 0m</size> for a new reward"},
          Case{"18.2.2021 9:05:00", false, "Come back in <size=18>21h 5m</size> for a new reward"},
          Case{"17.02.2021 11:59:59", true, "Get your reward!"}, Case{"2021-02-18 10:00:00", true, "Get your reward!"},
          Case{"31.02.2021 10:00:00", true, "Get your reward!"}}) {
        SCOPED_TRACE(k.stored);
        Calendar c("2021-02-17 12:00:00", 2, [&](OfflineServices& s) { s.store.setString("LastClaimDay", k.stored); });
        EXPECT_EQ(c.claimable(), k.claimable);
        EXPECT_EQ(c.status(), k.status);
        // A text that is not a day-first date-time is kept as it is until the next claim replaces it.
        EXPECT_EQ(c.game.store().getString("LastClaimDay"), k.stored);
    }
}

TEST(DailyRewards, AnUnlockFurtherAheadThanAnyClaimSetsIsMendedByTheNextTime) {
    struct Case {
        const char* claimedAt; // the server's time at the claim
        const char* nextTime;  // the time it tells next
        bool onMainScreen;     // the next time arrives on the main screen (only the badge looks)
        const char* unlock;    // the unlock then stored
        const char* wait;      // what the calendar then shows
    };
    // A claim sets an unlock at most 34 hours ahead, so a greater distance cannot come from the
    // time now told. The unlock is then set as if the claim were made at the new time: 18.02.
    // 10:00 seen from 16.02. 12:00 is 46 hours ahead and becomes 17.02. 10:00. Exactly 34 hours is
    // left alone.
    for (const Case k : {
             // One reply dated years ahead, then the right time.
             Case{"2030-06-01 12:00:00", "2021-02-17 12:00:00", false, "18.02.2021 10:00:00", "22h 0m"},
             Case{"2030-06-01 12:00:00", "2021-02-17 12:00:00", true, "18.02.2021 10:00:00", "22h 0m"},
             // The clock set a day back after a claim.
             Case{"2021-02-17 12:00:00", "2021-02-16 12:00:00", false, "17.02.2021 10:00:00", "22h 0m"},
             // The longest wait a claim sets is kept: from midnight to 10:00 the next day.
             Case{"2021-02-17 00:00:00", "2021-02-17 00:00:00", false, "18.02.2021 10:00:00", "34h 0m"},
         }) {
        SCOPED_TRACE(std::string(k.claimedAt) + " then " + k.nextTime + (k.onMainScreen ? " on the main screen" : ""));
        Calendar c(k.claimedAt);
        c.claim();
        if (k.onMainScreen) c.game.tap("Canvas/КнопкаНазад");
        c.serverTells(k.nextTime);
        // In the main screen case the calendar has not been opened again yet, so the new unlock
        // must have been stored without it.
        EXPECT_EQ(c.game.store().getString("LastClaimDay"), k.unlock);
        if (k.onMainScreen) {
            EXPECT_FALSE(c.game.node(kBadge).active);
            c.game.tap("Canvas/Screens/НачальноеМеню/DailyButton");
            c.game.frames(2);
        }
        EXPECT_FALSE(c.claimable());
        EXPECT_EQ(c.status(), "Come back in <size=18>" + std::string(k.wait) + "</size> for a new reward");
    }
}

TEST(DailyRewards, NothingCanBeClaimedWithoutTheServerTime) {
    Calendar c("2021-02-17 12:00:00");
    c.game.offline().http.fail("/Pondelix/TimeGlobal.php", "connection refused");
    c.game.wait(151.0f);
    ASSERT_TRUE(c.game.node("Canvas/ErrorPanel").active);
    for (int i = 0; i < 5; ++i) callClaim(c.game);
    c.game.frames(2);
    EXPECT_EQ(c.game.controller<RewardTrofei>().Mani, 0.0f) << "no reward handed over";
    EXPECT_EQ(c.game.store().getInt("StarCoinValueDay"), 0);
    // The key must be absent, not just empty: a refused claim writes no unlock, so it does not use
    // up the reward.
    EXPECT_FALSE(c.game.store().has("LastClaimDay"));
    EXPECT_FALSE(c.game.node("Canvas/Screens/НачальноеМеню/DailyButton").active);
}

} // namespace
} // namespace grumb
