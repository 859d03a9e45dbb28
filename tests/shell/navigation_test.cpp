#include "boxes/open_box.h"
#include "core/game.h"
#include "online/global_time.h"
#include "progression/reward_trofei.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

using testing::GameFixture;

const char* const kBack = "Canvas/КнопкаНазад";
const char* const kHome = "Canvas/КнопкаДомой";
const char* const kTitle = "Canvas/NaimenText";
const char* const kMenu = "Canvas/Screens/НачальноеМеню";
const char* const kCoins = "Canvas/Counters/ПоказательЗолота";
const char* const kTokens = "Canvas/Counters/ПоказательЖетонов";
const char* const kFighterList = "Canvas/Screens/ScrollGrumbers";
const char* const kStore = "Canvas/Screens/Магазин";

TEST(Navigation, EachScreenShowsItsGroups) {
    struct Case {
        int screen;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    const Case cases[] = {
        {0, {kMenu, kCoins, kTokens}, {kBack, kHome, kTitle, kFighterList}},
        {1, {kFighterList, kBack, kHome, kTitle}, {kMenu, kCoins, kTokens}},
        {2, {"Canvas/Screens/Профиль", kBack, kHome}, {kMenu, kFighterList}},
        {4, {"Canvas/Screens/ИнформацияВоина2", kBack, kHome}, {kTitle}},
        {5, {"Canvas/Screens/EditorName", kBack, kHome, kTitle}, {kMenu}},
        {6, {"Canvas/Screens/ИнформацияЯщиков", kBack, "Canvas/truDBox/Box1"}, {kHome}},
        {7, {kStore, kCoins, kTokens, kBack}, {kHome, kTitle}},
        {9, {"Canvas/Screens/GrumbPass", kBack}, {kHome, kTitle}},
        {10, {"Canvas/Screens/UpdateGame"}, {kBack, kHome, kTitle}},
        {11, {"Canvas/Screens/DayReawrds", kBack, kTitle}, {kHome}},
    };
    for (const Case& c : cases) {
        GameFixture game(testing::namedPlayer);
        game.pastLoading();
        game.controller<Navigation>().NavigationInt = c.screen;
        game.frames(1);
        for (const char* path : c.shown) EXPECT_TRUE(game.node(path).activeInHierarchy()) << c.screen << " " << path;
        for (const char* path : c.hidden) EXPECT_FALSE(game.node(path).active) << c.screen << " " << path;
    }
}

TEST(Navigation, BackFollowsItsTable) {
    const int back[12] = {0, 0, 0, 2, 1, 2, 7, 0, 2, 0, 10, 0};
    for (int screen = 0; screen < 12; ++screen) {
        GameFixture game(testing::namedPlayer);
        auto& nav = game.controller<Navigation>();
        nav.NavigationInt = screen;
        nav.NavigationZad();
        EXPECT_EQ(nav.NavigationInt, back[screen]) << "from " << screen;
    }
    GameFixture game(testing::namedPlayer);
    auto& nav = game.controller<Navigation>();
    nav.NavigationInt = 42;
    nav.NavigationZad();
    EXPECT_EQ(nav.NavigationInt, 42);
}

TEST(Navigation, MenuBackAndHomeButtonsMoveBetweenScreens) {
    GameFixture game(testing::namedPlayer);
    game.pastLoading();
    auto& nav = game.controller<Navigation>();
    game.tap("Canvas/Screens/НачальноеМеню/Menu/Fighters");
    EXPECT_EQ(nav.NavigationInt, 1);
    game.frames(1);
    game.tap(kBack);
    EXPECT_EQ(nav.NavigationInt, 0);
    game.frames(1);
    game.tap("Canvas/Screens/НачальноеМеню/Menu/Profile");
    game.frames(1);
    game.tap(kHome);
    EXPECT_EQ(nav.NavigationInt, 0);
    game.frames(1);
    game.tap("Canvas/Screens/НачальноеМеню/Menu/Pass");
    EXPECT_EQ(nav.NavigationInt, 9);
}

TEST(Navigation, BusyOverrideHidesTheMenusUntilIdle) {
    GameFixture game(testing::namedPlayer);
    game.pastLoading();
    auto& reward = game.controller<RewardTrofei>();
    reward.Activ = 2;
    game.frames(1);
    for (const char* path : {kMenu, kCoins, kTokens, kBack, kHome, kTitle})
        EXPECT_FALSE(game.node(path).active) << path;
    EXPECT_EQ(game.node("Canvas/GrumbPassMini").rect.position.y, -272.0f);
    reward.Activ = 0;
    game.frames(1);
    EXPECT_TRUE(game.node(kMenu).active);
    EXPECT_NEAR(game.node("Canvas/GrumbPassMini").rect.position.y, 175.6992f, 1e-3);
}

TEST(Navigation, TokenCounterStaysWhileTokensFly) {
    GameFixture game(testing::namedPlayer);
    game.pastLoading();
    game.tap("Canvas/Screens/НачальноеМеню/TapArea");
    game.controller<Navigation>().NavigationInt = 2;
    game.frames(1);
    EXPECT_TRUE(game.node(kTokens).active) << "a token is still in flight";
    EXPECT_FALSE(game.node(kCoins).active);
    game.wait(5.0f);
    EXPECT_EQ(game.controller<Game>().JetonPrifab, 0.0f);
    EXPECT_FALSE(game.node(kTokens).active);
}

TEST(Navigation, PassScreenDuringAServerErrorGoesBackToTheMainScreen) {
    GameFixture game(testing::namedPlayer);
    game.pastLoading();
    game.controller<GlobalTime>().ERROR = 1;
    game.controller<Navigation>().NavigationInt = 9;
    game.frames(1);
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 0);
}

TEST(Navigation, BackgroundFollowsTheScreen) {
    GameFixture game(testing::namedPlayer);
    game.pastLoading();
    EXPECT_EQ(game.node("Canvas/Background").image->picture, "Лунные обои") << "the fixture's time is in the event";
    game.controller<GlobalTime>().ERROR = 1; // the event closes
    game.frames(2);
    EXPECT_EQ(game.node("Canvas/Background").image->picture, "background_ox_tex");
    game.controller<Navigation>().NavigationInt = 1;
    game.frames(1);
    EXPECT_EQ(game.node("Canvas/Background").image->picture, "Стандарт");
    game.controller<Navigation>().NavigationInt = 0;
    game.controller<OpenBox>().OpBox = 1;
    game.frames(1);
    EXPECT_EQ(game.node("Canvas/Background").image->picture, "Стандарт");
}

} // namespace
} // namespace grumb

namespace grumb {
namespace {

TEST(Navigation, TheBackKeyActsLikeTheVisibleBackButton) {
    testing::GameFixture game(testing::namedPlayer);
    game.pastLoading();
    auto& nav = game.controller<Navigation>();
    nav.NavigationInt = 6;
    game.frames(1);
    ASSERT_EQ(game.run("key Escape down"), "");
    EXPECT_EQ(nav.NavigationInt, 7);
    game.run("key Escape up");
    nav.NavigationInt = 10;
    game.frames(1);
    game.run("key Escape down");
    EXPECT_EQ(nav.NavigationInt, 10) << "no back button on the update notice";
}

} // namespace
} // namespace grumb
