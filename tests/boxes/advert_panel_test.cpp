// The game's own advertisements on the desktop: the full-screen panel, its countdown, and its close
// button that skips the advertisement when pressed before the end.

#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace grumb {
namespace {

using testing::GameFixture;

const std::string kCoinsOffer = "Canvas/Screens/Магазин/Offers/AdCoins/Buy";

void toTheStore(GameFixture& game) {
    game.pastLoading();
    game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
    game.frames(2);
}

TEST(AdvertPanel, AWatchedAdvertisementPaysAndAClosedOneSkips) {
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayerWithoutIncome(s);
        s.store.setInt("Local", 2);
    });
    toTheStore(game);
    const Node& panel = game.node("Canvas/Advert");

    // Closed after five seconds: skipped, nothing paid, nothing locked.
    game.tap(kCoinsOffer);
    game.frames(2);
    ASSERT_TRUE(panel.activeInHierarchy());
    EXPECT_FALSE(game.node("Canvas/Advert/Headline").text->markup.empty());
    EXPECT_EQ(game.node("Canvas/Advert/Countdown").text->markup, "Reward in <size=40>15</size> s");
    game.wait(5.0f);
    EXPECT_EQ(game.node("Canvas/Advert/Countdown").text->markup, "Reward in <size=40>10</size> s");
    EXPECT_NE(game.run("tap " + kCoinsOffer), "") << "the advertisement covers the store";
    game.tap("Canvas/Advert/Close");
    game.frames(3);
    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_EQ(game.store().getFloat("RealMani"), 0.0f);

    // The next advertisement loads for a moment; a request made meanwhile waits for it.
    game.tap(kCoinsOffer);
    game.frames(2);
    EXPECT_FALSE(panel.activeInHierarchy());
    game.wait(2.0f);
    ASSERT_TRUE(panel.activeInHierarchy());
    EXPECT_NE(game.node("Canvas/Advert/Poster").image->picture, "") << "a poster of one of our made-up games";
    game.wait(15.0f);
    EXPECT_EQ(game.node("Canvas/Advert/Countdown").text->markup, "<COLOR=#c4f424>Reward earned!</COLOR> Close the ad");
    EXPECT_EQ(game.node("Canvas/Advert/Close").image->picture, "btn_close");
    game.tap("Canvas/Advert/Close");
    game.frames(4);
    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_EQ(game.store().getFloat("RealMani"), 250.0f);
}

TEST(AdvertPanel, ShowsItsTextsInRussian) {
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayerWithoutIncome(s);
        s.store.setInt("Local", 1);
    });
    toTheStore(game);
    game.tap(kCoinsOffer);
    game.frames(2);
    EXPECT_EQ(game.node("Canvas/Advert/Label/Text").text->markup, "РЕКЛАМА");
    EXPECT_EQ(game.node("Canvas/Advert/Countdown").text->markup, "Награда через <size=40>15</size> с");
}

} // namespace
} // namespace grumb
