// The game's online side against a real grumb-server on 127.0.0.1 over real HTTP.
#include "core/game.h"
#include "online/global_time.h"
#include "platform/curl_http_client.h"
#include "platform/date_time.h"
#include "server/publishing_server.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace grumb {
namespace {

using testing::GameFixture;

// Port 0 lets the system pick a free port, which callers read through `port()` or `baseUrl()`; a
// fixed number brings a server back at an address that a game already holds. The caller owns the
// result, and resetting the pointer stops the server.
std::unique_ptr<PublishingServer> startServer(int port, std::string version) {
    PublishingServerOptions options;
    options.port = port;
    options.versionText = std::move(version);
    options.newsDir = std::string(GRUMB_TEST_ASSETS_DIR) + "/news";
    options.clock = ServerClock(*parseDateTime("2021-02-17 09:59:30"), 1.0);
    options.requestLog = [](std::string_view) {};
    auto server = std::make_unique<PublishingServer>(std::move(options));
    server->start();
    return server;
}

std::string shippedNews(int language) {
    std::ifstream in(std::string(GRUMB_TEST_ASSETS_DIR) + "/news/NewUpdate(" + std::to_string(language) + ").txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct OnlineGame {
    explicit OnlineGame(const PublishingServer& server, const char* language = "en")
        : game(
              [&](OfflineServices& s) {
                  testing::namedPlayer(s);
                  s.system.language = language;
                  s.settings.serverUrl = server.baseUrl();
              },
              1, nullptr, &http) {}

    // ASSERT_EQ inside a helper leaves only the helper, so after a failed settle the calling test
    // still runs on.
    void settle() { ASSERT_EQ(game.run("settle 10"), ""); }

    // `game` receives a pointer to `http`, so `http` is declared first: members are built in
    // declaration order and destroyed in reverse.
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
    // The clock starts at 09:59:30 and the prefix stops before the last digit, so readings from
    // :30 to :39 pass and a slow start is tolerated.
    EXPECT_EQ(time.Time.rfind("2021-02-17 09:59:3", 0), 0u) << time.Time;
    EXPECT_EQ(time.ERROR, 0);
    EXPECT_EQ(game.controller<Game>().Ver, 2);
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 0);
    EXPECT_FALSE(game.node("Canvas/ErrorPanel").active);
    EXPECT_TRUE(game.node("Canvas/Screens/НачальноеМеню/DailyButton").active);
}

TEST(OnlineEndToEnd, AnotherPublishedVersionOpensTheUpdateScreenWithTheShippedNews) {
    auto server = startServer(0, "9.9.9");
    OnlineGame online(*server, "ru");
    online.settle();
    online.game.frames(1);
    online.settle();
    online.game.frames(1);
    GameFixture& game = online.game;
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 10);
    EXPECT_EQ(game.controller<GlobalTime>().UpdateNew, shippedNews(1));
    // `shippedNews` returns an empty string when its file cannot be opened, so without this check
    // a missing file and an empty `UpdateNew` would compare equal.
    EXPECT_FALSE(game.controller<GlobalTime>().UpdateNew.empty());
}

TEST(OnlineEndToEnd, AStoppedServerShowsTheErrorPanelAndRetryRecovers) {
    auto server = startServer(0, GRUMB_VERSION_TEXT);
    // Read now, because the server object is gone after the reset and its successor must listen
    // where the game's `serverUrl` still points.
    const int port = server->port();
    OnlineGame online(*server);
    online.settle();
    GameFixture& game = online.game;
    game.pastLoading();
    // Starting from a value other than 0 makes the later check for 0 show that the failure changed
    // the screen number.
    game.controller<Navigation>().NavigationInt = 7;
    game.frames(1);
    server.reset();
    // One second past the interval, so that the next time request falls due while the server is
    // down.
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
