/*
 * Lists the screens to check as named recipes and plays each one in a game of its own. `walkTour`
 * combines two players, the given languages, the output sizes and the screens; for each
 * combination it builds a fixture, sets the frame, gets past loading, runs the recipe and hands
 * the game to the check. No state passes from one stop to the next, so a recipe can spend currency
 * or open boxes without affecting the others.
 */
#include "support/screen_tour.h"

#include "base/portrait_frame.h"
#include "support/played_profiles.h"
#include "ui/node.h"

#include <gtest/gtest.h>

namespace grumb::testing {

namespace {

// Makes a recipe that taps the paths in order, with 60 frames after each so that the next target
// has time to appear. The paths are captured by value because the recipe outlives this call. An
// empty list does nothing and leaves the game where loading ended.
std::function<void(GameFixture&)> taps(std::vector<std::string> paths) {
    return [paths](GameFixture& game) {
        for (const std::string& path : paths) {
            game.tap(path);
            game.wait(1.0f);
        }
    };
}

} // namespace

// Paths are absolute and every recipe starts from the opening screen, so deeper screens repeat the
// taps of the shallower ones. Only the first entry sets `newPlayer`; the others rely on its
// default of false.
std::vector<TourScreen> screenTour() {
    const std::string menu = "Canvas/Screens/НачальноеМеню/";
    const std::string store = menu + "Menu/Store";
    const std::string info = "Canvas/Screens/ИнформацияЯщиков/Panel/";
    const std::string profile = menu + "Menu/Profile";
    const std::string pass = "Canvas/Screens/GrumbPass/";
    return {
        {"name entry", taps({}), true},
        {"main", taps({})},
        {"event", taps({menu + "LunarButton"})},
        {"fighters", taps({menu + "Menu/Fighters"})},
        {"fighter details",
         taps({menu + "Menu/Fighters", "Canvas/Screens/ScrollGrumbers/DragArea/List/Card_НачалВоин_1/Face/Open"})},
        {"star pass",
         taps({menu + "Menu/Fighters", "Canvas/Screens/ScrollGrumbers/DragArea/List/Card_НачалВоин_1/Face/Open",
               "Canvas/Screens/ИнформацияВоина2/StarPassButton"})},
        {"star pass ranks",
         taps({menu + "Menu/Fighters", "Canvas/Screens/ScrollGrumbers/DragArea/List/Card_НачалВоин_1/Face/Open",
               "Canvas/Screens/ИнформацияВоина2/StarPassButton",
               "Canvas/Screens/ИнформацияВоина2/StarPass/Panel/Info"})},
        {"store", taps({store})},
        {"box information", taps({store, "Canvas/Screens/Магазин/Offers/StoreBox/Picture"})},
        {"big box information", taps({store, "Canvas/Screens/Магазин/Offers/StoreBox/Picture", info + "Tab2"})},
        {"mega box information", taps({store, "Canvas/Screens/Магазин/Offers/StoreBox/Picture", info + "Tab3"})},
        {"capsule information", taps({store, "Canvas/Screens/Магазин/Offers/StoreBox/Picture", info + "Tab4"})},
        {"daily rewards", taps({menu + "DailyButton"})},
        {"season pass", taps({menu + "Menu/Pass"})},
        {"pass level purchase", taps({menu + "Menu/Pass", pass + "PassBar/BuyLevel"})},
        // The paid track's offer is there until the season's track is bought.
        {"pass purchase",
         [menu, pass](GameFixture& game) {
             game.tap(menu + "Menu/Pass");
             game.wait(1.0f);
             // Uses `run` and drops its result, where `tap` would fail the test if the button
             // cannot be tapped. For a player who already owns the track, the stop then goes on
             // without the offer.
             game.run("try tap " + pass + "Tracks/Activate");
             game.wait(1.0f);
         }},
        {"profile", taps({profile})},
        {"profile icons", taps({profile, "Canvas/Screens/Профиль/Panel/IconButton"})},
        {"name colour", taps({profile, "Canvas/Screens/Профиль/Panel/ColorButton"})},
        {"settings", taps({menu + "SettingsButton"})},
        {"box opening",
         [](GameFixture& game) {
             game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
             game.wait(1.0f);
             game.tap("Canvas/Screens/Магазин/Offers/StoreMegaBox/Buy");
             // Lets the opening run for 90 frames before its button is tapped, then 120 more, so
             // the check sees the box partly through.
             game.wait(1.5f);
             game.tap("Canvas/BoxOpening/But");
             game.wait(2.0f);
         }},
        {"box summary",
         [](GameFixture& game) {
             game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
             game.wait(1.0f);
             game.tap("Canvas/Screens/Магазин/Offers/StoreBox/Buy");
             // Taps on until the summary is active, for at most 40 rounds of 1.5 s, or 60 s of
             // game time. Testing before each tap keeps a further tap from landing on the summary
             // once it shows.
             for (int i = 0; i < 40 && !game.node("Canvas/BoxOpening/Final").active; ++i) {
                 game.run("try tap Canvas/BoxOpening/But");
                 game.wait(1.5f);
             }
             // Records a failure but does not stop, so the check still runs on whatever is
             // displayed.
             EXPECT_TRUE(game.node("Canvas/BoxOpening/Final").active) << "the opening reaches its summary";
         }},
    };
}

std::vector<std::pair<int, int>> tourSizes() {
    return {{720, 1280}, {750, 1334}, {1080, 2400}, {480, 800}, {1920, 1080}};
}

int frameScreen(GameFixture& game, int width, int height) {
    // The session gets the frame's size, not the output's, and callers need the same width to
    // judge positions.
    const PixelRect frame = portraitFrame(width, height);
    game.session().setScreenSize(frame.w, frame.h);
    return frame.w;
}

// Every stop builds and loads a whole game, so the cost grows quickly: 22 screens at 5 sizes make
// 110 games for the young player and, without name entry, 105 for the late one, or 215 per
// language.
void walkTour(const std::vector<std::string>& languages,
              const std::function<void(GameFixture&, const TourStop&)>& check) {
    const std::pair<const char*, GameFixture::Prepare> players[] = {
        {"young",
         [](OfflineServices& s) {
             s.store.setFloat("RealJeton", 1000.0f);
             s.store.setFloat("RealGems", 1000.0f);
         }},
        {"late", lateGamePlayer},
    };
    for (const auto& [player, prepare] : players) {
        for (const std::string& language : languages) {
            for (const auto& [width, height] : tourSizes()) {
                for (const TourScreen& screen : screenTour()) {
                    // The late profile already has a name, so it cannot stand at name entry.
                    if (screen.newPlayer && std::string(player) == "late") continue;
                    GameFixture game([&](OfflineServices& s) {
                        // The name goes in first and the player's profile after it, so the late
                        // profile's own name is the one that stays. For name entry the young
                        // player gets currency but no name.
                        if (!screen.newPlayer) namedPlayer(s);
                        prepare(s);
                        s.system.language = language;
                    });
                    TourStop stop;
                    // Replaces the fixture's 720 by 1280 before any frame is stepped here, so
                    // loading and the recipe's taps both run at the size being checked.
                    stop.frameWidth = frameScreen(game, width, height);
                    game.pastLoading();
                    screen.reach(game);
                    // Two more frames let the last change reach the scene before it is checked.
                    game.frames(2);
                    stop.where = std::string(player) + " " + language + " " + std::to_string(width) + "x" +
                                 std::to_string(height) + " " + screen.name;
                    check(game, stop);
                }
            }
        }
    }
}

} // namespace grumb::testing
