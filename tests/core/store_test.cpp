/*
 * Plays the store screen of an in-process game: a wallet is written to the player's store before
 * the game starts, the store is opened by tapping, and offers or their pictures are tapped.
 * Results are read from the stored balances, from public controller fields and from the scene's
 * nodes. The store has to be open before an offer is tapped, so the tests call openStore first.
 * Balances are whole numbers small enough for a float to hold exactly, which is why plain equality
 * is enough.
 */
#include "boxes/open_box.h"
#include "core/game.h"
#include "fighters/profil_station.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

using testing::GameFixture;

std::string buy(const std::string& offer) {
    return "Canvas/Screens/Магазин/Offers/" + offer + "/Buy";
}

// The field order matters because the tests fill this by position: {300, 0, 0, 2} is 300 tokens
// and 2 star tokens.
struct Wallet {
    float tokens = 0, coins = 0, gems = 0, stars = 0;
};

// The setup captures its arguments by copy, so it doesn't depend on this call's parameters still
// existing when it runs. `more` runs last and can therefore override anything set before it.
GameFixture storeWith(Wallet w, std::function<void(OfflineServices&)> more = {}) {
    return GameFixture([=](OfflineServices& s) {
        testing::namedPlayerWithoutIncome(s);
        s.system.language = "en";
        s.store.setFloat("RealJeton", w.tokens);
        s.store.setFloat("RealMani", w.coins);
        s.store.setFloat("RealGems", w.gems);
        s.store.setFloat("RealStarJeton", w.stars);
        if (more) more(s);
    });
}

// The extra frame after the tap lets the store screen react before a test looks at it or taps an
// offer.
void openStore(GameFixture& game) {
    game.pastLoading();
    game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
    game.frames(1);
}

// `after` lists all four balances, so a purchase that touches the wrong currency fails too. The
// statistic is compared as a total, not a difference, which works because every row starts a new
// game.
TEST(Store, PurchasesPayAndDeliver) {
    struct Case {
        const char* offer;
        Wallet before;
        Wallet after;
        // Counts from zero: slot 0 is the statistic that the profile stores as Statistika_1.
        int statSlot;
        float statGain;
        int boxKind;
        int boxTaps;
    };
    // Worked rows: StoreStarToken takes 250 of 300 tokens and raises the star tokens from 2 to 3;
    // StoreGems2 takes 700 coins and adds 77 gems to 5, giving 82; StoreCoins3 takes 130 gems and
    // adds 1010 coins to 10, giving 1020.
    const Case cases[] = {
        {"StoreBox", {100, 0, 0, 0}, {0, 0, 0, 0}, 0, 1, 1, 4},
        {"StoreBigBox", {0, 0, 0, 10}, {0, 0, 0, 0}, 1, 1, 2, 5},
        {"StoreMegaBox", {0, 0, 80, 0}, {0, 0, 0, 0}, 2, 1, 3, 8},
        {"StoreStarToken", {300, 0, 0, 2}, {50, 0, 0, 3}, 7, 1, 0, 0},
        {"StoreGems2", {0, 700, 5, 0}, {0, 0, 82, 0}, 5, 77, 0, 0},
        {"StoreCoins3", {0, 10, 130, 0}, {0, 1020, 0, 0}, 4, 1010, 0, 0},
    };
    for (const Case& c : cases) {
        GameFixture game = storeWith(c.before);
        openStore(game);
        game.tap(buy(c.offer));
        ProfileStore& store = game.store();
        EXPECT_EQ(store.getFloat("RealJeton"), c.after.tokens) << c.offer;
        EXPECT_EQ(store.getFloat("RealMani"), c.after.coins) << c.offer;
        EXPECT_EQ(store.getFloat("RealGems"), c.after.gems) << c.offer;
        EXPECT_EQ(store.getFloat("RealStarJeton"), c.after.stars) << c.offer;
        EXPECT_EQ(game.controller<ProfilStation>().StatiProgres[static_cast<size_t>(c.statSlot)], c.statGain)
            << c.offer;
        // Rows that sell no box expect 0 here and in Taps, so buying currency must not start an
        // opening.
        EXPECT_EQ(game.controller<OpenBox>().OpBox, c.boxKind) << c.offer;
        EXPECT_EQ(game.controller<OpenBox>().Taps, c.boxTaps) << c.offer;
        EXPECT_EQ(game.offline().audio.lastEffect, "purchase") << c.offer;
    }
}

TEST(Store, NothingHappensWithoutTheMoneyOrWithTwoFingers) {
    {
        // One short of four prices: 99 of 100 tokens, 299 of 300 coins, 79 of 80 gems and 9 of 10
        // star tokens. StoreStarToken costs 250 tokens, so 99 is too few for it as well.
        GameFixture game = storeWith({99, 299, 79, 9});
        openStore(game);
        // Counted once the store is open, so that only a sound from the refused taps could change
        // it.
        const int effectsBefore = game.offline().audio.effectsPlayed;
        for (const char* offer : {"StoreBox", "StoreBigBox", "StoreMegaBox", "StoreGems1", "StoreStarToken"})
            game.tap(buy(offer));
        EXPECT_EQ(game.store().getFloat("RealJeton"), 99.0f);
        EXPECT_EQ(game.store().getFloat("RealMani"), 299.0f);
        EXPECT_EQ(game.store().getFloat("RealGems"), 79.0f);
        EXPECT_EQ(game.controller<OpenBox>().OpBox, 0);
        EXPECT_EQ(game.offline().audio.effectsPlayed, effectsBefore);
    }
    // The 500 tokens would cover the price of 250, so in the ordinary build it is the extra touch
    // that stops the purchase. In the development build the balance becomes 2,000,000 before the
    // price is taken, leaving 1,999,750; the earlier 500 is not added on top.
    for (bool dev : {false, true}) {
        GameFixture game = storeWith({500, 0, 0, 0}, [dev](OfflineServices& s) { s.system.developmentBuild = dev; });
        openStore(game);
        game.offline().input.setExtraTouches(1);
        game.tap(buy("StoreStarToken"));
        const float expected = dev ? 2000000.0f - 250.0f : 500.0f; // the development build grants tokens
        EXPECT_EQ(game.store().getFloat("RealJeton"), expected) << "development build " << dev;
    }
}

