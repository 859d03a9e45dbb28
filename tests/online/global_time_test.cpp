/*
 * Drives the whole game scene against scripted HTTP replies to check how asking the server for its
 * time leads to the error notice, the version comparison and the update screen. The tests prepare
 * the offline services in a callback given to GameFixture, move the game on by frames or seconds,
 * then read controllers, scene nodes and request counts. A reply changed later through
 * game.offline().http is met by the next request for that path. Ver shows the outcome: 4 after a
 * failed time request, 1 while a version is awaited, 2 once it matches, 6 when the update screen
 * opens.
 */
#include "boxes/open_box.h"
#include "core/game.h"
#include "online/global_time.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"
#include "ui/markup.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

using testing::GameFixture;

constexpr const char* kTimePath = "/Pondelix/TimeGlobal.php";
constexpr const char* kVersionPath = "/Pondelix/VersionGP.txt";
constexpr const char* kRetry = "Canvas/ErrorPanel/Retry";

// Builds a reply that did not succeed but may still carry a body. Pairing ok = false with a
// readable time or version shows that the body of a failed request is not used. Status 0 goes with
// a connection that was never made.
HttpResponse failed(long status, std::string body, std::string error) {
    HttpResponse r;
    r.ok = false;
    r.status = status;
    r.body = std::move(body);
    r.error = std::move(error);
    return r;
}

// The two waits bracket the interval: after 149 seconds the count is still 1, and 2 more seconds
// bring the second request. The new reply is set between them, so the change of Time proves that
// the second answer was read.
TEST(ServerTime, AHealthyServerConfirmsTheVersionAndIsAskedEvery150Seconds) {
    GameFixture game(testing::namedPlayer);
    game.frames(2);
    auto& time = game.controller<GlobalTime>();
    EXPECT_EQ(time.Time, testing::kServerTime);
    EXPECT_EQ(game.controller<Game>().Ver, 2);
    EXPECT_FALSE(game.node("Canvas/ErrorPanel").active);
    EXPECT_EQ(game.offline().http.requestCount(kTimePath), 1u);
    game.wait(149.0f);
    EXPECT_EQ(game.offline().http.requestCount(kTimePath), 1u);
    game.offline().http.respond(kTimePath, std::string("2021-02-17 10:02:00"));
    game.wait(2.0f);
    EXPECT_EQ(game.offline().http.requestCount(kTimePath), 2u);
    EXPECT_EQ(time.Time, "2021-02-17 10:02:00");
    EXPECT_EQ(game.controller<Game>().Ver, 2) << "a confirmed version stays confirmed";
    EXPECT_EQ(game.offline().http.requestCount(kVersionPath), 1u);
}

TEST(ServerTime, BadRepliesAreFailedRequests) {
    struct Case {
        const char* what;
        HttpResponse reply;
    };
    // ok and status are those of a successful request, so only the format of the body can get this
    // reply rejected.
    HttpResponse page;
    page.ok = true;
    page.status = 200;
    page.body = "<html><body>Service unavailable</body></html>";
    // Copied to keep ok and status 200. Only the line break spoils an otherwise readable time, so
    // the format has to match to the last character.
    HttpResponse trailing = page;
    trailing.body = "2021-02-17 09:59:30\n";
    const Case cases[] = {
        {"an error page with status 200", page},
        {"a time with a line break", trailing},
        {"status 500", failed(500, "2021-02-17 09:59:30", "HTTP 500")},
        {"no connection", failed(0, "", "Couldn't connect to server")},
        {"a body over the cap", failed(200, "", "response body is larger than 262144 bytes")},
    };
    for (const Case& c : cases) {
        GameFixture game([&](OfflineServices& s) {
            testing::namedPlayer(s);
            s.http.respond(kTimePath, c.reply);
        });
        // Starts away from the main screen, so that 0 afterwards proves the first failure took the
        // player back there.
        game.controller<Navigation>().NavigationInt = 7;
        game.frames(3);
        auto& time = game.controller<GlobalTime>();
        EXPECT_EQ(time.ERROR, 1) << c.what;
        EXPECT_TRUE(time.Time.empty()) << c.what;
        EXPECT_EQ(game.controller<Game>().Ver, 4) << c.what;
        EXPECT_EQ(game.controller<Navigation>().NavigationInt, 0) << c.what;
        EXPECT_TRUE(game.node("Canvas/ErrorPanel").active) << c.what;
        EXPECT_FALSE(game.node("Canvas/Screens/НачальноеМеню/DailyButton").active) << c.what;
        bool logged = false;
        // rfind with position 0 can only match at the start of the line, which makes this a prefix
        // test.
        for (const std::string& line : game.logLines()) logged = logged || line.rfind("Ошибка: ", 0) == 0;
        EXPECT_TRUE(logged) << c.what;
        // Four seconds stay below the first pause of 5 seconds before the time is asked for again,
        // so the count must still be 1.
        game.wait(4.0f);
        EXPECT_EQ(game.offline().http.requestCount(kTimePath), 1u) << "the loop ends on a failure: " << c.what;
    }
}

