// The player profile through the real scene: statistics, player level, name colour and icons.
#include "core/game.h"
#include "core/number_text.h"
#include "fighters/profil_station.h"
#include "platform/profile_store.h"
#include "platform/sqlite_store_backend.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "ui/node.h"

#include <gtest/gtest.h>

#include <functional>

namespace grumb {
namespace {

using testing::GameFixture;

// Plays the profile side of the game in a real scene: statistic counters, player level, icon
// unlocks and the name's colour. A test seeds the store, usually enters through openProfile, acts
// by taps and lets frames pass before it compares the store, the controllers and the nodes, which
// must agree. The statistics test alone keeps its profile in a SQLite file, so its first game must
// flush and be destroyed before a second one opens the same file.
constexpr const char* kProfile = "Canvas/Screens/Профиль/Panel/";
constexpr const char* kMenu = "Canvas/Screens/НачальноеМеню/Menu/";
// Unlike the two prefixes above, this is a complete node path without a final slash, used to ask
// whether the main screen is showing.
constexpr const char* kMainMenu = "Canvas/Screens/НачальноеМеню";

// Slots count from 0 but the nodes from 1, so slot 0 is read from Stat1.
std::string statText(GameFixture& game, int slot) {
    return game.node(std::string(kProfile) + "Stat" + std::to_string(slot + 1) + "/Value").text->markup;
}

// Loading has to be over before the menu can be tapped, and the frame after the tap lets the
// profile fill in its texts.
void openProfile(GameFixture& game) {
    game.pastLoading();
    game.tap(std::string(kMenu) + "Profile");
    game.frames(1);
}

TEST(PlayerStatistics, EachSourceAddsToItsOwnCounterAndTheCountersSurviveARestart) {
    // A source names the one slot it may change and by how much. Slot 3 has no source here and is
    // therefore expected to stay at 0 throughout.
    struct Source {
        const char* what;
        int slot;
        float added;
        std::function<void(GameFixture&)> act;
    };
    // The offer is captured as a pointer, which stays valid because the callers pass string
    // literals. The returned action starts on the main screen, where the Store button is.
    auto buy = [](const char* offer) {
        return [offer](GameFixture& game) {
            game.tap(std::string(kMenu) + "Store");
            game.frames(1);
            game.tap(std::string("Canvas/Screens/Магазин/Offers/") + offer + "/Buy");
            game.frames(2);
        };
    };
    const Source sources[] = {
        {"a box bought", 0, 1, buy("StoreBox")},
        {"a big box bought", 1, 1, buy("StoreBigBox")},
        {"a mega box bought", 2, 1, buy("StoreMegaBox")},
        {"coins bought", 4, 130, buy("StoreCoins1")},
        {"gems bought", 5, 30, buy("StoreGems1")},
        {"a tap token that arrives", 6, 1,
         [](GameFixture& game) {
             game.tap("Canvas/Screens/НачальноеМеню/TapArea");
             // The token counts when it arrives and not when the area is tapped, hence the three
             // seconds.
             game.wait(3.0f);
         }},
        {"a star token bought", 7, 1, buy("StoreStarToken")},
    };
    testing::TempFolder folder;
    const auto path = folder / "profile.db";
    Log log;
    std::array<float, 8> expected{};
    {
        // opened is declared before the game, so the game that takes over its backend is destroyed
        // first when the block ends.
        auto opened = openSqliteProfile(path, log);
        ASSERT_TRUE(opened.backend) << opened.error;
        GameFixture game(
            [](OfflineServices& s) {
                testing::namedPlayer(s);
                // The balances are far above the prices, so no purchase in the list fails for lack
                // of funds.
                s.store.setFloat("RealJeton", 100000.0f);
                s.store.setFloat("RealMani", 100000.0f);
                s.store.setFloat("RealGems", 100000.0f);
                s.store.setFloat("RealStarJeton", 1000.0f);
                s.store.setFloat("Statistika_3", 7.0f); // counted by an earlier version: kept
                // The first fighter earns nothing by the minute here, so that only the sources add.
                s.store.setInt("НачалВоин_1Activate", 1);
                for (const char* rate : {"НачалВоин_1Jet", "НачалВоин_1Man", "НачалВоин_1Gem"})
                    s.store.setFloat(rate, 0.0f);
            },
            1, std::move(opened.backend));
        // Stored keys count from 1, so Statistika_3 is slot 2. The mega box bought later must
        // bring it to 8.
        expected[2] = 7.0f;
        game.pastLoading();
        for (const Source& s : sources) {
            SCOPED_TRACE(s.what);
            // Read before the action because only the difference is compared; the counters keep
            // growing from one source to the next.
            const auto before = game.controller<ProfilStation>().StatiProgres;
            s.act(game);
            expected[static_cast<size_t>(s.slot)] += s.added;
            const auto after = game.controller<ProfilStation>().StatiProgres;
            for (int slot = 0; slot < 8; ++slot) {
                // Coins also come from the boxes the purchases open; only the slot's own source is exact.
                if (slot == 4 && s.slot != 4) continue;
                EXPECT_EQ(after[static_cast<size_t>(slot)] - before[static_cast<size_t>(slot)],
                          slot == s.slot ? s.added : 0.0f)
                    << "slot " << slot;
            }
            // Let a bought box open and end, so that the next source starts from the main screen.
            for (int i = 0; i < 200 && !game.node(kMainMenu).activeInHierarchy(); ++i) {
                // Both taps are tries, since which of the two can be pressed depends on how far
                // the box has come. The loop gives up after 200 rounds of 0.3 seconds, one minute
                // of game time, and the ASSERT below then reports it.
                game.run("try tap Canvas/BoxOpening/But");
                game.run("try tap Canvas/КнопкаНазад");
                game.wait(0.3f);
            }
            ASSERT_TRUE(game.node(kMainMenu).activeInHierarchy());
        }
        // The boxes added coins beyond the 130 bought, so the expected value is taken from the
        // running game.
        expected[4] = game.controller<ProfilStation>().StatiProgres[4];
        game.frames(2);
        // Two frames let the last changes reach the store, and the flush writes them to the file
        // before the game goes away.
        game.store().flush();
    }
    auto reopened = openSqliteProfile(path, log);
    ASSERT_TRUE(reopened.backend) << reopened.error;
    // The empty preparation seeds nothing, so whatever this game shows comes from the file.
    GameFixture game({}, 1, std::move(reopened.backend));
    openProfile(game);
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(game.controller<ProfilStation>().StatiProgres[static_cast<size_t>(slot)],
                  expected[static_cast<size_t>(slot)])
            << "slot " << slot;
        EXPECT_EQ(statText(game, slot), std::string(NumberText(expected[static_cast<size_t>(slot)]).view()))
            << "slot " << slot;
    }
}

TEST(PlayerLevel, TheBarAndTheLevelAtTheirBoundaries) {
    // A full bar costs its need and raises the level, and the need grows by 4: 26, 30, 34, 38.
    // From 100 experience at level 1, 100 - 26 = 74, 74 - 30 = 44 and 44 - 34 = 10, which ends at
    // level 4 with 10/38. Reaching the need exactly is enough, so 26 of 26 becomes 0/30.
    struct Case {
        const char* what;
        float experience; // "Opet" before the first frame; < 0: missing
        float need;
        float level;
        const char* text; // the experience text once settled
        float levelAfter;
        float needAfter;
    };
    const Case cases[] = {
        {"a fresh profile", -1, 0, 0, "0/26", 1, 26},
        {"one short of the need", 25, 26, 1, "25/26", 1, 26},
        {"exactly the need", 26, 26, 1, "0/30", 2, 30},
        {"the surplus is kept", 29, 26, 1, "3/30", 2, 30},
        {"far above: one level a frame until below", 100, 26, 1, "10/38", 4, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture game([&](OfflineServices& s) {
            testing::namedPlayer(s);
            // A negative value leaves all three keys unwritten, so the game itself has to supply
            // level 1 and the need of 26.
            if (c.experience >= 0) {
                s.store.setFloat("Opet", c.experience);
                s.store.setFloat("maxOpet", c.need);
                s.store.setFloat("Lvl", c.level);
            }
        });
        openProfile(game);
        EXPECT_EQ(game.store().getFloat("Lvl"), c.levelAfter);
        EXPECT_EQ(game.store().getFloat("maxOpet"), c.needAfter);
        EXPECT_EQ(game.node(std::string(kProfile) + "Experience/Text").text->markup, c.text);
        EXPECT_EQ(game.node(std::string(kProfile) + "Level/Text").text->markup, NumberText(c.levelAfter).view());
        const SliderComponent& bar = *game.node(std::string(kProfile) + "Experience").slider;
        EXPECT_EQ(bar.maxValue, c.needAfter);
        // The bar is compared with the stored experience, so text, bar and store are shown to hold
        // the same number.
        EXPECT_EQ(bar.value, game.store().getFloat("Opet"));
    }
}

std::string iconPath(int entry) {
    return "Canvas/Screens/Icon/Panel/Grid/PlayerIcon_" + std::to_string(entry);
}

TEST(PlayerIcons, UnlockThroughPlayAndOnlyUnlockedOnesAreChosen) {
    // Level 9 with an empty bar is one level below the mark for entry 1, and the owned fighter
    // opens an entry of its own, so both ways of unlocking start from a known state.
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setFloat("Opet", 0.0f);
        s.store.setFloat("maxOpet", 60.0f);
        s.store.setFloat("Lvl", 9.0f);
        s.store.setInt("ЭпикВоин_6Activate", 1);
    });
    openProfile(game);
    ProfileStore& store = game.store();
    EXPECT_EQ(store.getFloat("PlayerIcon_0"), 1.0f) << "the first icon is always unlocked";
    EXPECT_EQ(store.getFloat("PlayerIcon_51"), 1.0f) << "owning ЭпикВоин_6 unlocks entry 51";
    EXPECT_EQ(store.getFloat("PlayerIcon_41"), 0.0f) << "... not entry 41";
    EXPECT_EQ(store.getFloat("PlayerIcon_1"), 0.0f) << "level 9 is not yet level 10";