TEST(Store, OfferTextsInBothLanguages) {
    // Each tuple deduces const char* for its four members, so both entries have the one type that
    // the initializer list needs.
    for (const auto& [language, group, title, bonus] :
         {std::tuple{"en", "BOXES", "BIG BOX", "10% <COLOR=#c4f424>EXTRA</COLOR>"},
          std::tuple{"ru", "ЯЩИКИ", "БОЛЬШОЙ ЯЩИК", "НА 10% <COLOR=#c4f424>БОЛЬШЕ</COLOR>"}}) {
        GameFixture game([&](OfflineServices& s) {
            testing::namedPlayerWithoutIncome(s);
            s.system.language = language;
        });
        openStore(game);
        const std::string offers = "Canvas/Screens/Магазин/Offers/";
        EXPECT_EQ(game.node(offers + "StoreBigBox/Group").text->markup, group);
        EXPECT_EQ(game.node(offers + "StoreBigBox/Title").text->markup, title);
        // The raw markup is compared, colour tags included, so a change of tag or colour fails
        // here as well as a change of words.
        EXPECT_EQ(game.node(offers + "StoreGems2/Bonus/Text").text->markup, bonus);
        // This price and the amount below are the same 700 coins and 77 gems that the purchase
        // test pays and receives.
        EXPECT_EQ(game.node(offers + "StoreGems2/Buy/Price").text->markup, "700");
        EXPECT_EQ(game.node(offers + "StoreGems2/Amount").text->markup, "77");
        EXPECT_FALSE(game.node(offers + "StoreGems1/Bonus").active) << "no bonus, no ribbon";
    }
}

} // namespace
} // namespace grumb

namespace grumb {
namespace {

// The wallet is empty, so looking at a box must not depend on being able to buy it. BoxId 2 is the
// same number that OpBox takes when the big box is bought.
TEST(Store, ABoxPictureOpensItsInformation) {
    GameFixture game = storeWith({0, 0, 0, 0});
    openStore(game);
    game.tap("Canvas/Screens/Магазин/Offers/StoreBigBox/Picture");
    game.frames(1);
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 6);
    EXPECT_EQ(game.controller<Navigation>().BoxId, 2);
    EXPECT_TRUE(game.node("Canvas/Screens/ИнформацияЯщиков").active);
    game.tap("Canvas/КнопкаНазад");
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 7) << "back leads to the store";
}

} // namespace
} // namespace grumb

namespace grumb {
namespace {

// An offer out of reach looks it (a grey button, a red price) and comes back the moment the player
// can pay; tapping it still does nothing.
TEST(Store, OffersOutOfReachLookItUntilThePlayerCanPay) {
    // Exactly the price of StoreBox and StoreMegaBox, one coin below the 300 of StoreGems1, and no
    // star tokens for StoreBigBox.
    GameFixture game = storeWith({100, 299, 80, 0});
    openStore(game);
    const std::string offers = "Canvas/Screens/Магазин/Offers/";
    // Reads the button's picture and the price's colour separately and expects them to agree, with
    // a green share below 0.8 counting as the red price. The answer itself comes from the picture,
    // and the nodes are looked up anew on every call.
    auto greyed = [&](const char* offer) {
        const Node& button = game.node(offers + offer + "/Buy");
        const Color price = game.node(offers + offer + "/Buy/Price").text->color;
        const bool grey = button.image->picture == "button_grey";
        EXPECT_EQ(grey, price.g < 0.8f) << offer << ": the price's colour and the button disagree";
        return grey;
    };
    EXPECT_FALSE(greyed("StoreBox")) << "exactly the price is enough";
    EXPECT_FALSE(greyed("StoreMegaBox"));
    EXPECT_TRUE(greyed("StoreBigBox")) << "no star tokens";
    EXPECT_TRUE(greyed("StoreGems1")) << "one coin short";
    EXPECT_FALSE(greyed("StoreCoins1"));

    const int effectsBefore = game.offline().audio.effectsPlayed; // opening the store may play one
    game.tap(buy("StoreGems1"));
    EXPECT_EQ(game.store().getFloat("RealMani"), 299.0f) << "a tap on an offer out of reach does nothing";
    EXPECT_EQ(game.offline().audio.effectsPlayed, effectsBefore);

    game.tap(buy("StoreStarToken")); // out of reach too: 100 tokens for a price of 250
    EXPECT_EQ(game.store().getFloat("RealJeton"), 100.0f);
    // Written straight to the store without a purchase, so the offers have to follow the balance
    // itself and not only the buy button.
    game.store().setFloat("RealJeton", 0.0f); // as if spent elsewhere, and coins earned
    game.store().setFloat("RealMani", 300.0f);
    // Gives the offers time to pick up the new balances before their looks are read.
    game.frames(2);
    EXPECT_TRUE(greyed("StoreBox")) << "the tokens are spent";
    EXPECT_TRUE(greyed("StoreStarToken"));
    EXPECT_FALSE(greyed("StoreGems1")) << "now the coins are there";
}

} // namespace
} // namespace grumb