// Offline the notice takes only its own taps: the player taps for tokens and buys a box, and the time
// is asked for again by itself after pauses of 5, 10, 20 ... up to 150 seconds, without taking the
// player back to the main screen, until the server answers and the notice goes.
TEST(ServerTime, OfflineThePlayerPlaysOnWhileTheTimeIsAskedForAgainAndAgain) {
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setFloat("RealJeton", 1000.0f);
        s.http.fail(kTimePath, "Couldn't connect to server");
    });
    game.frames(1); // the first request fails at once
    auto& time = game.controller<GlobalTime>();
    ASSERT_EQ(time.ERROR, 1);
    std::vector<int> pauses;
    size_t asked = game.offline().http.requestCount(kTimePath);
    int since = 0;
    // The seven expected pauses add up to 455 seconds. The limit of 460 leaves a little room and
    // still ends the loop if the requests stop coming.
    for (int second = 1; second <= 460 && pauses.size() < 7; ++second) {
        game.wait(1.0f);
        ++since;
        if (second == 3) game.tap("Canvas/Screens/НачальноеМеню/TapArea");
        // Second 9 lies between the requests at seconds 5 and 15, so the store is already open
        // when the second repeat fails.
        if (second == 9) {
            EXPECT_EQ(game.store().getFloat("RealJeton"), 1001.0f) << "a tap on the main screen earns its token";
            game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
        }
        if (game.offline().http.requestCount(kTimePath) == asked) continue;
        asked = game.offline().http.requestCount(kTimePath);
        pauses.push_back(since);
        since = 0;
        EXPECT_EQ(time.ERROR, 1) << "the notice stays while asking again";
        EXPECT_TRUE(game.node("Canvas/ErrorPanel").active);
        // The request at second 5 comes before the store is opened, so the screen is compared from
        // the one at second 15 onwards.
        if (second > 9) {
            EXPECT_EQ(game.controller<Navigation>().NavigationInt, 7) << "the player stays in the store";
        }
    }
    // Each pause doubles the one before until the cap: 80 would give 160, which is cut to 150 and
    // stays there.
    EXPECT_EQ(pauses, (std::vector<int>{5, 10, 20, 40, 80, 150, 150}));

    game.tap("Canvas/Screens/Магазин/Offers/StoreBox/Buy");
    game.frames(2);
    EXPECT_GT(game.controller<OpenBox>().OpBox, 0) << "the store sells a box offline";

    game.offline().http.respond(kTimePath, std::string(testing::kServerTime));
    // The pause has reached its cap by now, so 151 seconds are sure to include the next request.
    game.wait(151.0f);
    EXPECT_EQ(time.ERROR, 0);
    EXPECT_FALSE(game.node("Canvas/ErrorPanel").active);
    EXPECT_EQ(time.Time, testing::kServerTime);
    EXPECT_EQ(game.controller<Game>().Ver, 2) << "the version is compared again";
}

TEST(ServerTime, RetryRecoversOnlyFromAnError) {
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.http.fail(kTimePath, "Couldn't connect to server");
    });
    game.pastLoading();
    auto& time = game.controller<GlobalTime>();
    ASSERT_EQ(time.ERROR, 1);
    game.offline().http.respond(kTimePath, std::string(testing::kServerTime));
    game.tap(kRetry);
    game.frames(2);
    EXPECT_EQ(time.ERROR, 0);
    EXPECT_FALSE(game.node("Canvas/ErrorPanel").active);
    EXPECT_EQ(time.Time, testing::kServerTime);
    EXPECT_EQ(game.controller<Game>().Ver, 2) << "the comparison runs again after the retry";
    // Counts the requests for all paths, so a version request started by mistake would show up as
    // well as a time request.
    const size_t asked = game.offline().http.requests().size();
    // Called directly, because the panel that holds the retry button is hidden once the error is
    // gone.
    time.ErrorFix();
    game.frames(2);
    EXPECT_EQ(game.offline().http.requests().size(), asked) << "retry without an error starts nothing";
}

TEST(ServerTime, ANewerVersionOpensTheUpdateScreenOnceWithItsNews) {
    // The version that matches is exactly "1.0.0". A trailing line break, a carriage return or an
    // empty body differs from it and opens the update screen just as "1.1.0" does; nothing is
    // trimmed or ordered.
    for (const char* published : {"1.1.0", "1.0.0\n", "1.0.0\r", ""}) {
        GameFixture game([&](OfflineServices& s) {
            testing::namedPlayer(s);
            s.system.language = "en";
            s.http.respond(kVersionPath, std::string(published));
        });
        game.frames(3);
        EXPECT_EQ(game.controller<Navigation>().NavigationInt, 10) << published;
        EXPECT_EQ(game.controller<Game>().Ver, 6);
        game.pastLoading();
        EXPECT_TRUE(game.node("Canvas/Screens/UpdateGame").active);
        EXPECT_EQ(game.node("Canvas/Screens/UpdateGame/Panel/Up").text->markup, "New in the game");
        EXPECT_EQ(game.node("Canvas/Screens/UpdateGame/Panel/Upd").text->markup, "Update released!!");
        EXPECT_EQ(game.offline().http.requestCount("/Pondelix/NewUpdate(2).txt"), 1u);
        game.tap("Canvas/Screens/UpdateGame/Panel/Close");
        // With Local changed to 1, news fetched again would be looked for under NewUpdate(1).txt,
        // which is why the last check counts that path. The wait includes another time reply, the
        // moment at which the screen could open again.
        game.store().setInt("Local", 1);
        game.wait(151.0f);
        EXPECT_EQ(game.controller<Navigation>().NavigationInt, 0) << "opened once";
        EXPECT_EQ(game.offline().http.requestCount("/Pondelix/NewUpdate(1).txt"), 0u) << "no second fetch";
    }
}

