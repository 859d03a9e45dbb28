/*
 * Drives the fighter list inside a running game and checks what the cards show and what they leave
 * in the store. A test seeds the profile store before the game starts, opens the list, runs
 * frames, then reads scene nodes and stored keys back. Later changes are written straight into the
 * store or a controller and show up only after more frames have run, so the frame calls between a
 * change and its check are part of the test. The store keys are the fighter's id with a suffix,
 * and the same id also names its card in the owned and the locked section.
 */
#include "boxes/grumb_point_box.h"
#include "fighter_list_paths.h"
#include "fighters/fighter_cards.h"
#include "fighters/grumbers_id.h"
#include "fighters/infor_grumbers.h"
#include "fighters/local_grumb.h"
#include "online/global_time.h"
#include "shell/global_local.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"
#include "ui/node.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

using testing::GameFixture;
using testing::lockedCard;
using testing::ownedCard;

// Seed values for one owned fighter. A level or rank left at 0 means that no key is written for
// it, while zeros in the other fields are stored as they are.
struct FighterState {
    const char* id;
    float level = 0;
    float rank = 0;
    float trophies = 0;
    float trophiesInRank = 0;
    float points = 0;
    int passCoin = 0;
    float star = 0;
};

void own(OfflineServices& services, const FighterState& f) {
    const std::string id = f.id;
    services.store.setInt(id + "Activate", 1);
    // Level and rank are stored only when positive, so a test can leave them out and see what the
    // card itself fills in. An owned fighter without a stored level ends up at level 1.
    if (f.level > 0) services.store.setFloat(id + "Lvl", f.level);
    if (f.rank > 0) services.store.setFloat(id + "Rang", f.rank);
    services.store.setFloat(id + "Trofei", f.trophies);
    services.store.setFloat(id + "LvlTrofei", f.trophiesInRank);
    services.store.setFloat(id + "RealOpet", f.points);
    services.store.setInt(id + "ActivesPassCoin", f.passCoin);
    services.store.setFloat(id + "Star", f.star);
}

// A named English profile owning `fighters`, with the fighter list open.
std::unique_ptr<GameFixture> openList(std::vector<FighterState> fighters = {}) {
    // The callback borrows the fighters by reference, so it can be used only while this function
    // is still running. It seeds the store before the list is opened, because the cards work from
    // stored values.
    auto game = std::make_unique<GameFixture>([&](OfflineServices& services) {
        testing::namedPlayer(services);
        services.store.setInt("Local", 2);
        for (const FighterState& f : fighters) own(services, f);
    });
    game->pastLoading();
    game->tap(testing::kFightersButton);
    game->frames(2);
    return game;
}

// Returns a reference to the node's own text, not a snapshot. Compare it at once, or copy it if
// more frames are to run before the comparison.
const std::string& text(GameFixture& game, const std::string& path) {
    return game.node(path).text->markup;
}

TEST(FighterCard, FreshProfileListsOneOwnedAndFortyFourLockedFighters) {
    auto game = openList();
    EXPECT_EQ(text(*game, "Canvas/NaimenText/NaimenNavigator"), "GRUMBERS <COLOR=#42cfff>1/45</COLOR>");
    int owned = 0;
    int locked = 0;
    // Both sections hang under one list node, so a fighter has a card in each and the inactive one
    // has to be skipped. The name test accepts the prefix at position 0 only, as "LockedCard_"
    // also contains "Card_", at position 6. The totals 1 and 44 add up to the 45 in the title.
    for (const auto& card : game->node(testing::kFighterList).children()) {
        if (!card->active) continue;
        (card->name().rfind("Card_", 0) == 0 ? owned : locked) += 1;
    }
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(locked, 44);
    EXPECT_TRUE(game->node(ownedCard("НачалВоин_1")).active);

    // The first fighter is given level 1 and rank 1 the first time its card runs.
    EXPECT_EQ(game->store().getFloat("НачалВоин_1Lvl"), 1.0f);
    EXPECT_EQ(game->store().getFloat("НачалВоин_1Rang"), 1.0f);
    EXPECT_EQ(text(*game, ownedCard("НачалВоин_1", "StarLevel/Plate/Level")), "1");
    EXPECT_EQ(text(*game, ownedCard("НачалВоин_1", "Rates/Tokens/Text")), "0.1");
    // No points are stored yet, and the step from level 1 costs 20, hence 0/20.
    EXPECT_EQ(text(*game, ownedCard("НачалВоин_1", "Power/Caption")), "0/20");
    EXPECT_FALSE(game->node(ownedCard("НачалВоин_1", "Block")).active);

    // A locked card shows its block with the hint and none of the value groups.
    const std::string card = "СверхВоин_2";
    EXPECT_TRUE(game->node(lockedCard(card, "Block")).active);
    EXPECT_EQ(text(*game, lockedCard(card, "Block/Hint")), "Open Grumb Boxes to unlock");
    for (const char* group :
         {"StarLevel", "Trophies", "Power", "Open", "Rates/Tokens", "Rates/Coins", "Rates/Gems", "MaxLevel"})
        EXPECT_FALSE(game->node(lockedCard(card, group)).active) << group;
    // The level default belongs to owned fighters: running a locked card leaves its level at 0.
    EXPECT_EQ(game->store().getFloat(card + "Lvl"), 0.0f);
}