    game.tap("Canvas/Screens/Профиль/Panel/IconButton");
    game.frames(1);
    // The screens are told apart by number: 3 is the icon choice, 2 the profile and 8 the colour
    // list.
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 3);
    EXPECT_EQ(game.node(iconPath(1)).image->picture, "player_icon_1_dark") << "locked icons are dark";
    EXPECT_EQ(game.node(iconPath(51)).image->picture, "player_icon_51");

    // A locked icon is refused: nothing changes, no sound.
    const int effects = game.offline().audio.effectsPlayed;
    game.tap(iconPath(1));
    game.frames(1);
    EXPECT_EQ(store.getInt("IdIconsTaps"), 0);
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 3);
    EXPECT_EQ(game.offline().audio.effectsPlayed, effects);

    // The level reaching exactly 10 unlocks entry 1 in that frame.
    store.setFloat("Opet", 60.0f);
    // The experience now equals the need of 60, so the level goes from 9 to 10, and the open icon
    // screen must brighten the icon without being reopened.
    game.frames(2);
    EXPECT_EQ(store.getFloat("Lvl"), 10.0f);
    EXPECT_EQ(store.getFloat("PlayerIcon_1"), 1.0f);
    EXPECT_EQ(game.node(iconPath(1)).image->picture, "player_icon_1");

    // Choosing an unlocked icon stores it, returns to the profile, plays the click and shows it.
    game.tap(iconPath(51));
    game.frames(1);
    EXPECT_EQ(store.getInt("IdIconsTaps"), 51);
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 2);
    EXPECT_EQ(game.offline().audio.lastEffect, "icon_pick");
    EXPECT_EQ(game.node("Canvas/Screens/Профиль/Panel/IconButton/Icon").image->picture, "player_icon_51");
    EXPECT_EQ(game.node("Canvas/Screens/НачальноеМеню/NamePlate/Icon").image->picture, "player_icon_51");
}

