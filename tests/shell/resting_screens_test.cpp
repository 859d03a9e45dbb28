// The pass cells, the fighter cards and the daily calendar rest on a still screen; a change made from outside (the
// store written directly, as a loaded profile, a server reply or another screen would) shows after one frame.
#include "fighters/fighter_list_paths.h"
#include "progression/pass_paths.h"
#include "support/game_fixture.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace grumb {
namespace {

using namespace grumb::testing;

// Checks that a settled screen picks up values written straight into the profile store. Each test
// starts a game from the same English profile, opens one screen by tapping and hands a list of
// changes to a shared helper. The helper lets the screen settle, writes a key and looks for the
// result one frame later. The changes of one list run on the same game, so each starts from what
// the earlier ones left behind.
std::unique_ptr<GameFixture> englishGame() {
    auto game = std::make_unique<GameFixture>([](OfflineServices& services) {
        namedPlayerWithoutIncome(services);
        services.store.setInt("LvlGrumbPass", 4);
        services.store.setInt("LvlRewardPass", 30);
        services.store.setInt("Local", 2);
        services.http.respond("/Pondelix/TimeGlobal.php", std::string(kServerTime));
    });
    game->pastLoading();
    return game;
}

// `shown` is asked before and after `change`, so it must be false on the settled screen and turn
// true through the written key. A check that already holds fails the test instead of passing by
// accident.
struct OutsideChange {
    const char* what;
    std::function<void(ProfileStore&)> change;
    std::function<bool(GameFixture&)> shown;
};

// Every change is made while the screen rests (at least `resting` controllers), then one frame runs.
void expectShownAfterOneFrame(GameFixture& game, size_t resting, const std::vector<OutsideChange>& changes) {
    for (const OutsideChange& c : changes) {
        SCOPED_TRACE(c.what);
        // Gives controllers woken by the previous change time to rest again before they are
        // counted.
        game.frames(30);
        EXPECT_GE(game.scene().restingControllers(), resting);
        EXPECT_FALSE(c.shown(game));
        c.change(game.store());
        game.frames(1);
        EXPECT_TRUE(c.shown(game));
    }
}

TEST(RestingScreens, ThePassShowsAKeyChangedFromOutsideAfterOneFrame) {
    auto game = englishGame();
    game->tap(kMiniPass);
    game->wait(3.5f);
    // Level 31 gives the key Point31GP4Free. The 4 is the number englishGame stores in
    // LvlGrumbPass.
    const auto freeState = [](GameFixture& g, int level) {
        return g.store().getInt("Point" + std::to_string(level) + "GP4Free");
    };
    // The first change writes only the level, yet cell 31 must reach state 1, so the pass itself
    // has to react within that frame. The other two look at the cells of level 30.
    expectShownAfterOneFrame(*game, 146,
                             {{"a level gained", [](ProfileStore& s) { s.setInt("LvlRewardPass", 31); },
                               [&](GameFixture& g) { return freeState(g, 31) == 1; }},
                              {"the paid track bought", [](ProfileStore& s) { s.setInt("GrumbPass4Gold", 1); },
                               [](GameFixture& g) { return !g.node(passSlot(30, "Pass") + "/Blocc").active; }},
                              {"a claim made elsewhere", [](ProfileStore& s) { s.setInt("Point30GP4Free", 2); },
                               [](GameFixture& g) -> bool { return g.node(passSlot(30, "Free") + "/Gal").active; }}});
}

TEST(RestingScreens, TheFighterListShowsAKeyChangedFromOutsideAfterOneFrame) {
    auto game = englishGame();
    game->tap(kFightersButton);
    // The spelled-out return type keeps this a reference to the node's text; without it the lambda
    // would return a copy.
    const auto text = [](GameFixture& g, const std::string& part) -> const std::string& {
        return g.node(ownedCard("НачалВоин_1", part)).text->markup;
    };
    // The stored floats must appear as whole numbers: 7.0 as "7/20" and 12.0 as "12".
    expectShownAfterOneFrame(*game, 90,
                             {{"power points", [](ProfileStore& s) { s.setFloat("НачалВоин_1RealOpet", 7.0f); },
                               [&](GameFixture& g) { return text(g, "Power/Caption") == "7/20"; }},
                              {"trophies", [](ProfileStore& s) { s.setFloat("НачалВоин_1Trofei", 12.0f); },
                               [&](GameFixture& g) { return text(g, "Trophies/Count") == "12"; }},
                              {"a level", [](ProfileStore& s) { s.setFloat("НачалВоин_1Lvl", 2.0f); },
                               [&](GameFixture& g) { return text(g, "StarLevel/Plate/Level") == "2"; }},
                              {"a fighter unlocked", [](ProfileStore& s) { s.setInt("НачалВоин_2Activate", 1); },
                               [](GameFixture& g) { return !g.node(lockedCard("НачалВоин_2")).active; }}});
    // The level's rates follow on the next frame, as they always have.
    game->frames(1);
    EXPECT_NE(text(*game, "Rates/Tokens/Text"), "0.1");
}

TEST(RestingScreens, TheDailyCalendarShowsAKeyChangedFromOutsideAfterOneFrame) {
    auto game = englishGame();
    game->tap("Canvas/Screens/НачальноеМеню/DailyButton");
    const std::string calendar = "Canvas/Screens/DayReawrds/Ежидневка/";
    // With DayRewordes at 3 the card to look at is Day4, one past the stored number.
    expectShownAfterOneFrame(
        *game, 1,
        {{"the streak", [](ProfileStore& s) { s.setInt("DayRewordes", 3); },
          [&](GameFixture& g) { return g.node(calendar + "Grid/Day4/Card").image->picture == "all_74"; }},
         {"the stars", [](ProfileStore& s) { s.setInt("StarCoinValueDay", 12); },
          [&](GameFixture& g) { return g.node(calendar + "Stars/Text").text->markup == "- 12"; }}});
}

} // namespace
} // namespace grumb