TEST(ServerTime, ANewPlayerComesBackToTheNameEntryAfterTheUpdateNotice) {
    // namedPlayer is left out on purpose: without a chosen name, closing the notice has to lead to
    // screen 5 and not to the main screen 0.
    GameFixture game([](OfflineServices& s) {
        s.system.language = "en";
        s.http.respond(kVersionPath, std::string("9.0.0"));
    });
    game.frames(3);
    game.pastLoading();
    ASSERT_TRUE(game.node("Canvas/Screens/UpdateGame").activeInHierarchy());
    game.tap("Canvas/Screens/UpdateGame/Panel/Close");
    game.frames(1);
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 5);
    EXPECT_TRUE(game.node("Canvas/Screens/EditorName").activeInHierarchy()) << "the name is still to be chosen";
    EXPECT_FALSE(game.node("Canvas/Screens/НачальноеМеню").activeInHierarchy());
}

TEST(ServerTime, ALateVersionReplyIsWaitedFor) {
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        // Holding the reply keeps the request pending, neither answered nor failed, so Ver rests
        // at 1 until release lets the answer through.
        s.http.hold(kVersionPath);
    });
    game.frames(5);
    EXPECT_EQ(game.controller<Game>().Ver, 1) << "time arrived, version not yet";
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 0);
    game.offline().http.release(kVersionPath);
    game.frames(2);
    EXPECT_EQ(game.controller<Game>().Ver, 2);
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 0);
}

TEST(ServerTime, AFailedVersionRequestIsNoUpdateAndIsAskedAgainWithTheNextTime) {
    // The 503 carries "1.1.0", which would open the update screen if the body of a failed request
    // were compared.
    const HttpResponse failures[] = {failed(301, "", "HTTP 301"), failed(0, "", "Couldn't connect to server"),
                                     failed(503, "1.1.0", "HTTP 503")};
    for (const HttpResponse& failure : failures) {
        SCOPED_TRACE(failure.error);
        GameFixture game([&](OfflineServices& s) {
            testing::namedPlayer(s);
            s.http.respond(kVersionPath, failure);
        });
        game.pastLoading();
        // A failed version request leaves Ver at 1, as a late one does, and not at 4, which
        // follows a failed time request.
        EXPECT_EQ(game.controller<Game>().Ver, 1) << "the comparison waits for a version";
        EXPECT_EQ(game.controller<Navigation>().NavigationInt, 0) << "no update notice";
        EXPECT_EQ(game.offline().http.requestCount(kVersionPath), 1u);
        // The link recovers; the next time reply asks again.
        game.offline().http.respond(kVersionPath, std::string("1.0.0"));
        game.wait(151.0f);
        EXPECT_EQ(game.offline().http.requestCount(kVersionPath), 2u);
        EXPECT_EQ(game.controller<Game>().Ver, 2);
        EXPECT_EQ(game.controller<Navigation>().NavigationInt, 0);
        game.wait(151.0f);
        EXPECT_EQ(game.offline().http.requestCount(kVersionPath), 2u) << "a known version is not asked again";
    }
}

TEST(ServerTime, NewsIsShownAsPlainSafeText) {
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.system.language = "en";
        s.http.respond(kVersionPath, std::string("2.0.0"));
        // The text mixes a size tag, a control character, a byte that is not valid UTF-8 and a
        // Windows line break. The tag must survive as visible letters, \x01 disappears, \xff
        // becomes the replacement character U+FFFD and \r\n shrinks to \n.
        s.http.respond("/Pondelix/NewUpdate(2).txt", std::string("<size=400>Big\x01 news \xff!\r\n- more"));
    });
    game.frames(5);
    const std::string& shown = game.node("Canvas/Screens/UpdateGame/Panel/Up").text->markup;
    EXPECT_EQ(stripMarkup(shown), "<size=400>Big news \xEF\xBF\xBD!\n- more");
    // A tag that took effect would split the text into differently styled pieces; a single piece
    // means the whole line keeps one style.
    EXPECT_EQ(parseMarkup(shown).size(), 1u) << "no markup from the server is applied";
}

} // namespace
} // namespace grumb