TEST(PlayerIcons, ALevelAlreadyPastTheMarkDoesNotUnlockIt) {
    // Entry 1 opens at the moment the level becomes 10. A profile that starts at 11 does not pass
    // through that moment, and 0 of 70 experience keeps the level still.
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setFloat("Opet", 0.0f);
        s.store.setFloat("maxOpet", 70.0f);
        s.store.setFloat("Lvl", 11.0f);
    });
    game.pastLoading();
    EXPECT_EQ(game.store().getFloat("PlayerIcon_1"), 0.0f);
}

TEST(NameColour, EachOfTheTwelveColoursIsWrittenAndShown) {
    const std::pair<int, const char*> colours[] = {{1, "ffffff"}, {2, "a2e4fe"},  {3, "4ddba1"},  {4, "ff9726"},
                                                   {5, "f9775d"}, {6, "f15638"},  {7, "f9c907"},  {8, "fecf89"},
                                                   {9, "a8e132"}, {10, "1aa6f5"}, {11, "ff8afc"}, {12, "ca5afe"}};
    GameFixture game(testing::namedPlayer);
    openProfile(game);
    for (const auto& [id, colour] : colours) {
        SCOPED_TRACE(id);
        // Choosing a colour returns to the profile, so the next round finds this button again.
        game.tap("Canvas/Screens/Профиль/Panel/ColorButton");
        game.frames(1);
        ASSERT_EQ(game.controller<Navigation>().NavigationInt, 8);
        const std::string preview = "<COLOR=#" + std::string(colour) + ">Tester</COLOR>";
        EXPECT_EQ(game.node("Canvas/Screens/ColorName/Panel/List/Color" + std::to_string(id) + "/Name").text->markup,
                  preview)
            << "the button previews the colour it chooses";
        game.tap("Canvas/Screens/ColorName/Panel/List/Color" + std::to_string(id));
        game.frames(1);
        EXPECT_EQ(game.store().getString("ColorName"), colour);
        EXPECT_EQ(game.controller<Navigation>().NavigationInt, 2);
        EXPECT_EQ(game.node("Canvas/Screens/Профиль/Panel/Name").text->markup, preview);
        EXPECT_EQ(game.node("Canvas/Screens/НачальноеМеню/NamePlate/Name").text->markup, preview);
        Color swatch;
        // parseHex turns the same six digits into the colour the swatch must have, so the text tag
        // and the image are checked against one source.
        ASSERT_TRUE(Color::parseHex(colour, 6, swatch));
        EXPECT_EQ(game.node("Canvas/Screens/Профиль/Panel/ColorButton/Swatch").image->color, swatch);
    }
    // Ids outside 1..12 change nothing.
    for (int id : {0, 13, -1}) {
        // The id goes straight to the method without a button. The colour of id 12, the last one
        // chosen above, has to remain.
        game.scene().methods().call(MethodCall{"ColorName.ColorsName", true, id, {}});
        game.frames(1);
        EXPECT_EQ(game.store().getString("ColorName"), "ca5afe");
    }
}

