// The season and event calendar the maker's server publishes: how a document is read or refused, and
// what the game does with it on the real clock: the pass countdown, the star pass, the event's days,
// a season's end and the next season, across restarts with and without the server.
#include "boxes/open_box.h"
#include "online/global_time.h"
#include "online/lunarnewyear.h"
#include "platform/date_time.h"
#include "platform/season_calendar.h"
#include "platform/sqlite_store_backend.h"
#include "progression/pass_paths.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

namespace grumb {
namespace {

using namespace grumb::testing;

// Tests the published calendar first as a document, by calling readCalendar directly, and then
// inside running games. Those games get canned replies for the time and calendar paths, and at and
// calendar write such replies from Unix seconds. Served time and calendar dates must fit together,
// so the real-clock tests derive both from the present moment while the others use fixed dates.
// Both replies are taken in during pastLoading, so checks come after it. Tests that span several
// runs share one SQLite profile and flush it before the next run opens it.
constexpr const char* kCalendarPath = "/Pondelix/Calendar.json";
constexpr const char* kTimePath = "/Pondelix/TimeGlobal.php";
const std::string kFighter = "НачалВоин_1";
const std::string kCountdown = kPassScreen + "/Header/Countdown";
constexpr const char* kEventEntry = "Canvas/Screens/НачальноеМеню/LunarButton";
constexpr const char* kEventClaim = "Canvas/Лунный новый год/Panel/Slide/Card/Claim";

int64_t nowSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}
// Writes a moment in the form the time service replies with, for example 2021-02-22 12:00:00.
std::string at(int64_t seconds) {
    return formatDateTime(fromUnixSeconds(seconds));
}
// Built with the game's own writer, so the text can later be compared character for character with
// what the store kept.
std::string calendar(int season, int64_t seasonEnd, int64_t eventStart) {
    return writeCalendar({season, fromUnixSeconds(seasonEnd), fromUnixSeconds(eventStart)});
}

// Looks for a part of a line, so a test need not repeat the details that follow the message.
bool logged(const GameFixture& game, std::string_view part) {
    for (const std::string& line : game.logLines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST(CalendarDocument, ReadsAWholeCalendarAndRefusesEveryOtherDocument) {
    // The calendar already held, season 6 ending on 1 March 2027 at noon. The order checks compare
    // each new document with it.
    const PublishedCalendar last{6, {2027, 3, 1, 12, 0, 0}, {2027, 2, 10, 10, 0, 0}};
    // Form is judged first, then range, then order. Unknown keys such as title are ignored, and
    // the same season may get a later end. A newer season must end strictly later: season 7 with
    // season 6's own end is refused. 30 February is refused as a date although its digits have the
    // right form.
    struct Case {
        const char* text;
        bool taken;
        const char* why; // part of the refusal
    };
    const Case cases[] = {
        {R"({"season":6,"seasonEnd":"2027-03-01 12:00:00","eventStart":"2027-02-10 10:00:00"})", true, ""},
        {R"({"season":7,"seasonEnd":"2027-06-01 12:00:00","eventStart":"2028-01-26 10:00:00","title":"x"})", true, ""},
        {R"({"season":6,"seasonEnd":"2027-04-01 12:00:00","eventStart":"2027-02-10 10:00:00"})", true, ""},
        {"", false, "JSON object"},
        {"[6]", false, "JSON object"},
        {R"({"season":6,"seasonEnd":"2027-03-01 12:00:00")", false, "JSON object"},
        {R"({"season":"6","seasonEnd":"2027-03-01 12:00:00","eventStart":"2027-02-10 10:00:00"})", false, "season"},
        {R"({"season":6.5,"seasonEnd":"2027-03-01 12:00:00","eventStart":"2027-02-10 10:00:00"})", false, "season"},
        {R"({"season":6,"eventStart":"2027-02-10 10:00:00"})", false, "seasonEnd"},
        {R"({"season":6,"seasonEnd":"01.03.2027 12:00:00","eventStart":"2027-02-10 10:00:00"})", false, "seasonEnd"},
        {R"({"season":6,"seasonEnd":"2027-02-30 12:00:00","eventStart":"2027-02-10 10:00:00"})", false, "seasonEnd"},
        {R"({"season":6,"seasonEnd":"2027-03-01 12:00:00","eventStart":7})", false, "eventStart"},
        // Absurd: a season before the game's own or beyond any count, a date outside 2021..2099.
        {R"({"season":4,"seasonEnd":"2027-03-01 12:00:00","eventStart":"2027-02-10 10:00:00"})", false, "outside"},
        {R"({"season":99999999999,"seasonEnd":"2027-03-01 12:00:00","eventStart":"2027-02-10 10:00:00"})", false,
         "outside"},
        {R"({"season":6,"seasonEnd":"1999-03-01 12:00:00","eventStart":"2027-02-10 10:00:00"})", false, "outside"},
        {R"({"season":6,"seasonEnd":"2027-03-01 12:00:00","eventStart":"2200-02-10 10:00:00"})", false, "outside"},
        // Out of order after season 6: an older season, or a newer one ending first.
        {R"({"season":5,"seasonEnd":"2027-06-01 12:00:00","eventStart":"2027-02-10 10:00:00"})", false, "before"},
        {R"({"season":7,"seasonEnd":"2027-03-01 12:00:00","eventStart":"2027-02-10 10:00:00"})", false, "ends before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Passing the last calendar turns the order checks on.
        const CalendarReading reading = readCalendar(c.text, &last);
        EXPECT_EQ(reading.calendar.has_value(), c.taken) << reading.refusal;
        if (!c.taken) {
            EXPECT_NE(reading.refusal.find(c.why), std::string::npos) << reading.refusal;
        } else if (reading.calendar) {
            // Read back without a last calendar, so only form and range are judged here. Both
            // sides are optionals, so a refusal on the way back would fail the comparison.
            EXPECT_EQ(readCalendar(writeCalendar(*reading.calendar)).calendar, reading.calendar) << "round trip";
        }
    }
    EXPECT_FALSE(readCalendar(std::string(kMaxCalendarBytes + 1, ' ')).calendar) << "an oversized document";
}

// A player on today's real clock whose server publishes `published` (empty: nothing, 404), with a
// rank-12 fighter whose star pass has run for an hour and a half.
GameFixture::Prepare onTheRealClock(std::string published, std::string kept = {}) {
    // The strings are copied into the closure, because the fixture runs it after this function has
    // returned.
    return [=](OfflineServices& s) {
        namedPlayerWithoutIncome(s);
        s.store.setInt("Local", 2);
        s.store.setFloat(kFighter + "Rang", 12.0f);
        s.store.setInt(kFighter + "ActivesPassCoin", 1);
        // 5400 seconds is the hour and a half of star pass time that the tests find waiting.
        s.store.setString(kFighter + "TimePass", at(nowSeconds() - 5400));
        // Puts a calendar into the profile as an earlier run would have left it; by default there
        // is none.
        if (!kept.empty()) s.store.setString("PublishedCalendar", kept);
        s.http.respond(kTimePath, at(nowSeconds()));
        if (published.empty()) {
            // A server that answers 404 differs from one that cannot be reached, which the tests
            // set up with fail instead.
            HttpResponse missing;
            missing.status = 404;
            missing.error = "HTTP 404";
            s.http.respond(kCalendarPath, missing);
        } else {
            s.http.respond(kCalendarPath, published);
        }
    };
}

TEST(Calendar, NoneReceivedRunsTheGamesOwnDatesAsBefore) {
    // Both ways of getting no calendar must end the same: nothing stored and the built-in dates in
    // force.
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "404" : "no calendar reply");
        GameFixture game([&](OfflineServices& s) {
            onTheRealClock("")(s);
            // Set after the shared preparation, so that it replaces the 404 reply for the same
            // path.
            if (!reachable) s.http.fail(kCalendarPath, "no route to host");
        });
        game.pastLoading();
        EXPECT_FALSE(game.controller<GlobalTime>().Calendar);
        EXPECT_FALSE(game.store().has("PublishedCalendar"));
        // Today is long past the game's own season and event.
        EXPECT_LT(game.controller<GlobalTime>().SeosonEnd, 0);
        // Id counts whole days since the event began, 0 on the first day and 7 on the last, so 8
        // means that it is over and its button is gone.
        EXPECT_EQ(game.controller<Lunarnewyear>().Id, 8);
        EXPECT_FALSE(game.node(kEventEntry).active);
        // The pass index is the season number minus one, so the game's own season 5 is stored as
        // 4.
        EXPECT_EQ(game.store().getInt("LvlGrumbPass"), 4);
        game.tap(kMiniPass);
        game.frames(2);
        EXPECT_EQ(game.node(kCountdown).text->markup, "NEW SEASON SOON!");
        // Back to the main screen first, then a fresh opening of the star pass for this fighter.
        game.controller<Navigation>().NavigationInt = 0;
        game.frames(2);
        game.openStarPass(kFighter);
        EXPECT_EQ(game.store().getInt(kFighter + "ActivesPassCoin"), 0) << "the season's end switched it off";
        EXPECT_FALSE(game.node(kStarLog + "/Actives").active);
    }
}

TEST(Calendar, APublishedOneRunsTheStarPassAndTheEventOnTheRealClock) {
    const int64_t now = nowSeconds();
    // The season ends in 30 days; the event began a day and an hour ago, so its second day runs.
    const std::string published = calendar(5, now + 30 * 86400, now - 90000);
    // Nothing was kept before, so this document is judged without a predecessor and then stored as
    // it came.
    GameFixture game(onTheRealClock(published));
    game.pastLoading();
    EXPECT_EQ(game.store().getString("PublishedCalendar"), published);
    // Compared with 29 days and not 30, because some seconds pass between taking the time and this
    // check.
    EXPECT_GT(game.controller<GlobalTime>().SeosonEnd, 29 * 86400);
    EXPECT_EQ(game.store().getInt("LvlGrumbPass"), 4) << "season 5 is the game's own";

    game.openStarPass(kFighter);
    EXPECT_TRUE(game.node(kStarLog + "/Actives").active);
    // At rank 12, the 5400 seconds that have run offer 12 coins, the amount Receive must then add
    // to the balance.
    EXPECT_EQ(game.node(kStarLog + "/VAlue/ValText").text->markup, "12");
    const int before = game.store().getInt("PassCoin");
    game.tap(kStarLog + "/Receive");
    // The wait gives the received coins time to arrive before the balance is read.
    game.wait(4.0f);
    EXPECT_EQ(game.store().getInt("PassCoin"), before + 12);

    game.controller<Navigation>().NavigationInt = 0; // back on the main screen
    game.frames(3);
    Lunarnewyear& event = game.controller<Lunarnewyear>();
    // The event began 90000 seconds ago, which is 86400 + 3600: one whole day and an hour, so day
    // index 1.
    EXPECT_EQ(event.Id, 1);
    ASSERT_TRUE(game.node(kEventEntry).active);
    game.tap(kEventEntry);
    game.frames(1);
    game.tap(kEventClaim);
    game.frames(1);
    // The claim is stored under a key made from this run's start. The second argument of
    // lunarFlagKey is the game's own 2021 start, whose days use the plain keys.
    const DateTime first = fromUnixSeconds(now - 90000);
    EXPECT_EQ(game.store().getInt(lunarFlagKey(first, {2021, 2, 15, 10, 0, 0}, 1)), 1);
    EXPECT_EQ(game.store().getInt("Lunarnewyear1"), 0) << "the 2021 run's day is another day";
}

TEST(Calendar, ARefusedOneIsLoggedAndTheLastGoodOneKeptAlsoAcrossARestart) {
    const int64_t now = nowSeconds();
    // Season 6 ends in 30 days, which makes season 5 too old and a season 7 ending tomorrow too
    // early.
    const std::string good = calendar(6, now + 30 * 86400, now - 90000);
    const std::string refused[] = {
        "<html>502 Bad Gateway</html>", calendar(5, now + 60 * 86400, now),                     // an older season
        calendar(7, now + 86400, now),                                                          // ends before season 6
        R"({"season":6,"seasonEnd":"2250-01-01 00:00:00","eventStart":"2027-02-10 10:00:00"})", // absurd
    };
    for (const std::string& reply : refused) {
        SCOPED_TRACE(reply);
        // The server sends the refused reply while the good calendar already lies in the profile,
        // so both the refusal and the fallback are exercised.
        GameFixture game(onTheRealClock(reply, good));
        game.pastLoading();
        EXPECT_TRUE(logged(game, "the published calendar is refused"));
        // ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(game.controller<GlobalTime>().Calendar);
        EXPECT_EQ(game.controller<GlobalTime>().Calendar->season, 6);
        EXPECT_EQ(game.store().getString("PublishedCalendar"), good);
        EXPECT_EQ(game.store().getInt("LvlGrumbPass"), 5) << "the kept season runs";
        EXPECT_GT(game.controller<GlobalTime>().SeosonEnd, 0);
        // The kept calendar drives the event as well: its start 90000 seconds ago gives day index
        // 1.
        EXPECT_EQ(game.controller<Lunarnewyear>().Id, 1);
    }

    // A restart with no server at all: the kept calendar still runs the season and the event.
    GameFixture offline([&](OfflineServices& s) {
        onTheRealClock("", good)(s);
        s.http.fail(kCalendarPath, "no route to host");
    });
    offline.pastLoading();
    ASSERT_TRUE(offline.controller<GlobalTime>().Calendar);
    EXPECT_EQ(offline.controller<GlobalTime>().Calendar->season, 6);
    // The kept season has 30 days left, so nothing may switch the running star pass off.
    EXPECT_EQ(offline.store().getInt(kFighter + "ActivesPassCoin"), 1);
    EXPECT_EQ(offline.controller<Lunarnewyear>().lunyearOpen, 1);

    // A kept calendar damaged in the profile is no calendar: logged, and the scene's dates run.
    GameFixture damaged([&](OfflineServices& s) {
        // Written straight into the profile, as the receiving side would have refused this text
        // and not stored it.
        onTheRealClock("", R"({"season":6,"seasonEnd":"soon"})")(s);
        s.http.fail(kCalendarPath, "no route to host");
    });
    damaged.pastLoading();
    EXPECT_TRUE(logged(damaged, "the kept calendar is ignored"));
    EXPECT_FALSE(damaged.controller<GlobalTime>().Calendar);
    EXPECT_EQ(damaged.store().getInt("LvlGrumbPass"), 4);
    EXPECT_EQ(damaged.controller<Lunarnewyear>().Id, 8);
}

TEST(Calendar, ASeasonEndsAndTheNextIsPublishedWithThePaidTrackBoughtNothingIsLost) {
    TempFolder folder;
    Log log;
    const int64_t now = nowSeconds();
    // Season 5 ends in an hour.
    const std::string fifth = calendar(5, now + 3600, now - 400 * 86400);
    // One play session: opens the shared profile file, serves the given time and calendar, passes
    // loading, runs the given steps and flushes. The game is destroyed on return, so the next
    // session starts from the file alone.
    auto playAt = [&](int64_t serverTime, const std::string& published, auto&& play) {
        auto opened = openSqliteProfile(folder / "profile.db", log);
        ASSERT_TRUE(opened.backend);
        GameFixture game(
            [&](OfflineServices& s) {
                namedPlayerWithoutIncome(s);
                s.store.setInt("Local", 2);
                s.http.respond(kTimePath, at(serverTime));
                s.http.respond(kCalendarPath, published);
            },
            1, std::move(opened.backend));
        game.pastLoading();
        play(game);
        game.store().flush();
    };
    playAt(now, fifth, [&](GameFixture& game) {
        ProfileStore& store = game.store();
        // Seeded during the first session and not in playAt, which would write the values again at
        // every start and hide a loss. In the Point keys, 2 stands for a claimed reward and 1 for
        // one that can be claimed.
        store.setInt("GrumbPass4Gold", 1);
        store.setInt("LvlRewardPass", 40);
        store.setInt("Point0GP4Free", 2);
        store.setInt("Point0GP4Pass", 2);
        store.setFloat(kFighter + "Rang", 12.0f);
        store.setInt(kFighter + "ActivesPassCoin", 1);
        game.frames(2);
        EXPECT_EQ(store.getInt("LvlGrumbPass"), 4);
    });
    // Two hours on the season is over: the star pass stops, the pass itself stays as it was.
    playAt(now + 7200, fifth, [&](GameFixture& game) {
        ProfileStore& store = game.store();
        // The season ended at now + 3600 and the server says now + 7200, so opening the star pass
        // must find it switched off.
        game.openStarPass(kFighter);
        EXPECT_EQ(store.getInt(kFighter + "ActivesPassCoin"), 0);
        EXPECT_FALSE(game.node(kStarLog + "/Actives").active);
        EXPECT_EQ(store.getInt("GrumbPass4Gold"), 1);
        EXPECT_EQ(store.getInt("LvlRewardPass"), 40);
        EXPECT_EQ(store.getInt("Point0GP4Free"), 2);
        EXPECT_EQ(store.getInt("Point1GP4Free"), 1) << "unclaimed rewards stay claimable";
    });
    // The maker publishes season 6: the pass moves on, the season left keeps everything it had.
    const std::string sixth = calendar(6, now + 40 * 86400, now - 400 * 86400);
    playAt(now + 10800, sixth, [&](GameFixture& game) {
        ProfileStore& store = game.store();
        // The new calendar arrived during this run; the pass moves at the next start.
        EXPECT_EQ(store.getString("PublishedCalendar"), sixth);
        EXPECT_GT(game.controller<GlobalTime>().SeosonEnd, 0);
    });
    playAt(now + 14400, sixth, [&](GameFixture& game) {
        ProfileStore& store = game.store();
        // Season 6 gives index 5, and the new season starts with its own keys and reward level 0,
        // so the keys of season 5 are left untouched.
        EXPECT_EQ(store.getInt("LvlGrumbPass"), 5);
        EXPECT_EQ(store.getInt("LvlRewardPass"), 0);
        EXPECT_EQ(store.getInt("Point0GP5Free"), 1) << "the new season's first reward is claimable";
        EXPECT_EQ(store.getInt("GrumbPass4Gold"), 1);
        EXPECT_EQ(store.getInt("Point0GP4Free"), 2);
        EXPECT_EQ(store.getInt("Point0GP4Pass"), 2);
        // The star pass can run again.
        game.openStarPass(kFighter);
        EXPECT_TRUE(game.node(kStarLog + "/Actives").active);
        // The end of season 5 had switched the star pass off; with season 6 running, the button
        // turns it on again.
        game.tap(kStarLog + "/Actives");
        game.frames(2);
        EXPECT_EQ(store.getInt(kFighter + "ActivesPassCoin"), 1);
    });
    // One more start with the same calendar must not begin the season a second time.
    playAt(now + 18000, sixth, [&](GameFixture& game) {
        EXPECT_EQ(game.store().getInt("LvlGrumbPass"), 5) << "a later start keeps the published season";
        EXPECT_EQ(game.store().getInt("Point0GP5Free"), 1);
    });
}

// A game left running on the event's last day sees the maker move the event (the calendar is asked
// for again every half hour): the schedule starts again, laid out as on a first day.
TEST(Calendar, ACalendarThatMovesTheEventDuringARunStartsItsScheduleAgain) {
    GameFixture game([](OfflineServices& s) {
        namedPlayerWithoutIncome(s);
        // The game's own event began on 15 February 2021 at 10:00, so this time is 7 days and 2
        // hours later, the last day. No calendar is served yet.
        s.http.respond(kTimePath, std::string("2021-02-22 12:00:00"));
    });
    game.pastLoading();
    Lunarnewyear& event = game.controller<Lunarnewyear>();
    ASSERT_EQ(event.Id, 7);
    // Held as a reference so that the position read after the wait is the new one, while lastDay
    // below keeps a copy of the old.
    const Node& current = game.node("Canvas/Лунный новый год/Panel/Slide/Card/Current");
    const Vec2 lastDay = current.rect.position;
    // The event now starts at 10:00 on the same day, two hours before the served time, which makes
    // it the first day, index 0.
    game.offline().http.respond(kCalendarPath, writeCalendar({5, {2021, 4, 23, 12, 0, 0}, {2021, 2, 22, 10, 0, 0}}));
    // One second more than the interval makes sure that the calendar has been asked for again.
    game.wait(GlobalTime::kCalendarInterval + 1.0f);
    EXPECT_EQ(event.Id, 0);
    EXPECT_EQ(event.Dayess, 22) << "the moved run's first day begins on the 22nd";
    EXPECT_NE(current.rect.position, lastDay) << "the first day's layout, not the last day's";
    EXPECT_EQ(event.lunyearOpen, 1);
}

TEST(Calendar, TheEventAYearLaterCanBeClaimedAgainOnceADay) {
    TempFolder folder;
    Log log;
    const DateTime firstRun{2021, 2, 15, 10, 0, 0};
    const DateTime nextRun{2022, 2, 1, 10, 0, 0};
    // Claims the day shown (twice, impatiently) and takes the coins; gives the day and the coins.
    auto claimAt = [&](const std::string& time, const std::string& published) {
        auto opened = openSqliteProfile(folder / "profile.db", log);
        // EXPECT, because this lambda returns a value and a gtest ASSERT would need it to return
        // nothing.
        EXPECT_TRUE(opened.backend);
        GameFixture game(
            [&](OfflineServices& s) {
                namedPlayerWithoutIncome(s);
                s.http.respond(kTimePath, time);
                if (!published.empty()) s.http.respond(kCalendarPath, published);
            },
            1, std::move(opened.backend));
        game.pastLoading();
        const float before = game.store().getFloat("RealMani");
        const int day = game.controller<Lunarnewyear>().Id;
        game.tap(kEventEntry);
        game.frames(1);
        game.tap(kEventClaim);
        // The second press may find the claim already taken, so it is a try; paying twice would
        // show in the coin difference.
        game.run(std::string("try tap ") + kEventClaim);
        game.frames(2);
        // Also a try, since the reward panel need not be there when the day was claimed in an
        // earlier run.
        game.run("try tap Canvas/RewardPanels/RewardMani/Panel/Claim");
        game.frames(3);
        game.store().flush();
        return std::make_pair(day, game.store().getFloat("RealMani") - before);
    };
    // The 2022 event starts on 1 February at 10:00, so 11:00 on the 2nd is day index 1, the same
    // index as in the 2021 claim.
    const std::string next = writeCalendar({5, {2022, 4, 1, 12, 0, 0}, nextRun});
    // Day 1 (500 coins) of 2021, then day 1 of 2022, then day 1 of 2022 again.
    EXPECT_EQ(claimAt("2021-02-16 11:00:00", ""), std::make_pair(1, 500.0f));
    EXPECT_EQ(claimAt("2022-02-02 11:00:00", next), std::make_pair(1, 500.0f)) << "the new run's day pays";
    EXPECT_EQ(claimAt("2022-02-02 12:00:00", next), std::make_pair(1, 0.0f)) << "once";

    auto opened = openSqliteProfile(folder / "profile.db", log);
    ASSERT_TRUE(opened.backend);
    // Only the store is read from here on, so this game need not pass loading.
    GameFixture game({}, 1, std::move(opened.backend));
    EXPECT_EQ(game.store().getInt("Lunarnewyear1"), 1) << "the 2021 key keeps its meaning";
    // A run other than the game's own carries its start date in the key, so the same day index of
    // two years cannot collide.
    EXPECT_EQ(lunarFlagKey(nextRun, firstRun, 1), "Lunarnewyear20220201_1");
    EXPECT_EQ(game.store().getInt("Lunarnewyear20220201_1"), 1);
    // Day 0 of the 2022 run was not claimed, so its key must not exist at all.
    EXPECT_FALSE(game.store().has("Lunarnewyear20220201_0"));
}

} // namespace
} // namespace grumb