TEST(FighterCard, OwnedCardsShowTheirFightersValues) {
    // One row gives the stored state of a fighter and what its owned card must show for it.
    // Several rows sit on either side of a limit, such as ranks 34 and 35 or levels 9 and 10.
    struct Expect {
        FighterState fighter;
        const char* rates[3]; // tokens, coins, gems; nullptr = group hidden
        const char* emblem;
        // Value and maximum. The value is the trophies within the rank, not the total: 45 trophies
        // at rank 5 with 5 in the rank give 5 of 20. Rank 35 has no further step, so its bar is
        // shown full as 1 of 1.
        float trophyBar[2];
        float powerBar[2]; // value, maximum; a maximum of 0 means the power bar is hidden
        const char* fill;  // power-bar fill while it is shown
    };
    // The fill changes once the points reach the cost: 60 of 80 is still collecting, 50 of 50 is
    // ready.
    const char* const collecting = "Очки полного меню шкала ОчкиСилыV2";
    const char* const ready = "Очки полного меню шкалаV2";
    // The power maximum follows the level: 30 at level 2, 50 at 3, 80 at 4, 130 at 5 and 210 at 6.
    // From level 9 on there is no bar. Several ranks share one emblem, so ranks 1 and 2 both give
    // Ранг_1, while going from 34 to 35 changes it.
    const Expect cases[] = {
        {{"РедкийВоин_2", 4, 5, 45, 5, 60}, {"0.5", "0.1", nullptr}, "Ранг_2", {5, 20}, {60, 80}, collecting},
        {{"НачалВоин_5", 5, 1}, {"0.5", nullptr, nullptr}, "Ранг_1", {0, 10}, {0, 130}, collecting},
        {{"НачалВоин_6", 6, 1}, {"0.6", "0.1", nullptr}, "Ранг_1", {0, 10}, {0, 210}, collecting},
        {{"ЭпикВоин_1", 10, 1}, {"3.5", "2.8", "0.1"}, "Ранг_1", {0, 10}, {0, 0}, nullptr},
        {{"ЛегенВоин_1", 10, 2}, {"5.6", "5.2", "1.6"}, "Ранг_1", {0, 10}, {0, 0}, nullptr},
        {{"СверхВоин_1", 3, 1, 0, 0, 0, 1}, {nullptr, nullptr, nullptr}, "Ранг_1", {0, 10}, {0, 50}, collecting},
        {{"МифичВоин_1", 2, 34, 1249, 49}, {"1.2", "0.7", nullptr}, "Ранг_7", {49, 50}, {0, 30}, collecting},
        {{"МифичВоин_2", 2, 35, 1250, 0}, {"1.2", "0.7", nullptr}, "Ранг_8", {1, 1}, {0, 30}, collecting},
        {{"ХромВоин_1", 3, 12, 200, 20, 50}, {"1.9", "1", nullptr}, "Ранг_3", {20, 40}, {50, 50}, ready},
        {{"НачалВоин_2", 9, 1}, {"0.9", "0.4", nullptr}, "Ранг_1", {0, 10}, {0, 0}, nullptr},
    };
    // The rows run together in one game, so their ids must differ: two rows with the same id would
    // overwrite each other's stored keys.
    std::vector<FighterState> fighters;
    for (const Expect& c : cases) fighters.push_back(c.fighter);
    auto game = openList(fighters);
    const char* const rateGroups[3] = {"Rates/Tokens", "Rates/Coins", "Rates/Gems"};
    for (const Expect& c : cases) {
        const std::string id = c.fighter.id;
        SCOPED_TRACE(id);
        ASSERT_TRUE(game->node(ownedCard(id)).active);
        EXPECT_FALSE(game->node(lockedCard(id)).active);
        EXPECT_FALSE(game->node(ownedCard(id, "Block")).active);
        for (int r = 0; r < 3; ++r) {
            const std::string group = rateGroups[r];
            EXPECT_EQ(game->node(ownedCard(id, group)).active, c.rates[r] != nullptr) << group;
            // A hidden group has no expected text, so the string is compared only where the row
            // names one.
            if (c.rates[r]) {
                EXPECT_EQ(text(*game, ownedCard(id, group + "/Text")), c.rates[r]) << group;
            }
        }
        EXPECT_EQ(game->node(ownedCard(id, "Trophies/Rank")).image->picture, c.emblem);
        const SliderComponent& trophies = *game->node(ownedCard(id, "Trophies/Bar")).slider;
        EXPECT_EQ(trophies.value, c.trophyBar[0]);
        EXPECT_EQ(trophies.maxValue, c.trophyBar[1]);
        const bool powerShown = c.powerBar[1] > 0;
        EXPECT_EQ(game->node(ownedCard(id, "Power")).active, powerShown);
        // The power group and the maximum-level group replace each other, so exactly one of them
        // is active on these cards.
        EXPECT_EQ(game->node(ownedCard(id, "MaxLevel")).active, !powerShown);
        // Rows without a power bar carry a null fill, which must not reach the comparison below.
        if (powerShown) {
            const SliderComponent& power = *game->node(ownedCard(id, "Power/Bar")).slider;
            EXPECT_EQ(power.value, c.powerBar[0]);
            EXPECT_EQ(power.maxValue, c.powerBar[1]);
            EXPECT_EQ(game->node(ownedCard(id, "Power/Bar/Fill")).image->picture, c.fill);
        }
    }
    // The star-pass fighter shows its rates as 0.
    EXPECT_EQ(text(*game, ownedCard("СверхВоин_1", "Rates/Tokens/Text")), "0");
    // The MAX pictures start at level 10. Level 9 already hides the power bar but keeps the
    // ordinary plate, so the two limits differ by one level.
    EXPECT_EQ(game->node(ownedCard("ЭпикВоин_1", "StarLevel/Star")).image->picture, "StarLvlMAX");
    EXPECT_EQ(game->node(ownedCard("ЭпикВоин_1", "StarLevel/Plate")).image->picture, "ПодЛвлГрумберMAX");
    EXPECT_EQ(game->node(ownedCard("НачалВоин_2", "StarLevel/Plate")).image->picture, "ПодЛвлГрумбер");
}