TEST(ProfileTexts, TheCaptionsFollowTheLanguage) {
    for (const char* language : {"ru", "en"}) {
        GameFixture game([&](OfflineServices& s) {
            testing::namedPlayer(s);
            // No language is stored in the profile, so the captions must follow the one the system
            // reports.
            s.system.language = language;
        });
        openProfile(game);
        // The conversion to std::string makes this compare the characters; two char pointers would
        // compare addresses.
        const bool ru = std::string(language) == "ru";
        EXPECT_EQ(game.node("Canvas/NaimenText/NaimenNavigator").text->markup,
                  ru ? "ПРОФИЛЬ ИГРОКА" : "PLAYER PROFILE");
        EXPECT_EQ(game.node(std::string(kProfile) + "Stat3/Label").text->markup,
                  ru ? "ОТКРЫТО ГИГАНСКИХ ЯЩИКОВ" : "OPEN MEGA BOX");
        EXPECT_EQ(game.node(std::string(kProfile) + "ColorButton/Text").text->markup, ru ? "Цвет имени" : "Name color");
        game.tap("Canvas/Screens/Профиль/Panel/IconButton");
        game.frames(2);
        EXPECT_EQ(game.node("Canvas/NaimenText/NaimenNavigator").text->markup, ru ? "ВЫБЕРИ ИКОНКУ" : "CHOOSE ICON");
    }
}

} // namespace
} // namespace grumb
