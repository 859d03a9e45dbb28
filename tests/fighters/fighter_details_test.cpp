// The fighter details screen through the real scene: a card's press opens it, its buttons buy trophies
// and upgrades, and it keeps the fighter's stored rates.
#include "core/keys.h"
#include "core/time_resurces_grumb.h"
#include "fighter_list_paths.h"
#include "fighters/fighter_cards.h"
#include "fighters/grumbers_id.h"
#include "fighters/infor_grumbers.h"
#include "online/global_time.h"
#include "platform/input.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"
#include "ui/node.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace grumb {
namespace {

using testing::GameFixture;

// Runs the details screen inside a complete game, started anew on a seeded profile by openDetails.
// That helper passes loading, opens the fighter list, presses the card and hands back the game
// with the screen showing. A test then buys or upgrades by a tap or a direct controller call, lets
// frames pass, and compares the stored keys with the texts, colours and pictures of the nodes. The
// frames matter: the screen and the stored rates follow a change on later frames, so a value read
// too early is still the old one.
const std::string kScreen = "Canvas/Screens/ИнформацияВоина2";
const std::string kBuy = kScreen + "/Trophies/Buy";
const std::string kUpgrade = kScreen + "/Power/Upgrade";

constexpr Color kWhite{1, 1, 1, 1};
// The half-transparent pair is expected while the upgrade button cannot be pressed, the opaque
// pair once it can.
constexpr Color kHalfWhite{1, 1, 1, 0.5f};
constexpr Color kPriceRed{1, 0.031f, 0.1355f, 1};
constexpr Color kHalfPriceRed{1, 0.031f, 0.1355f, 0.5f};
constexpr Color kRateRed{0.9f, 0, 0, 1};

// A named player with these float keys (and ints for keys ending in "Activate" or "ActivesPassCoin").
GameFixture::Prepare profile(std::map<std::string, float> values, int language = 2) {
    // The map is moved into the closure because the callback is handed on and must not refer to a
    // parameter that is gone by then.
    return [values = std::move(values), language](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setInt("Local", language);
        for (const auto& [key, value] : values) {
            // The store is typed, and these flags are read and written with getInt and setInt
            // elsewhere in the tests, so seeding them as floats would use the wrong type.
            if (key.ends_with("Activate") || key.ends_with("ActivesPassCoin"))
                s.store.setInt(key, static_cast<int>(value));
            else
                s.store.setFloat(key, value);
        }
    };
}

// Opens the list and presses the fighter's card, as a player does; the first fighter's card lies in
// front, the others are pressed through their press area's binding.
std::unique_ptr<GameFixture> openDetails(const std::string& id, std::map<std::string, float> values, int language = 2) {
    auto game = std::make_unique<GameFixture>(profile(std::move(values), language));
    game->pastLoading();
    game->tap(testing::kFightersButton);
    game->frames(2);
    if (id == "НачалВоин_1") {
        game->tap(testing::ownedCard(id, "Open"));
    } else {
        // The result is dereferenced without a check, so the id has to be one the fighter table
        // contains. The fighter must also have a card in the owned section.
        const keys::Fighter* f = keys::fighterById(id);
        game->controller<FighterCards>().ownedCard(f->index)->StatsGrumbs();
    }
    game->frames(2);
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot be used in
    // a function that returns the game.
    EXPECT_TRUE(game->node(kScreen).activeInHierarchy());
    return game;
}

// The node must have a text component. The reference points into the scene, so it shows later
// changes and must not outlive the game.
const std::string& text(GameFixture& game, const std::string& path) {
    return game.node(kScreen + "/" + path).text->markup;
}
Color colour(GameFixture& game, const std::string& path) {
    return game.node(kScreen + "/" + path).text->color;
}

TEST(FighterDetails, ACardPressShowsItsFighter) {
    // Rank 4 with 5 trophies in its step and 35 in all are consistent: the step begins at 30 and
    // ends at 40.
    auto game =
        openDetails("НачалВоин_1", {{"НачалВоин_1Trofei", 35}, {"НачалВоин_1LvlTrofei", 5}, {"НачалВоин_1Rang", 4}});
    const InforGrumbers& details = game->controller<InforGrumbers>();
    EXPECT_EQ(details.Rage, 1);
    EXPECT_EQ(details.GrumbID, 1);
    EXPECT_EQ(details.BrString, "НачалВоин_1");
    EXPECT_TRUE(game->node(kScreen + "/Showcase/НачалВоин_1").active);
    // The bar's text counts all trophies against the step's end, 35 of 40, and not the 5 gained
    // inside the step.
    EXPECT_EQ(text(*game, "Trophies/Bar/Count"), "35/40");
    // Neither level nor points were seeded, so the fighter counts as level 1 with 0 of the 20
    // points it needs.
    EXPECT_EQ(text(*game, "Power/Bar/Count"), "0/20");
    // Language 2, the helper's default, gives the English captions; the star pass test below
    // passes 1 and gets Russian ones.
    EXPECT_EQ(text(*game, "Card/NamePlate/Tier"), "<COLOR=#5fb2ed>STARTING GRUMBER</COLOR>");
    EXPECT_EQ(text(*game, "Card/NamePlate/Class"), "FIGHTER");
    EXPECT_EQ(text(*game, "Power/Upgrade/Caption"), "UPDATE");
    EXPECT_EQ(text(*game, "Trophies/Buy/Caption"), "BUY A TROPHY");
    // A trophy costs as many coins as the fighter's rank, here 4.
    EXPECT_EQ(text(*game, "Trophies/Buy/Price/Text"), "4");
    EXPECT_EQ(game->node(kScreen + "/Card").image->picture, "НачаГрумберПолное");
    // Leaving hides the showcase again.
    game->tap("Canvas/КнопкаНазад");
    game->frames(2);
    EXPECT_FALSE(game->node(kScreen + "/Showcase/НачалВоин_1").active);
}

TEST(FighterDetails, BuyingTrophies) {
    // A purchase takes the rank in coins and adds one trophy both to the total and to the step.
    // When that fills the step, the rank goes up and the step count returns to 0. At rank 1 with 9
    // in the step, one coin makes 10 trophies, rank 2 and the text 10/20. At rank 5 with 41
    // trophies, 5 coins make 42 and 2 in the step, while 4.5 coins change nothing.
    struct Case {
        const char* name;
        float rank, trophies, inStep, coins;
        bool bought;
        float rankAfter, inStepAfter;
        const char* count; // trophy text once settled
        bool buttonShown;
    };
    const Case cases[] = {
        {"rank 1, 9 in the step, 1 coin", 1, 9, 9, 1, true, 2, 0, "10/20", true},
        {"rank 34, 1249 trophies", 34, 1249, 49, 34, true, 35, 0, "1250/0", false},
        {"exactly the price", 5, 41, 1, 5, true, 5, 2, "42/60", true},
        {"a coin short", 5, 41, 1, 4.5f, false, 5, 1, "41/60", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = openDetails("НачалВоин_1", {{"НачалВоин_1Rang", c.rank},
                                                {"НачалВоин_1Trofei", c.trophies},
                                                {"НачалВоин_1LvlTrofei", c.inStep},
                                                {"RealMani", c.coins}});
        // The outcome of the press is left unchecked, since the case that is a coin short must
        // come through here too; the stored values below decide.
        game->run("try tap " + kBuy);
        game->frames(2);
        ProfileStore& store = game->store();
        EXPECT_EQ(store.getFloat("НачалВоин_1Trofei"), c.trophies + (c.bought ? 1.0f : 0.0f));
        // The price is the rank before the purchase: the fighter leaving rank 34 pays 34 although
        // it ends at 35. Whole numbers and 4.5 are exact in a float, so plain equality works.
        EXPECT_EQ(store.getFloat("RealMani"), c.coins - (c.bought ? c.rank : 0.0f));
        EXPECT_EQ(store.getFloat("НачалВоин_1Rang"), c.rankAfter);
        EXPECT_EQ(store.getFloat("НачалВоин_1LvlTrofei"), c.inStepAfter);
        EXPECT_EQ(text(*game, "Trophies/Bar/Count"), c.count);
        EXPECT_EQ(game->node(kBuy).active, c.buttonShown);
        if (!c.buttonShown) {
            // Rank 35 has no next step and its text reads 1250/0, so the bar is expected as 1 of
            // 1, which is full, and not with a maximum of 0.
            const SliderComponent& bar = *game->node(kScreen + "/Trophies/Bar").slider;
            EXPECT_EQ(bar.value, 1.0f);
            EXPECT_EQ(bar.maxValue, 1.0f);
        }
    }
}

TEST(FighterDetails, TheFirstTrophyAfterARankUpCostsTheNewRank) {
    // The single coin pays rank 1's price and leaves 0, so the new price of 2 must appear in red
    // on a button that cannot be pressed.
    auto game =
        openDetails("НачалВоин_1",
                    {{"НачалВоин_1Rang", 1}, {"НачалВоин_1Trofei", 9}, {"НачалВоин_1LvlTrofei", 9}, {"RealMani", 1}});
    game->tap(kBuy);
    game->frames(2);
    EXPECT_EQ(text(*game, "Trophies/Buy/Price/Text"), "2");
    EXPECT_EQ(colour(*game, "Trophies/Buy/Price/Text"), kPriceRed);
    EXPECT_FALSE(game->node(kBuy).button->interactable);
    // lastEffect holds the latest sound alone, so this also fails if something else is played
    // after the rank-up sound.
    EXPECT_EQ(game->offline().audio.lastEffect, "rank_up");
}

TEST(FighterDetails, NoTrophyBeyondTheLastAndNoneWithTwoFingers) {
    auto game = openDetails("НачалВоин_1", {{"НачалВоин_1Rang", 35}, {"НачалВоин_1Trofei", 1250}, {"RealMani", 500}});
    EXPECT_FALSE(game->node(kBuy).active);
    // The button is hidden, so the method is called directly to show that it keeps the limit
    // itself, even with 500 coins in hand.
    game->controller<InforGrumbers>().BuiTrofei();
    game->frames(3);
    EXPECT_EQ(game->store().getFloat("НачалВоин_1Trofei"), 1250.0f);
    // Shown first after the start, a rank-35 fighter has no step to climb: it stays at 35.
    EXPECT_EQ(game->store().getFloat("НачалВоин_1Rang"), 35.0f);

    // Money and room are no obstacle here: rank 2 costs 2 of the 500 coins, and its step runs on
    // to 20.
    auto other = openDetails("НачалВоин_1", {{"НачалВоин_1Rang", 2}, {"НачалВоин_1Trofei", 12}, {"RealMani", 500}});
    other->offline().input.setExtraTouches(1);
    other->controller<InforGrumbers>().BuiTrofei();
    other->frames(1);
    EXPECT_EQ(other->store().getFloat("НачалВоин_1Trofei"), 12.0f);
}

TEST(FighterDetails, UpgradeFromLevelEight) {
    // The profile holds exactly level 8's price, 550 points and 1250 coins, so both must end at 0.
    auto game = openDetails(
        "НачалВоин_1",
        {{"НачалВоин_1Lvl", 8}, {"НачалВоин_1RealOpet", 550}, {"RealMani", 1250}, {"Opet", 3}, {"maxOpet", 100}});
    EXPECT_TRUE(game->node(kUpgrade).button->interactable);
    game->tap(kUpgrade);
    game->frames(2);
    ProfileStore& store = game->store();
    EXPECT_EQ(store.getFloat("НачалВоин_1Lvl"), 9.0f);
    EXPECT_EQ(store.getFloat("НачалВоин_1RealOpet"), 0.0f);
    EXPECT_EQ(store.getFloat("RealMani"), 0.0f);
    // An upgrade also gives 2 player experience, 3 to 5. The need of 100 is seeded high so that no
    // player level-up takes it away again.
    EXPECT_EQ(store.getFloat("Opet"), 5.0f);
    EXPECT_FALSE(game->node(kUpgrade).active);
    // Level 9 is the last one: there is no further cost to count towards, so the text, the fill
    // picture and the hidden button all say so.
    EXPECT_EQ(text(*game, "Power/Bar/Count"), "Maximum");
    EXPECT_EQ(game->node(kScreen + "/Power/Bar/Fill").image->picture, "Очки полного меню шкалаFinalV2");
    // The new level's rates are stored on the next frame.
    EXPECT_FLOAT_EQ(store.getFloat("НачалВоин_1Jet"), 0.9f);
    // 0.4 has no exact binary form, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(store.getFloat("НачалВоин_1Man"), 0.4f);
    // The income totals take them on the frame after.
    game->frames(1);
    // No other fighter earns in this profile, so the totals equal this fighter's rates.
    EXPECT_FLOAT_EQ(game->controller<TimeResurcesGrumb>().Jeton, 0.9f);
    EXPECT_FLOAT_EQ(game->controller<TimeResurcesGrumb>().Mani, 0.4f);
}

TEST(FighterDetails, TheUpgradeTakesOnlyPointsItHolds) {
    // Two calls before the screen's next step (a press and an event of one frame, say): the second
    // finds the points spent and does nothing, whatever the button's look of the frame before.
    auto game = openDetails("НачалВоин_1", {{"НачалВоин_1Lvl", 3}, {"НачалВоин_1RealOpet", 50}, {"RealMani", 945}});
    ASSERT_TRUE(game->node(kUpgrade).button->interactable);
    game->offline().input.setExtraTouches(1); // one finger on the screen
    game->frames(1);
    // The calls go by name through the scene's method table and not by taps, so no button state
    // stands between the first and the second.
    MethodCall upgrade;
    upgrade.method = "InforGrumbers.BuiUpgraid";
    game->scene().methods().call(upgrade);
    game->scene().methods().call(upgrade);
    game->offline().input.setExtraTouches(0);
    game->frames(2);
    ProfileStore& store = game->store();
    EXPECT_EQ(store.getFloat("НачалВоин_1Lvl"), 4.0f);
    EXPECT_EQ(store.getFloat("НачалВоин_1RealOpet"), 0.0f);
    EXPECT_EQ(store.getFloat("RealMani"), 870.0f) << "level 3's price, once";
    // Level 4 asks for 80 points. A second upgrade would have shown here and in the level, and
    // would have taken more than the 75 coins between 945 and 870.
    EXPECT_EQ(text(*game, "Power/Bar/Count"), "0/80");
}

TEST(FighterDetails, TheUpgradeButtonShowsWhatIsMissing) {
    // The steps run in order on one game, and the order is part of the test, because the price
    // colour depends on what came before. With too few points, 19.5 coins stay red after 10 but
    // stay white after 25. With all 20 points the same 19.5 coins turn red.
    struct Step {
        float points, coins;
        bool interactable;
        const char* look;
        Color caption, price;
        const char* fill;
    };
    // Level 1: 20 points and 20 coins. Between cost - 1 and the cost the price keeps its colour.
    const Step steps[] = {
        {5, 10, false, "button_grey", kHalfWhite, kHalfPriceRed, "Очки полного меню шкала ОчкиСилыV2"},
        {5, 19.5f, false, "button_grey", kHalfWhite, kHalfPriceRed, "Очки полного меню шкала ОчкиСилыV2"},
        {5, 25, false, "button_grey", kHalfWhite, kHalfWhite, "Очки полного меню шкала ОчкиСилыV2"},
        {5, 19.5f, false, "button_grey", kHalfWhite, kHalfWhite, "Очки полного меню шкала ОчкиСилыV2"},
        {20, 19.5f, true, "button_green", kWhite, kPriceRed, "Очки полного меню шкалаV2"},
        {20, 20, true, "button_green", kWhite, kWhite, "Очки полного меню шкалаV2"},
    };
    auto game = openDetails("НачалВоин_1", {});
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.points) + " points, " + std::to_string(s.coins) + " coins");
        game->store().setFloat("НачалВоин_1RealOpet", s.points);
        game->store().setFloat("RealMani", s.coins);
        game->frames(2);
        // Points alone decide whether the button is green and can be pressed; missing coins show
        // in the price colour only.
        EXPECT_EQ(game->node(kUpgrade).button->interactable, s.interactable);
        EXPECT_EQ(game->node(kUpgrade).image->picture, s.look);
        EXPECT_EQ(colour(*game, "Power/Upgrade/Caption"), s.caption);
        EXPECT_EQ(colour(*game, "Power/Upgrade/Price/Text"), s.price);
        EXPECT_EQ(game->node(kScreen + "/Power/Bar/Fill").image->picture, s.fill);
    }
    // Exactly the cost is enough.
    game->tap(kUpgrade);
    game->frames(2);
    EXPECT_EQ(game->store().getFloat("НачалВоин_1Lvl"), 2.0f);
    EXPECT_EQ(game->store().getFloat("RealMani"), 0.0f);
}