TEST(FighterCard, StarFlagFollowsLevelNine) {
    // The flag is worked out from the level, whatever was stored. Level 9 starts without it and
    // gains it, level 10 stays without it, and level 7 starts with a stored 1 that has to be
    // cleared.
    auto game =
        openList({{"НачалВоин_2", 9, 1}, {"НачалВоин_3", 10, 1, 0, 0, 0, 0, 0}, {"НачалВоин_4", 7, 1, 0, 0, 0, 0, 1}});
    auto& counter = game->controller<GrumbPointBox>();
    // The card's request for a recount is taken by the collection counter, which counts the level-9 fighter.
    EXPECT_EQ(game->store().getFloat("StarRars1"), 1.0f);
    EXPECT_EQ(game->store().getFloat("НачалВоин_2Star"), 1.0f);
    EXPECT_EQ(game->store().getFloat("НачалВоин_3Star"), 0.0f);
    EXPECT_EQ(game->store().getFloat("НачалВоин_4Star"), 0.0f);

    // The star reward raises the fighter to level 10 and clears its flag; the card leaves it so.
    counter.reStar = false;
    game->store().setFloat("НачалВоин_2Lvl", 10.0f);
    game->store().setFloat("НачалВоин_2Star", 0.0f);
    game->frames(2);
    EXPECT_EQ(game->store().getFloat("НачалВоин_2Star"), 0.0f);
    // The request was cleared by hand above, so a value that is still false shows that no card
    // asked for another recount during these two frames.
    EXPECT_FALSE(counter.reStar);
    EXPECT_EQ(game->node(ownedCard("НачалВоин_2", "StarLevel/Star")).image->picture, "StarLvlMAX");
    EXPECT_EQ(game->node(ownedCard("НачалВоин_2", "StarLevel/Plate")).image->picture, "ПодЛвлГрумберMAX");
}

