// The game's online side against a real grumb-server on 127.0.0.1 over real HTTP.
#include "core/game.h"
#include "online/global_time.h"
#include "platform/curl_http_client.h"
#include "platform/date_time.h"
#include "platform/season_calendar.h"
#include "server/publishing_server.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace grumb {
namespace {

using testing::GameFixture;

// Returns a server that is already started and belongs to the caller, so resetting the pointer
// takes it down. By default its clock begins at 09:59:30 on 17 February 2021, which lets a test
// predict the reply; std::nullopt leaves `options.clock` as it was.
std::unique_ptr<PublishingServer> startServer(int port, std::string version, std::string calendar = {},
                                              std::optional<DateTime> clock = parseDateTime("2021-02-17 09:59:30")) {
    PublishingServerOptions options;
    options.port = port;
    options.versionText = std::move(version);
    options.newsDir = std::string(GRUMB_TEST_ASSETS_DIR) + "/news";
    options.calendarText = std::move(calendar);
    if (clock) options.clock = ServerClock(*clock, 1.0); // else the machine's own clock
    options.requestLog = [](std::string_view) {};
    auto server = std::make_unique<PublishingServer>(std::move(options));
    server->start();
    return server;
}

// Reads from the same folder that startServer() hands to the server. A missing file gives an empty
// string and no error, so a caller comparing against it must also check that the text is not
// empty.
std::string shippedNews(int language) {
    std::ifstream in(std::string(GRUMB_TEST_ASSETS_DIR) + "/news/NewUpdate(" + std::to_string(language) + ").txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Joins the game fixture to a server through a real HTTP client. Only the URL is taken from the
// server, at construction, so a test may destroy the server and start another on the same port
// while the game lives on.
struct OnlineGame {
    explicit OnlineGame(const PublishingServer& server, const char* language = "en",
                        const std::function<void(OfflineServices&)>& prepare = {})
        : game(
              [&](OfflineServices& s) {
                  // `prepare` runs after the named player is set up, so it can add to that
                  // profile, and before language and URL, which it therefore cannot override.
                  testing::namedPlayer(s);
                  if (prepare) prepare(s);
                  s.system.language = language;
                  s.settings.serverUrl = server.baseUrl();
              },
              1, nullptr, &http) {}

    // An assertion in a helper returns from the helper alone: a failed settle is recorded, but the
    // calling test goes on.
    void settle() { ASSERT_EQ(game.run("settle 10"), ""); }

    // Must stay declared before `game`, which is given its address: members are built in this
    // order and destroyed in reverse, so the client outlives its user.
    CurlHttpClient http{HttpLimits{2000, 5000, 256 * 1024}};
    GameFixture game;
};

TEST(OnlineEndToEnd, TimeFlowsAndAnEqualVersionKeepsTheGameWhereItIs) {
    auto server = startServer(0, GRUMB_VERSION_TEXT);
    OnlineGame online(*server);
    online.settle();
    GameFixture& game = online.game;
    game.pastLoading();
    auto& time = game.controller<GlobalTime>();
    // rfind() from position 0 is a prefix test. It accepts 09:59:30 to 09:59:39, which leaves room
    // for the time the game takes to settle.
    EXPECT_EQ(time.Time.rfind("2021-02-17 09:59:3", 0), 0u) << time.Time;
    EXPECT_EQ(time.ERROR, 0);
    EXPECT_EQ(game.controller<Game>().Ver, 2);
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 0);
    EXPECT_FALSE(game.node("Canvas/ErrorPanel").active);
    EXPECT_TRUE(game.node("Canvas/Screens/НачальноеМеню/DailyButton").active);
}

// The maker publishes a season and an event around today's date: on the server's real clock the star
// pass collects and the event panel offers its day.
TEST(OnlineEndToEnd, ACalendarForTodayRunsTheStarPassAndTheEvent) {
    // Taken once, so that the calendar and the stored times below are offsets from the same
    // moment.
    const int64_t now = toUnixSeconds(ServerClock::localNow());
    // The event starts 2 days and 1 hour back, 49 hours in all. That is one hour into its third
    // day, clear of the boundary at 48 hours.
    const std::string calendar =
        writeCalendar({5, fromUnixSeconds(now + 30 * 86400), fromUnixSeconds(now - 2 * 86400 - 3600)});
    auto server = startServer(0, GRUMB_VERSION_TEXT, calendar, std::nullopt);
    const std::string fighter = "НачалВоин_1";
    OnlineGame online(*server, "en", [&](OfflineServices& s) {
        s.store.setFloat(fighter + "Rang", 12.0f);
        s.store.setInt(fighter + "ActivesPassCoin", 1);
        // 5400 seconds is an hour and a half before now. The panel is later expected to show 12,
        // the number stored as Rang above.
        s.store.setString(fighter + "TimePass", formatDateTime(fromUnixSeconds(now - 5400)));
    });
    online.settle();
    GameFixture& game = online.game;
    game.pastLoading();
    ASSERT_TRUE(game.controller<GlobalTime>().Calendar);
    EXPECT_GT(game.controller<GlobalTime>().SeosonEnd, 0);

    // The event's third day (big boxes) is on offer.
    ASSERT_TRUE(game.node("Canvas/Screens/НачальноеМеню/LunarButton").active);
    game.tap("Canvas/Screens/НачальноеМеню/LunarButton");
    game.frames(1);
    EXPECT_TRUE(game.node("Canvas/Лунный новый год/Panel/Slide/Card/Current/Kind2").active);
    EXPECT_EQ(game.node("Canvas/Лунный новый год/Panel/Slide/Card/Claim/Text").text->markup,
              "<COLOR=#00BF32>GET!</COLOR>");
    game.tap("Canvas/Лунный новый год/Panel/Slide/Card/Close");
    game.frames(2);

    game.openStarPass(fighter);
    // The balance is read before the tap so that the last check measures the gain and not a fixed
    // total.
    const int before = game.store().getInt("PassCoin");
    ASSERT_EQ(game.node("Canvas/Screens/ИнформацияВоина2/StarPass/Panel/Log/VAlue/ValText").text->markup, "12");
    game.tap("Canvas/Screens/ИнформацияВоина2/StarPass/Panel/Log/Receive");
    game.wait(4.0f);
    EXPECT_EQ(game.store().getInt("PassCoin"), before + 12);
}

TEST(OnlineEndToEnd, AnotherPublishedVersionOpensTheUpdateScreenWithTheShippedNews) {
    auto server = startServer(0, "9.9.9");
    OnlineGame online(*server, "ru");
    // Two rounds, because a frame may act on the first answers and ask for more; the second settle
    // and frame let that arrive and show.
    online.settle();
    online.game.frames(1);
    online.settle();
    online.game.frames(1);
    GameFixture& game = online.game;
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 10);
    EXPECT_EQ(game.controller<GlobalTime>().UpdateNew, shippedNews(1));
    // Without this, a missing news file would make two empty strings compare equal above.
    EXPECT_FALSE(game.controller<GlobalTime>().UpdateNew.empty());
}

TEST(OnlineEndToEnd, AStoppedServerShowsTheErrorPanelAndRetryRecovers) {
    auto server = startServer(0, GRUMB_VERSION_TEXT);
    // The game keeps the URL it was given, so the later server has to come back on this very port.
    const int port = server->port();
    OnlineGame online(*server);
    online.settle();
    GameFixture& game = online.game;
    game.pastLoading();
    // A screen other than 0, so that finding 0 further down proves the error moved the game there.
    game.controller<Navigation>().NavigationInt = 7;
    game.frames(1);
    server.reset();
    // One second more than the interval, so that a time request falls due while no server is
    // there.
    game.wait(GlobalTime::kTimeInterval + 1.0f);
    online.settle();
    game.frames(2);
    EXPECT_EQ(game.controller<GlobalTime>().ERROR, 1);
    EXPECT_TRUE(game.node("Canvas/ErrorPanel").active);
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 0);

    server = startServer(port, GRUMB_VERSION_TEXT);
    game.tap("Canvas/ErrorPanel/Retry");
    online.settle();
    game.frames(2);
    EXPECT_EQ(game.controller<GlobalTime>().ERROR, 0);
    EXPECT_FALSE(game.node("Canvas/ErrorPanel").active);
    EXPECT_EQ(game.controller<Game>().Ver, 2);
}

} // namespace
} // namespace grumb