TEST(FighterDetails, RateRowsFollowTheIncomeTable) {
    // The row is as wide as the rates it shows: 106 for tokens alone, 205 with coins, 302 with
    // gems as well. A rate of 0 hides its part but still has the text 0.
    struct Case {
        const char* id;
        float level;
        const char* tokens;
        const char* coins;
        const char* gems;
        bool coinsShown, gemsShown;
        Vec2 row;
    };
    const Case cases[] = {
        {"РедкийВоин_1", 4, "0.5", "0.1", "0", true, false, {205, 50}},
        {"ЛегенВоин_1", 2, "1.6", "1.3", "0.1", true, true, {302, 50}},
        {"НачалВоин_1", 3, "0.3", "0", "0", false, false, {106, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string id = c.id;
        // Activate makes the fighter owned, which openDetails needs because it presses a card of
        // the owned section.
        auto game = openDetails(id, {{id + "Activate", 1}, {id + "Lvl", c.level}, {id + "Rang", 1}});
        game->frames(1);
        EXPECT_EQ(text(*game, "Rates/Tokens/Text"), c.tokens);
        EXPECT_EQ(text(*game, "Rates/Coins/Text"), c.coins);
        EXPECT_EQ(text(*game, "Rates/Gems/Text"), c.gems);
        EXPECT_EQ(game->node(kScreen + "/Rates/Coins").active, c.coinsShown);
        EXPECT_EQ(game->node(kScreen + "/Rates/Gems").active, c.gemsShown);
        EXPECT_EQ(game->node(kScreen + "/Rates").rect.size.x, c.row.x);
        EXPECT_EQ(game->node(kScreen + "/Rates").rect.size.y, c.row.y);
        // Parsing the shown text gives the float nearest to that decimal, so equality holds as
        // long as the stored rate is the same decimal unrounded.
        EXPECT_EQ(game->store().getFloat(id + "Jet"), std::stof(c.tokens));
        EXPECT_EQ(game->store().getFloat(id + "Gem"), std::stof(c.gems));
        EXPECT_EQ(colour(*game, "Rates/Tokens/Text"), kWhite);
    }
}

TEST(FighterDetails, AStarPassFighterShowsTheOverlayAndStoresNoIncome) {
    auto game = openDetails(
        "НачалВоин_1",
        {{"НачалВоин_1ActivesPassCoin", 1}, {"НачалВоин_1Lvl", 7}, {"RealMani", 100}, {"НачалВоин_1Rang", 2}}, 1);
    EXPECT_TRUE(game->node(kScreen + "/Block").active);
    EXPECT_EQ(text(*game, "Block/Text"), "РАБОТАЕТ В ЗВЁЗДНОМ ПРОПУСКЕ");
    // run returns an empty string when the command succeeds, so any text here means that the press
    // did not get through.
    EXPECT_NE(game->run("tap " + kBuy), "") << "the overlay covers the button";
    // Called past the overlay, the method has to refuse by itself; 100 coins would easily pay rank
    // 2's price.
    game->controller<InforGrumbers>().BuiTrofei();
    game->frames(1);
    EXPECT_EQ(game->store().getFloat("НачалВоин_1Trofei"), 0.0f);
    EXPECT_EQ(colour(*game, "Rates/Tokens/Text"), kRateRed);
    EXPECT_EQ(game->store().getFloat("НачалВоин_1Jet"), 0.0f);
    EXPECT_EQ(game->store().getFloat("НачалВоин_1Man"), 0.0f);
    EXPECT_EQ(text(*game, "Power/Upgrade/Caption"), "УЛУЧШИТЬ");

    // Released from the star pass, the rates are stored again.
    game->store().setInt("НачалВоин_1ActivesPassCoin", 0);
    game->frames(2);
    EXPECT_FALSE(game->node(kScreen + "/Block").active);
    EXPECT_FLOAT_EQ(game->store().getFloat("НачалВоин_1Jet"), 0.7f);
    EXPECT_EQ(colour(*game, "Rates/Tokens/Text"), kWhite);
}

TEST(FighterDetails, WhileTheTimeServiceFailsTheRatesAreRedAndStoredAsZero) {
    auto game = openDetails("НачалВоин_1", {{"НачалВоин_1Lvl", 2}});
    // The error flag is set on the controller directly and has to hold through both frames, in
    // which the screen turns red and overwrites the stored rate.
    game->controller<GlobalTime>().ERROR = 1;
    game->frames(2);
    EXPECT_EQ(colour(*game, "Rates/Tokens/Text"), kRateRed);
    EXPECT_EQ(game->store().getFloat("НачалВоин_1Jet"), 0.0f);
}

} // namespace
} // namespace grumb