TEST(FighterCard, TimeServiceErrorShowsNoRates) {
    // At level 10 this fighter normally shows all three rate groups, so finding them all hidden
    // can be put down to the error flag.
    auto game = openList({{"ЛегенВоин_1", 10, 1}});
    game->controller<GlobalTime>().ERROR = 1;
    game->frames(1);
    for (const char* group : {"Rates/Tokens", "Rates/Coins", "Rates/Gems"})
        EXPECT_FALSE(game->node(ownedCard("ЛегенВоин_1", group)).active) << group;
}

TEST(FighterCard, SeasonEndReleasesStarPassFightersOnceACountdownIsKnown) {
    // Two fighters are held by the pass, so the end of the season must release both and not stop
    // after the first.
    auto game = openList({{"ЭпикВоин_3", 5, 1, 0, 0, 0, 1}, {"ЭпикВоин_4", 5, 1, 0, 0, 0, 1}});
    ProfileStore& store = game->store();
    for (const char* id : {"ЭпикВоин_3", "ЭпикВоин_4"})
        store.setString(std::string(id) + "TimePass", "2021-02-17 09:00:00");
    game->frames(2);
    // No countdown has been computed yet: its first value releases nobody.
    EXPECT_EQ(store.getInt("ЭпикВоин_3ActivesPassCoin"), 1);

    auto& time = game->controller<GlobalTime>();
    // The pass screen counts down from the server time: an hour before the end, then past it.
    time.Time = "2021-04-23 11:00:00";
    game->frames(2);
    EXPECT_EQ(store.getInt("ЭпикВоин_3ActivesPassCoin"), 1);

    // An hour was left at 11:00:00, so this is 20 seconds past the end. While the error flag is
    // set the passed end is not acted on.
    time.Time = "2021-04-23 12:00:20";
    time.ERROR = 1;
    game->frames(2);
    EXPECT_EQ(store.getInt("ЭпикВоин_3ActivesPassCoin"), 1);

    // The server time stays the same and only the error goes away, which shows that the release
    // was put off and not lost. The TimePass key is then removed along with the flag.
    time.ERROR = 0;
    game->frames(2);
    for (const char* id : {"ЭпикВоин_3", "ЭпикВоин_4"}) {
        EXPECT_EQ(store.getInt(std::string(id) + "ActivesPassCoin"), 0) << id;
        EXPECT_FALSE(store.has(std::string(id) + "TimePass")) << id;
    }
}

TEST(FighterList, UnlockedFighterMovesToTheOwnedSectionOnTheNextVisit) {
    auto game = openList();
    const std::string id = "РедкийВоин_1";
    EXPECT_FALSE(game->node(ownedCard(id)).active);
    EXPECT_TRUE(game->node(lockedCard(id)).active);

    game->tap("Canvas/КнопкаНазад");
    game->frames(1);
    // The unlock is stored while the list is closed, so the next opening has to sort the card into
    // the owned section. No level is seeded, which is why the 1 checked below must come from the
    // card.
    game->store().setInt(id + "Activate", 1);
    game->frames(1);
    game->tap(testing::kFightersButton);
    game->frames(1);
    EXPECT_TRUE(game->node(ownedCard(id)).active);
    EXPECT_FALSE(game->node(lockedCard(id)).active);
    EXPECT_EQ(game->store().getFloat(id + "Lvl"), 1.0f);

    // Its press hands it to the details screen and opens it; back returns to the list.
    game->tap(ownedCard(id, "Open"));
    const InforGrumbers& chosen = game->controller<InforGrumbers>();
    EXPECT_EQ(game->controller<Navigation>().NavigationInt, 4);
    // The details screen knows the fighter by three values that must agree. For РедкийВоин_1 they
    // are Rage 2, GrumbID 1 and the whole id, which also serves as the prefix of its store keys.
    EXPECT_EQ(chosen.Rage, 2);
    EXPECT_EQ(chosen.GrumbID, 1);
    EXPECT_EQ(chosen.BrString, id);
    game->frames(1);
    game->tap("Canvas/КнопкаНазад");
    game->frames(1);
    // The check covers the parents too: the card's own flag could stay set while the list screen
    // is closed.
    EXPECT_TRUE(game->node(ownedCard(id)).activeInHierarchy());
}

TEST(FighterCardTexts, FollowTheLanguage) {
    struct Case {
        int language;
        const char* rank;
        const char* maxLevel;
        const char* upgrade;
        const char* roadHint;
        const char* boxHint;
        const char* passHint;
        const char* name;
        float hintSize;
    };
    const Case cases[] = {
        {2, "RANK", "MAX LEVEL", "UPGRADE", "Reach 60 total trophies to unlock", "Open Grumb Boxes to unlock",
         "Unlock in GRUMB PASS SEASON 5", "Grumbo Hornhelm", localGrumb::kHintSizeEnglish},
        {1, "РАНГ", "МАКС. УРОВЕНЬ", "УЛУЧШИТЬ", "Чтобы разблокировать, собери 60 трофеев",
         "Чтобы разблокировать, открывай ящики!", "Разблокировать можно в GRUMB PASS 5-Й СЕЗОН", "Грумбо Рогач",
         localGrumb::kHintSizeRussian},
    };
    auto game = openList({{"НачалВоин_1", 2, 1, 0, 0, 12}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is switched in the running game, not through the stored "Local" value, so
        // texts already on screen have to be rewritten within one frame.
        game->controller<GlobalLocal>().GlobLoc = c.language;
        // The previous round leaves 30 points behind, so they go back to 12 before the caption is
        // read. Level 2 costs 30: 12 points read "12/30", and 30 points turn the caption into the
        // upgrade word.
        game->store().setFloat("НачалВоин_1RealOpet", 12.0f);
        game->frames(1);
        EXPECT_EQ(text(*game, ownedCard("НачалВоин_1", "Trophies/RankCaption")), c.rank);
        // This group is hidden at level 2, yet its text still has to follow the language.
        EXPECT_EQ(text(*game, ownedCard("НачалВоин_1", "MaxLevel/Text")), c.maxLevel);
        EXPECT_EQ(text(*game, ownedCard("НачалВоин_1", "NamePlate/Name")), c.name);
        EXPECT_EQ(text(*game, ownedCard("НачалВоин_1", "Power/Caption")), "12/30");
        game->store().setFloat("НачалВоин_1RealOpet", 30.0f);
        game->frames(2);
        EXPECT_EQ(text(*game, ownedCard("НачалВоин_1", "Power/Caption")), c.upgrade);

        const TextComponent& hint = *game->node(lockedCard("НачалВоин_3", "Block/Hint")).text;
        EXPECT_EQ(hint.markup, c.roadHint);
        EXPECT_TRUE(hint.autoFit);
        EXPECT_EQ(hint.autoFitMax, c.hintSize);
        EXPECT_EQ(text(*game, lockedCard("ЛегенВоин_5", "Block/Hint")), c.boxHint);
        // The pass gives the chromatic fighter after the current season's one.
        EXPECT_EQ(text(*game, lockedCard("ХромВоин_4", "Block/Hint")), c.boxHint);
        EXPECT_EQ(text(*game, lockedCard("ХромВоин_5", "Block/Hint")), c.passHint);
    }
    // The last round left the game in Russian, so the expected hint is Russian; changing the order
    // of the cases would break this check. With the stored pass level at 5, the fighter moves from
    // the pass hint to the box hint.
    game->store().setInt("LvlGrumbPass", 5);
    game->frames(1);
    EXPECT_EQ(text(*game, lockedCard("ХромВоин_5", "Block/Hint")), "Чтобы разблокировать, открывай ящики!");
}

} // namespace
} // namespace grumb
