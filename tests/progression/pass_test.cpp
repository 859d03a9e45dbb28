// The season pass through the real scene: the level-up rule, the cells' claim states and cursors, every
// reward kind claimed through the hub or a box opening, the banked big boxes, the season advance, the
// four purchases, the countdown and the texts.
#include "boxes/nev_grumb.h"
#include "boxes/open_box.h"
#include "fighters/profil_station.h"
#include "online/global_time.h"
#include "progression/bonus_reward.h"
#include "progression/grumb_pass_cells.h"
#include "progression/grumb_pass_stadion.h"
#include "progression/pass_paths.h"
#include "progression/reward_trofei.h"
#include "progression/road_paths.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"
#include "ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

namespace grumb {
namespace {

using namespace grumb::testing;

// These are the values the tests store under "Local" before the game starts. passGame writes one
// through its language parameter, and the text tests compare against kEnglish to pick which of the
// two strings they expect.
constexpr int kEnglish = 2;
constexpr int kRussian = 1;

// The maker has published season 6, ending after the fixture's server time.
constexpr const char* kSeasonSixPublished =
    R"({"season":6,"seasonEnd":"2021-06-01 12:00:00","eventStart":"2021-02-15 10:00:00"})";

// A player with the paid track bought, at level 30.
void paidTrackAtThirty(ProfileStore& store) {
    // The digit in this key is the season index kept in LvlGrumbPass, and passGame starts the
    // player at index 4. The screen shows the index plus one, so this flag belongs to the season
    // displayed as 5. A test that moves to another index has to use that index in its keys.
    store.setInt("GrumbPass4Gold", 1);
    store.setInt("LvlRewardPass", 30);
}

// Builds a game at season index 4 and returns it once loading is over. The defaults are written
// first and fill runs last, so a test can override any of them. What fill writes is there when the
// game starts, while values a test sets on the returned game act on a running one; several tests
// rely on that difference.
std::unique_ptr<GameFixture> passGame(const std::function<void(ProfileStore&)>& fill = {},
                                      const std::string& serverTime = std::string(kServerTime), int language = kEnglish,
                                      const std::string& calendar = {}) {
    auto game = std::make_unique<GameFixture>([&](OfflineServices& services) {
        namedPlayerWithoutIncome(services);
        services.store.setInt("LvlGrumbPass", 4);
        services.store.setInt("Local", language);
        services.http.respond("/Pondelix/TimeGlobal.php", serverTime);
        // The maker's calendar arrives during the run, after the start has settled the season.
        if (!calendar.empty()) services.http.respond("/Pondelix/Calendar.json", calendar);
        // An empty std::function throws when it is called, so the default argument has to be
        // skipped here.
        if (fill) fill(services.store);
    });
    game->pastLoading();
    return game;
}

// Opens the pass screen and lets its scroll to the current level come to rest.
void openPass(GameFixture& game) {
    // The wait covers the automatic scroll to the player's level. A test that needs the ladder
    // still moving must tap kMiniPass itself and run a few frames instead of calling this.
    game.tap(kMiniPass);
    game.wait(3.5f);
}

// Brings a level's cell into view the way the scroll assistant does.
void showLevel(GameFixture& game, int level) {
    // The ladder is found among the controllers by type and by the name of its content node. Cells
    // are 300 apart and 100 is left above the wanted one: level 30 gives 8900, level 0 would give
    // -100 and is clamped to 0. Level 72, one past the last cell, brings the season advance cell
    // into view.
    for (const auto& c : game.scene().controllers())
        if (auto* rect = dynamic_cast<ScrollRect*>(c.get()); rect && rect->Content->name() == "Content")
            rect->setPosition(std::max(0.0f, 300.0f * static_cast<float>(level) - 100.0f));
    game.frames(2);
}

// A slot's state is 0 while it cannot be claimed, 1 when it can and 2 once it is claimed; a paid
// slot that holds no reward also reads 2. The season index 4 is fixed in the key, so tests that
// reach index 5 read their "GP5" keys directly.
int freeState(GameFixture& game, int level) {
    return game.store().getInt("Point" + std::to_string(level) + "GP4Free");
}
int paidState(GameFixture& game, int level) {
    return game.store().getInt("Point" + std::to_string(level) + "GP4Pass");
}

// Plays a presented reward to its end: taps through a box opening, closes a coin, bonus or fighter
// panel, or gives the points to the first fighter.
void finishReward(GameFixture& game) {
    // Each round looks at what is on screen now and makes one step towards closing it, so the same
    // loop serves a reward that passes through several panels, such as the fighter picker followed
    // by the point count. The results of the "try tap" commands are ignored because a button may
    // not be ready yet; the next round tries again.
    auto& open = game.controller<OpenBox>();
    auto& hub = game.controller<RewardTrofei>();
    for (int i = 0; i < 80; ++i) {
        if (open.OpBox > 0) {
            game.run("try tap Canvas/BoxOpening/But");
            game.wait(1.0f);
        } else if (game.node(kBonusPanel).active) {
            game.run("try tap " + kBonusPanelClaim);
        } else if (game.node(kCoinPanel).active) {
            game.run("try tap " + kCoinPanelClaim);
        } else if (game.node(kPicker).active) {
            game.run("try tap " + pickerEntry("НачалВоин_1"));
            game.wait(0.5f);
        } else if (game.node("Canvas/BoxOpening/Lpoint").active) {
            game.run("try tap " + kGrantSkip);
            game.wait(0.5f);
        } else if (game.node(kFighterPanel).active) {
            // The fighter panel gets a full second before each attempt to close it, longer than
            // the two frames the coin and bonus panels get between attempts.
            game.wait(1.0f);
            game.run("try tap " + kFighterPanelClose);
        } else if (hub.Activ == 0.0f) {
            // The reward counts as over only when no box or panel is showing and the hub is idle.
            // If the hub is still busy with nothing to tap, none of the branches applies and the
            // loop just lets two frames pass.
            game.frames(2);
            return;
        }
        game.frames(2);
    }
    // The round limit turns a reward that hangs into a failed test instead of an endless loop.
    ADD_FAILURE() << "the reward never ended";
}

TEST(PassLevels, TheRequirementFollowsTheLevelAndALevelComesOnceItIsFull) {
    auto game = passGame();
    ProfileStore& store = game->store();
    // Pairs of level and coins needed, taken at both ends of each band so that a shifted boundary
    // shows up: level 24 still needs 40 coins and level 25 already needs 70. Level 90 shows that
    // the last requirement goes on past level 70.
    const std::pair<int, int> steps[] = {{0, 25},  {5, 25},   {6, 35},   {10, 35},  {11, 40},  {24, 40},  {25, 70},
                                         {44, 70}, {45, 140}, {59, 140}, {60, 225}, {69, 225}, {70, 150}, {90, 150}};
    for (const auto& [level, need] : steps) {
        SCOPED_TRACE("level " + std::to_string(level));
        store.setInt("LvlRewardPass", level);
        // One coin short must leave the level alone, and the exact amount must raise it and use up
        // the coins. At level 5, 24 coins change nothing, while 25 give level 6 with 0 coins left.
        store.setInt("PassCoin", need - 1);
        game->frames(1);
        EXPECT_EQ(store.getInt("PassCoinMax"), need);
        EXPECT_EQ(store.getInt("LvlRewardPass"), level);
        store.setInt("PassCoin", need);
        game->frames(1);
        EXPECT_EQ(store.getInt("LvlRewardPass"), level + 1);
        EXPECT_EQ(store.getInt("PassCoin"), 0);
    }
}

TEST(PassLevels, ASurplusRaisesOneLevelAFrame) {
    auto game = passGame([](ProfileStore& store) { store.setInt("PassCoin", 100); });
    ProfileStore& store = game->store();
    // Level and coins are set again after loading, so the frame-by-frame count starts from known
    // values whatever the start made of the 100 coins.
    store.setInt("LvlRewardPass", 0);
    store.setInt("PassCoin", 80);
    for (int frame = 1; frame <= 3; ++frame) {
        game->frames(1);
        EXPECT_EQ(store.getInt("LvlRewardPass"), frame);
        // Each frame takes one requirement of 25 and gives one level: 80 coins become 55, 30 and
        // then 5. The remaining 5 are below 25, so the three further frames change nothing.
        EXPECT_EQ(store.getInt("PassCoin"), 80 - 25 * frame);
    }
    game->frames(3);
    EXPECT_EQ(store.getInt("LvlRewardPass"), 3);
    EXPECT_EQ(store.getInt("PassCoin"), 5);
    // The mini button shows the stored level plus one, so level 3 reads "4", next to the coins
    // held and the coins needed.
    EXPECT_EQ(game->node(kMiniPass + "/PassBg/PassLvl").text->markup, "4");
    EXPECT_EQ(game->node(kMiniPass + "/PassCoin/Text").text->markup, "5/25");
}

TEST(PassCells, ClaimStatesFollowTheLevelAndTheCursorsWalkOverClaimedSlots) {
    auto game = passGame();
    openPass(*game);
    // The level changes while the screen is open, so this also checks that open cells pick up a
    // new level without the pass being opened again.
    game->store().setInt("LvlRewardPass", 2);
    game->frames(2);
    for (int level = 0; level <= 2; ++level) EXPECT_EQ(freeState(*game, level), 1) << level;
    EXPECT_EQ(freeState(*game, 3), 0);
    EXPECT_EQ(paidState(*game, 0), 0); // not bought
    EXPECT_EQ(paidState(*game, 1), 2); // no paid reward on level 1
    EXPECT_TRUE(game->node(passSlot(0, "Pass") + "/Blocc").active);
    EXPECT_FALSE(game->node(passSlot(1, "Pass")).active);

    // Level 1 claimed first: the cursor waits on level 0, which keeps pulsing.
    game->tap(passSlot(1, "Free"));
    finishReward(*game);
    EXPECT_EQ(freeState(*game, 1), 2);
    EXPECT_EQ(game->store().getInt("FreeAnims"), 0);
    const auto* pulse = game->node(passSlot(0, "Free")).animation->current;
    // The pointer is dereferenced on the next line, so a missing animation has to stop the test
    // here.
    ASSERT_TRUE(pulse);
    EXPECT_EQ(pulse->name, "PsFree");

    game->tap(passSlot(0, "Free"));
    finishReward(*game);
    game->frames(3);
    // With level 0 claimed, the cursor also steps over level 1, which was claimed earlier, and
    // stops on level 2, the first slot still waiting.
    EXPECT_EQ(game->store().getInt("FreeAnims"), 2);
    EXPECT_EQ(game->node(passSlot(2, "Free")).animation->current->name, "PsFree");
    EXPECT_EQ(game->node(passSlot(0, "Free")).animation->current->name, "PsFreeStop");
    EXPECT_TRUE(game->node(passSlot(0, "Free") + "/Gal").active);
    EXPECT_EQ(game->node(passSlot(0, "Free")).rect.size.x, 0.0f); // a claimed slot takes no taps

    // Buying the paid track opens every attained paid slot; the paid cursor waits on level 0.
    game->store().setInt("GrumbPass4Gold", 1);
    game->frames(2);
    EXPECT_EQ(paidState(*game, 0), 1);
    EXPECT_EQ(paidState(*game, 2), 1);
    EXPECT_EQ(game->store().getInt("PassAnims"), 0);
    EXPECT_FALSE(game->node(passSlot(0, "Pass") + "/Blocc").active);
}

TEST(PassCells, APaidSlotWithoutThePaidTrackIsNotClaimed) {
    auto game = passGame([](ProfileStore& store) { store.setInt("LvlRewardPass", 0); });
    openPass(*game);
    game->tap(passSlot(0, "Pass"));
    game->frames(2);
    EXPECT_EQ(paidState(*game, 0), 0);
    // The hub is checked as well as the slot's state: the tap must neither mark the slot nor hand
    // a reward to the hub.
    EXPECT_EQ(game->controller<RewardTrofei>().Activ, 0.0f);
    EXPECT_FALSE(game->node(kBonusPanel).active);
}

TEST(PassCells, ATapWithTwoFingersClaimsNothing) {
    auto game = passGame();
    openPass(*game);
    // The extra touch is counted on top of the tap's own finger, which makes two. The slot stays
    // at 1, so it can still be claimed afterwards.
    game->offline().input.setExtraTouches(1);
    game->tap(passSlot(0, "Free"));
    game->frames(2);
    EXPECT_EQ(freeState(*game, 0), 1);
    EXPECT_EQ(game->controller<OpenBox>().OpBox, 0);
}

// What a claim presents, checked as soon as it is presented, and what it leaves once it has ended.
struct KindCase {
    const char* name;
    int level;
    const char* slot;
    // Runs one frame after the tap, while the reward is still on screen, and checks what the claim
    // handed to the hub or to the box opening.
    std::function<void(GameFixture&)> presented;
    // Runs after finishReward and checks what was credited. It is left empty for the box cases,
    // which check only that the right opening starts.
    std::function<void(GameFixture&)> ended;
};

// Checks the running box: its kind, the taps it takes and its counter in the profile statistics.
// In the cases below, kind 1 is the box with 4 taps, 2 the big box with 5, 3 the mega box with 8
// and 4 the capsule with 2, and the counter index is the kind minus one. The counter must be
// exactly 1, so this suits only the first box of that kind in a game.
void opens(GameFixture& game, int kind, int taps, int statistic) {
    EXPECT_EQ(game.controller<OpenBox>().OpBox, kind);
    EXPECT_EQ(game.controller<OpenBox>().Taps, taps);
    EXPECT_EQ(game.controller<ProfilStation>().StatiProgres[static_cast<size_t>(statistic)], 1.0f);
}

TEST(PassClaims, EveryKindOnBothTracksIsPresentedAndPaid) {
    const KindCase cases[] = {
        {"free box", 1, "Free", [](GameFixture& g) { opens(g, 1, 4, 0); }, {}},
        {"free big box", 0, "Free", [](GameFixture& g) { opens(g, 2, 5, 1); }, {}},
        {"free mega box", 10, "Free", [](GameFixture& g) { opens(g, 3, 8, 2); }, {}},
        {"free capsule", 70, "Free", [](GameFixture& g) { opens(g, 4, 2, 3); }, {}},
        {"paid big box", 6, "Pass", [](GameFixture& g) { opens(g, 2, 5, 1); }, {}},
        {"paid mega box", 2, "Pass", [](GameFixture& g) { opens(g, 3, 8, 2); }, {}},
        {"paid capsule", 10, "Pass", [](GameFixture& g) { opens(g, 4, 2, 3); }, {}},
        {"free coins", 6, "Free",
         [](GameFixture& g) {
             EXPECT_EQ(g.controller<RewardTrofei>().Mani, 50.0f);
             EXPECT_EQ(g.controller<RewardTrofei>().SobytieMani, 2.0f);
         },
         [](GameFixture& g) { EXPECT_EQ(g.store().getFloat("RealMani"), 50.0f); }},
        {"paid coins", 4, "Pass", [](GameFixture& g) { EXPECT_EQ(g.controller<RewardTrofei>().Mani, 100.0f); },
         [](GameFixture& g) { EXPECT_EQ(g.store().getFloat("RealMani"), 100.0f); }},
        {"free gems", 2, "Free",
         [](GameFixture& g) {
             EXPECT_EQ(g.controller<BonusReward>().Tips, 2.0f);
             // The gem statistic already holds the 10 gems when the panel appears, while RealGems
             // is checked once the panel has closed.
             EXPECT_EQ(g.controller<ProfilStation>().StatiProgres[keys::kGemsStat], 10.0f);
         },
         [](GameFixture& g) { EXPECT_EQ(g.store().getFloat("RealGems"), 10.0f); }},
        {"free token doublers", 50, "Free", [](GameFixture& g) { EXPECT_EQ(g.controller<BonusReward>().Tips, 1.0f); },
         [](GameFixture& g) { EXPECT_EQ(g.store().getFloat("2xJeton"), 200.0f); }},
        {"paid token doublers", 0, "Pass", [](GameFixture& g) { EXPECT_TRUE(g.node(kBonusPanel).active); },
         [](GameFixture& g) { EXPECT_EQ(g.store().getFloat("2xJeton"), 400.0f); }},
        {"free power points", 26, "Free",
         [](GameFixture& g) {
             EXPECT_EQ(g.controller<RewardTrofei>().SobytiePoit, 1.0f);
             EXPECT_EQ(g.controller<RewardTrofei>().Capsul, 2.0f);
         },
         [](GameFixture& g) { EXPECT_EQ(g.store().getFloat("НачалВоин_1MAXopet"), 50.0f); }},
        {"paid power points", 12, "Pass", [](GameFixture& g) { EXPECT_EQ(g.controller<RewardTrofei>().Capsul, 1.0f); },
         [](GameFixture& g) { EXPECT_EQ(g.store().getFloat("НачалВоин_1MAXopet"), 50.0f); }},
        {"the season's fighter", 60, "Pass",
         [](GameFixture& g) {
             EXPECT_EQ(g.controller<NevGrumb>().Rande, 7.0f);
             EXPECT_EQ(g.controller<NevGrumb>().IdGrumb, 5);
             EXPECT_EQ(g.controller<RewardTrofei>().Sobytie, 2.0f);
         },
         [](GameFixture& g) { EXPECT_EQ(g.store().getInt("ХромВоин_5Activate"), 1); }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a game of its own, so the expected balances and counters are plain totals
        // and not differences. НачалВоин_1 is unlocked because finishReward gives power points to
        // that fighter. Those points are checked under "MAXopet", a separate key from the
        // "MaxOpet" set here, which is why 50 is expected and not 70.
        auto game = passGame([](ProfileStore& store) {
            store.setInt("GrumbPass4Gold", 1);
            store.setInt("НачалВоин_1Activate", 1);
            store.setFloat("НачалВоин_1MaxOpet", 20.0f);
            store.setFloat("Rare1", 1.0f);
        });
        openPass(*game);
        // Level 70 attains the highest level used in the cases and banks no big box on the last
        // cell, as a level above 70 would.
        game->store().setInt("LvlRewardPass", 70);
        game->frames(2);
        showLevel(*game, c.level);
        game->tap(passSlot(c.level, c.slot));
        game->frames(1);
        c.presented(*game);
        // The slot turns to 2 at the moment of the claim, before the reward has been paid out.
        // From then on the hub or the box opening, not the slot, is what still owes the reward.
        EXPECT_EQ(std::string(c.slot) == "Free" ? freeState(*game, c.level) : paidState(*game, c.level), 2);
        finishReward(*game);
        if (c.ended) c.ended(*game);
    }
}

// Season 6 has no chromatic fighter of its own: its level 60 gives a mega box, and the roster's
// fighters are untouched.
TEST(PassClaims, ASeasonWithoutItsOwnFighterGivesAMegaBoxAtLevelSixty) {
    // The calendar is already in the store here when the game starts, unlike the one passGame
    // serves over HTTP. The start therefore settles on season 6 at once, which is index 5, and the
    // keys from here on carry a 5.
    auto game = passGame([](ProfileStore& store) {
        store.setString("PublishedCalendar",
                        R"({"season":6,"seasonEnd":"2099-06-01 12:00:00","eventStart":"2021-02-15 10:00:00"})");
        store.setInt("ХромВоин_5Activate", 1);
    });
    ASSERT_EQ(game->store().getInt("LvlGrumbPass"), 5);
    game->store().setInt("GrumbPass5Gold", 1);
    openPass(*game);
    game->store().setInt("LvlRewardPass", 70);
    game->frames(2);
    showLevel(*game, 60);
    game->tap(passSlot(60, "Pass"));
    game->frames(1);
    opens(*game, 3, 8, 2);
    EXPECT_EQ(game->controller<RewardTrofei>().Sobytie, 0.0f) << "no fighter reward";
    // Read directly because paidState looks at the keys of season index 4.
    EXPECT_EQ(game->store().getInt("Point60GP5Pass"), 2);
    finishReward(*game);
    EXPECT_EQ(game->controller<OpenBox>().OpBox, 0);
}

TEST(PassCells, LevelsPastSeventyBankBigBoxesOnTheLastCell) {
    // Level 73 is three past 70, so three big boxes are banked. The mini button shows this as "3"
    // and the last cell as "x3".
    auto game = passGame([](ProfileStore& store) { store.setInt("LvlRewardPass", 73); });
    EXPECT_TRUE(game->node(kMiniPass + "/Image1").active);
    EXPECT_EQ(game->node(kMiniPass + "/Image1/Image (1)/Text").text->markup, "3");
    openPass(*game);
    showLevel(*game, 71);
    EXPECT_EQ(game->node(passSlot(71, "Pass") + "/Banked/Text").text->markup, "x3");
    for (int left = 3; left > 0; --left) {
        EXPECT_EQ(paidState(*game, 71), 1) << left;
        game->tap(passSlot(71, "Pass"));
        game->frames(1);
        EXPECT_EQ(game->controller<OpenBox>().OpBox, 2);
        // Each claim from the bank costs one level: 73 goes to 72, then 71, then 70. The slot
        // stays at 1 while a box is left and falls back to 0, not to 2, when the bank is empty, so
        // it can open again later.
        EXPECT_EQ(game->store().getInt("LvlRewardPass"), 70 + left - 1);
        finishReward(*game);
        showLevel(*game, 71);
    }
    EXPECT_EQ(paidState(*game, 71), 0);
    EXPECT_FALSE(game->node(passSlot(71, "Pass") + "/Banked").active);
}

TEST(PassCells, RewardsPastSeventyAreClaimedOnceWhileTheBankedBoxesComeAndGo) {
    // Level 71: cell 71's free box and one banked big box. Claiming the banked box takes the level
    // back to 70; the next level regains 71 without offering the claimed free box again.
    auto game = passGame([](ProfileStore& store) { store.setInt("LvlRewardPass", 71); });
    openPass(*game);
    showLevel(*game, 71);
    ProfilStation& stats = game->controller<ProfilStation>();
    // Both free slots are claimed beforehand, so the rounds below can tell whether losing and
    // regaining level 71 ever reopens them.
    for (const int level : {70, 71}) {
        showLevel(*game, level);
        game->tap(passSlot(level, "Free"));
        finishReward(*game);
        ASSERT_EQ(freeState(*game, level), 2);
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        showLevel(*game, 71);
        // The counter is remembered each round because big boxes add up over the game. Two presses
        // that opened two boxes would show as a rise of 2.
        const float bigBoxes = stats.StatiProgres[1];
        // Both presses of a quick double tap reach the game before one frame.
        ASSERT_EQ(game->run("burst 2 " + passSlot(71, "Pass")), "");
        finishReward(*game);
        EXPECT_EQ(game->store().getInt("LvlRewardPass"), 70);
        EXPECT_EQ(stats.StatiProgres[1], bigBoxes + 1.0f) << "one banked box, one claim";
        EXPECT_EQ(freeState(*game, 71), 2) << "the claimed free box stays claimed below its level";
        EXPECT_EQ(freeState(*game, 70), 2);
        // The next level comes from pass coins.
        game->store().setInt("PassCoin", 150);
        game->frames(3);
        ASSERT_EQ(game->store().getInt("LvlRewardPass"), 71);
        EXPECT_EQ(freeState(*game, 71), 2) << "regaining the level does not offer it again";
        EXPECT_EQ(paidState(*game, 71), 1);
    }
}

TEST(PassSeason, TheAdvanceCellWarnsWhileRewardsWaitAndTheConfirmStartsAPublishedSeason) {
    auto game = passGame(paidTrackAtThirty, std::string(kServerTime), kEnglish, kSeasonSixPublished);
    openPass(*game);
    // The advance cell lies below the last level cell, 71, so the view is moved one step further.
    showLevel(*game, 72);
    game->tap(kPassCells + "/NextSeason/Pass");
    game->frames(1);
    ASSERT_TRUE(game->node(kPassScreen + "/Warning").active);
    EXPECT_EQ(game->store().getInt("LvlGrumbPass"), 4);
    // The screen takes no taps for a few frames after a claim.
    EXPECT_NE(game->run("tap " + kPassScreen + "/Warning/Panel/Confirm"), "");
    game->frames(5);
    game->tap(kPassScreen + "/Warning/Panel/Confirm");
    game->frames(2);
    EXPECT_FALSE(game->node(kPassScreen + "/Warning").active);
    EXPECT_EQ(game->store().getInt("LvlGrumbPass"), 5);
    // The paid track is stored per season, so it is not carried over: index 5 starts unpaid even
    // though index 4 was bought.
    EXPECT_EQ(game->store().getInt("GrumbPass5Gold"), 0);
    EXPECT_EQ(game->store().getInt("GrumbPass4Gold"), 1) << "the season left keeps its paid track";
    EXPECT_EQ(game->store().getInt("LvlRewardPass"), 0);
    EXPECT_EQ(game->store().getInt("FreeAnims"), 0);
    EXPECT_EQ(game->store().getInt("PassAnims"), 0);
    // The new season's keys start fresh: level 0's free reward is claimable at once.
    EXPECT_EQ(game->store().getInt("Point0GP5Free"), 1);
}

bool overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap. One from
    // 0 to 10 and one starting at 10 give 10 < 10, which is false.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A player with the paid track bought at level 30 taps the advance cell at the bottom of the ladder and,
// impatient, taps the same spot again a quarter of a second later. No season starts that the next
// start would undo, and the paid track survives the restart.
TEST(PassSeason, TheAdvanceDoubleTapStartsNoSeasonTheNextStartWouldUndo) {
    for (const bool published : {false, true}) {
        SCOPED_TRACE(published ? "season 6 published" : "no later season");
        auto game = passGame(paidTrackAtThirty, std::string(kServerTime), kEnglish,
                             published ? std::string(kSeasonSixPublished) : std::string());
        openPass(*game);
        showLevel(*game, 72);
        const Node& cell = game->node(kPassCells + "/NextSeason/Pass");
        // The layout depends on the screen's proportions, so the confirm button is checked against
        // the cell on a 16:9 and on a much taller 20:9 screen.
        for (const auto& size : {std::pair{720, 1280}, std::pair{1080, 2400}}) {
            game->session().setScreenSize(size.first, size.second);
            game->frames(1);
            EXPECT_FALSE(overlap(game->node(kPassScreen + "/Warning/Panel/Confirm").layout.rect, cell.layout.rect))
                << "the confirm never lies under the cell at " << size.first << "x" << size.second;
        }
        game->session().setScreenSize(720, 1280);
        showLevel(*game, 72);
        // The point is taken once, before the first tap, and used for both. Raw pointer events
        // land on whatever lies there at that moment, where a tap by path would aim at one
        // particular node.
        const Vec2 spot = cell.layout.rect.center();
        game->session().pointerDown(spot);
        game->session().pointerUp(spot);
        game->frames(15);
        EXPECT_EQ(game->node(kPassScreen + "/Warning").active, published) << "a warning only for a real next season";
        game->session().pointerDown(spot);
        game->session().pointerUp(spot);
        // By now the block after the first claim is over, so this tap is really taken. With a
        // season published it closes the warning; otherwise there was none to close. In neither
        // case may the season, the paid track or level 30 change.
        game->frames(15);
        EXPECT_EQ(game->store().getInt("LvlGrumbPass"), 4) << "the second tap started nothing";
        EXPECT_FALSE(game->node(kPassScreen + "/Warning").active);
        EXPECT_EQ(game->store().getInt("GrumbPass4Gold"), 1);
        EXPECT_EQ(game->store().getInt("LvlRewardPass"), 30);
        // Tapping the confirm directly (no real next season: the scene's method) is no way round it.
        game->scene().methods().call(MethodCall{"GrumbPassStadion.Warning", true, 1, {}});
        game->frames(1);
        EXPECT_EQ(game->store().getInt("LvlGrumbPass"), published ? 5 : 4);
    }
}

TEST(PassSeason, WithBothCursorsAtTheEndAnEarlySeasonAdvancesAtOnce) {
    for (const int season : {2, 3}) {
        SCOPED_TRACE(season);
        auto game = passGame();
        ProfileStore& store = game->store();
        store.setInt("LvlGrumbPass", season);
        store.setInt("GrumbPass" + std::to_string(season) + "Gold", 1);
        // The level is past the end of the ladder and both cursors stand at the end of their
        // tracks, so no reward waits and the cell has nothing to warn about.
        store.setInt("LvlRewardPass", 75);
        store.setInt("FreeAnims", 71);
        store.setInt("PassAnims", 70);
        openPass(*game);
        showLevel(*game, 72);
        game->tap(kPassCells + "/NextSeason/Pass");
        game->frames(1);
        EXPECT_FALSE(game->node(kPassScreen + "/Warning").active);
        // Season index 2 moves on to 3; from index 3 on, with no later season published, the cell does
        // nothing.
        EXPECT_EQ(store.getInt("LvlGrumbPass"), 3);
        // Both cases end at index 3, so the level tells them apart: an advance from 2 resets it to
        // 0, while staying at 3 keeps 75.
        EXPECT_EQ(store.getInt("LvlRewardPass"), season == 2 ? 0 : 75);
    }
}

// A purchase with its price exactly held, one short, and with two fingers on the screen.
struct PurchaseCase {
    const char* name;
    const char* open; // the button that opens its panel, if any
    const char* buy;
    const char* currency;
    float price;
    int level;
    // Runs only for the attempt with the exact price. The other two attempts share one check: the
    // currency, the level and the paid track are unchanged.
    std::function<void(ProfileStore&)> bought;
};

TEST(PassPurchases, EachPurchaseNeedsItsPriceAndOneFinger) {
    const PurchaseCase cases[] = {
        {"one level", "PassBar/BuyLevel", "PanelNextLvl/Panel/Buy", "RealGems", 30.0f, 3,
         [](ProfileStore& s) {
             EXPECT_EQ(s.getInt("LvlRewardPass"), 4);
             EXPECT_EQ(s.getInt("PassCoin"), 0);
         }},
        {"the paid track", "Tracks/Activate", "PanelBuyGp/Panel/Pass/Buy", "RealGems", 169.0f, 3,
         [](ProfileStore& s) {
             EXPECT_EQ(s.getInt("GrumbPass4Gold"), 1);
             EXPECT_EQ(s.getInt("LvlRewardPass"), 3);
         }},
        {"the bundle at 24", "Tracks/Activate", "PanelBuyGp/Panel/Bundle/Buy", "RealGems", 249.0f, 24,
         [](ProfileStore& s) {
             EXPECT_EQ(s.getInt("GrumbPass4Gold"), 1);
             EXPECT_EQ(s.getInt("LvlRewardPass"), 34);
         }},
        {"the bundle at 25", "Tracks/Activate", "PanelBuyGp/Panel/Bundle/Buy", "RealGems", 249.0f, 25,
         [](ProfileStore& s) { EXPECT_EQ(s.getInt("LvlRewardPass"), 30); }},
        {"a pass coin", nullptr, "PassBar/BuyCoin", "RealJeton", 2.0f, 3,
         [](ProfileStore& s) { EXPECT_EQ(s.getInt("PassCoin"), 8); }},
    };
    for (const PurchaseCase& c : cases) {
        for (const int attempt : {0, 1, 2}) { // exact, one short, two fingers
            SCOPED_TRACE(std::string(c.name) + " attempt " + std::to_string(attempt));
            const float held = attempt == 1 ? c.price - 1.0f : c.price;
            auto game = passGame([&](ProfileStore& store) {
                store.setFloat(c.currency, held);
                store.setInt("LvlRewardPass", c.level);
                // Seven coins are too few for a level at any level used here, so no rise comes
                // from the coins themselves. They also show that buying a level clears the coins,
                // while buying a single coin gives 8.
                store.setInt("PassCoin", 7);
            });
            openPass(*game);
            if (c.open) game->tap(kPassScreen + "/" + c.open);
            // The second finger is added after the panel has opened and removed after the buy tap,
            // so the refusal can come only from the purchase itself.
            if (attempt == 2) game->offline().input.setExtraTouches(1);
            game->tap(kPassScreen + "/" + c.buy);
            game->offline().input.setExtraTouches(0);
            game->frames(1);
            ProfileStore& store = game->store();
            if (attempt == 0) {
                // The price held exactly is enough, and the purchase takes it down to zero.
                EXPECT_EQ(store.getFloat(c.currency), 0.0f);
                c.bought(store);
            } else {
                EXPECT_EQ(store.getFloat(c.currency), held);
                EXPECT_EQ(store.getInt("LvlRewardPass"), c.level);
                EXPECT_EQ(store.getInt("GrumbPass4Gold"), 0);
            }
        }
    }
}

TEST(PassPurchases, ThePaidTrackIsSoldOncePerSeason) {
    // Two calls before the screen's next step (its panel still open): the second finds it bought.
    for (const int offer : {0, 1}) {
        SCOPED_TRACE(offer == 0 ? "the paid track" : "the bundle");
        auto game = passGame([](ProfileStore& store) {
            // 1000 gems would pay for either offer twice, so only the rule of one sale per season
            // can stop the second call.
            store.setFloat("RealGems", 1000);
            store.setInt("LvlRewardPass", 3);
        });
        openPass(*game);
        game->tap(kPassScreen + "/Tracks/Activate");
        // The method is called directly, without a tap, so no pointer is down. The extra touch
        // supplies the single finger that the purchase asks for.
        game->offline().input.setExtraTouches(1); // one finger on the screen
        game->frames(1);
        MethodCall buy;
        buy.method = "GrumbPassStadion.BuyGrumbPass";
        buy.hasArg = true;
        buy.arg = offer;
        game->scene().methods().call(buy);
        game->scene().methods().call(buy);
        game->offline().input.setExtraTouches(0);
        game->frames(2);
        // One purchase leaves 1000 - 169 = 831 or 1000 - 249 = 751 gems. The bundle also adds its
        // ten levels once, from 3 to 13.
        EXPECT_EQ(game->store().getFloat("RealGems"), offer == 0 ? 831.0f : 751.0f);
        EXPECT_EQ(game->store().getInt("LvlRewardPass"), offer == 0 ? 3 : 13);
        EXPECT_EQ(game->store().getInt("GrumbPass4Gold"), 1);
    }
}

TEST(PassPurchases, TheBundleIsRefusedFromLevelSixtySixWhileThePassAloneSells) {
    auto game = passGame([](ProfileStore& store) {
        store.setFloat("RealGems", 500.0f);
        store.setInt("LvlRewardPass", 66);
    });
    openPass(*game);
    EXPECT_EQ(game->store().getInt("BustGrumbPass"), -4);
    game->tap(kPassScreen + "/Tracks/Activate");
    game->tap(kPassScreen + "/PanelBuyGp/Panel/Bundle/Buy");
    // 500 gems cover the bundle's 249, so the refusal comes from the level and not from the price.
    // The panel stays usable, and the pass alone then leaves 500 - 169 = 331.
    EXPECT_EQ(game->store().getFloat("RealGems"), 500.0f);
    game->tap(kPassScreen + "/PanelBuyGp/Panel/Pass/Buy");
    EXPECT_EQ(game->store().getFloat("RealGems"), 331.0f);
    EXPECT_EQ(game->store().getInt("GrumbPass4Gold"), 1);
}

TEST(PassScreen, TheCountdownFollowsTheServedClock) {
    struct Case {
        const char* served;
        int language;
        const char* shown;
        bool ended;
    };
    // The season ends on 2021-04-23 at 12:00. From 24 h 30 min before, the text gives whole days
    // and hours and drops the minutes, hence "1 d 0 h". Within the last day it turns red and gives
    // hours and minutes. The exact end time already counts as ended.
    const Case cases[] = {
        {"2021-04-22 11:30:00", kEnglish, "SEASON ENDS IN<COLOR=#ffffff> 1 d 0 h</COLOR>", false},
        {"2021-04-22 11:30:00", kRussian, "ДО КОНЦА СЕЗОНА<COLOR=#ffffff> 1 д. 0 ч.</COLOR>", false},
        {"2021-04-23 11:30:00", kEnglish, "SEASON ENDS IN<COLOR=#E51111> 0 h 30 m</COLOR>", false},
        {"2021-04-23 11:30:00", kRussian, "ДО КОНЦА СЕЗОНА<COLOR=#E51111> 0 ч. 30 м.</COLOR>", false},
        {"2021-04-23 12:00:00", kEnglish, "NEW SEASON SOON!", true},
        {"2021-05-01 00:00:00", kRussian, "НОВЫЙ СЕЗОН, СКОРО!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.served);
        auto game = passGame({}, c.served, c.language);
        openPass(*game);
        EXPECT_EQ(game->node(kPassScreen + "/Header/Countdown").text->markup, c.shown);
        EXPECT_EQ(game->controller<GlobalTime>().SeosonEnd <= 0, c.ended);
        // Levels and purchases stay open after the end.
        EXPECT_TRUE(game->node(kPassScreen + "/Tracks/Activate").active);
    }
}

TEST(PassScreen, OpeningFarAboveTheLevelScrollsDownToIt) {
    auto game = passGame([](ProfileStore& store) { store.setInt("LvlRewardPass", 40); });
    openPass(*game);
    ScrollRect* rect = nullptr;
    for (const auto& c : game->scene().controllers())
        if (auto* r = dynamic_cast<ScrollRect*>(c.get())) rect = r;
    ASSERT_TRUE(rect);
    // 300 * 40 - 100 = 11900, the same resting place showLevel computes. The value is compared
    // exactly, so the scroll has to finish on the target and not merely near it.
    EXPECT_EQ(rect->position(), 300.0f * 40 - 100.0f);
    EXPECT_TRUE(game->node(passCell(40)).opacity > 0.0f);
    EXPECT_EQ(game->node(passCell(5)).opacity, 0.0f); // far out of view: not drawn
}

ScrollRect& ladder(GameFixture& game) {
    for (const auto& c : game.scene().controllers())
        if (auto* rect = dynamic_cast<ScrollRect*>(c.get()); rect && rect->Content->name() == "Content") return *rect;
    // Returning a reference leaves no room for a null result. GoogleTest reports the exception as
    // a failure of the running test.
    throw std::runtime_error("no ladder");
}

TEST(PassScreen, ATouchStopsTheAutomaticScrollWhereItIs) {
    auto game = passGame([](ProfileStore& store) { store.setInt("LvlRewardPass", 40); });
    // openPass is avoided because it waits until the scroll has ended. Ten frames leave it under
    // way, which the position above 0 confirms.
    game->tap(kMiniPass);
    game->frames(10);
    const float moving = ladder(*game).position();
    EXPECT_GT(moving, 0.0f);
    ASSERT_EQ(game->run("press " + kPassScreen + "/Scroll"), "");
    game->frames(1);
    game->run("release");
    game->frames(30);
    // Half a second after the touch the ladder is still short of level 40's resting place, and the
    // flag that drives the automatic scroll is cleared, so it does not resume.
    EXPECT_LT(ladder(*game).position(), 300.0f * 40 - 100.0f);
    EXPECT_FALSE(game->controller<GrumbPassStadion>().ScrollBollNizDef);
}

TEST(PassScreen, DraggingTheLadderClaimsNothingAndSpringsBackInside) {
    auto game = passGame();
    openPass(*game);
    // A drag that starts on a claimable slot scrolls; lifting the finger claims nothing.
    ASSERT_EQ(game->run("drag " + passSlot(0, "Free") + " 0 300"), "");
    EXPECT_EQ(freeState(*game, 0), 1);
    EXPECT_EQ(game->controller<OpenBox>().OpBox, 0);
    EXPECT_GT(ladder(*game).position(), 100.0f);
    // Pulled past the top, the ladder comes back to it.
    ASSERT_EQ(game->run("drag " + kPassScreen + "/Scroll 0 -900"), "");
    game->wait(1.0f);
    EXPECT_EQ(ladder(*game).position(), 0.0f);
}

TEST(PassScreen, TheScreenClosesWhileTheServerTimeIsInError) {
    auto game = passGame();
    openPass(*game);
    // The error is set on the controller itself, so the screen must notice it during its own
    // frames and return to navigation 0 without any tap.
    game->controller<GlobalTime>().ERROR = 1;
    game->frames(2);
    EXPECT_EQ(game->controller<Navigation>().NavigationInt, 0);
}

TEST(PassTexts, CellsAndScreenInBothLanguages) {
    for (const int language : {kEnglish, kRussian}) {
        SCOPED_TRACE(language);
        const bool en = language == kEnglish;
        auto game = passGame({}, std::string(kServerTime), language);
        openPass(*game);
        auto name = [&](int level, const char* slot) {
            // The node that holds a slot's text repeats the cell's name followed by the slot, with
            // no separator: "Пункт (0)Free" for level 0. The path therefore differs from passSlot.
            return game->node(passCell(level) + "/Пункт (" + std::to_string(level) + ")" + slot + "/Text").text->markup;
        };
        EXPECT_EQ(name(0, "Free"), en ? "BIG BOX" : "БОЛЬШОЙ ЯЩИК");
        // Amounts appear as bare numbers, the same in both languages, while box names are
        // translated.
        EXPECT_EQ(name(0, "Pass"), "400");
        EXPECT_EQ(name(2, "Free"), "10");
        EXPECT_EQ(name(2, "Pass"), en ? "MEGA BOX" : "МЕГАЯЩИК");
        EXPECT_EQ(name(10, "Pass"), en ? "CAPSULE" : "КАПСУЛА");
        EXPECT_EQ(name(1, "Free"), en ? "BOX" : "ЯЩИК");
        EXPECT_FALSE(name(60, "Pass").empty());
        EXPECT_EQ(game->node(kPassScreen + "/Header/Season").text->markup, en ? "<i>SEASON 5</i>" : "<i>5-Й СЕЗОН</i>");
        EXPECT_EQ(game->node(kPassScreen + "/Tracks/Free/Text").text->markup, en ? "<i>FREE</i>" : "<i>БЕСПЛАТНО</i>");
        EXPECT_EQ(game->node(kPassScreen + "/PanelNextLvl/Panel/Text").text->markup,
                  en ? "Bui 25 PassCoin and advance to the next Tier?"
                     : "Купить 25 PassCoin и перейти на следующий уровень");
        EXPECT_EQ(game->node(kPassScreen + "/PanelBuyGp/Panel/Bundle/Sub").text->markup,
                  en ? "GRUMB PASS 10 TIERS" : "GRUMB PASS + УРОВНИ (10)");
        EXPECT_EQ(game->node(kPassScreen + "/Warning/Panel/Text").text->markup,
                  en ? "Not all rewards were collected !" : "Не все награды были собраны !");
        EXPECT_EQ(game->node(kMiniPass + "/Podscazka/Text").text->markup,
                  en ? "The promotion of GrumbPass takes place through the Grumbers!"
                     : "Продвижение GrumbPass происходит через бойцов!");
    }
}

TEST(PassTexts, TheSeasonAdvanceCellNamesTheNextSeasonOnlyWhileOneFollows) {
    // The season named is the stored index plus two, since the display already counts from one:
    // index 0 leads to season 2 and index 2 to season 4. At index 3 the wording changes to "soon",
    // matching the cell that does not advance from there.
    for (const auto& [season, english, russian] :
         {std::tuple{0, "GO TO 2 LVL", "ВПЕРЕД НА 2 УР."}, std::tuple{2, "GO TO 4 LVL", "ВПЕРЕД НА 4 УР."},
          std::tuple{3, "SOON 5 LVL", "5 УР. СКОРО"}}) {
        for (const int language : {kEnglish, kRussian}) {
            auto game = passGame({}, std::string(kServerTime), language);
            game->store().setInt("LvlGrumbPass", season);
            openPass(*game);
            EXPECT_EQ(game->node(kPassCells + "/NextSeason/NextSeasonPass/Text").text->markup,
                      language == kEnglish ? english : russian);
        }
    }
    // Past the game's own seasons the cell names the next one once the maker has published it.
    auto game = passGame({}, std::string(kServerTime), kEnglish, kSeasonSixPublished);
    openPass(*game);
    EXPECT_EQ(game->node(kPassCells + "/NextSeason/NextSeasonPass/Text").text->markup, "GO TO 6 LVL");
}

TEST(PassSeason, ABurstOfTapsOnTheAdvanceCellOpensTheWarningAndNeverConfirmsIt) {
    // Eight taps reach the game before one frame (a stalled frame, a thumb that keeps tapping): the
    // first opens the warning; the others were made before it appeared, so neither the cell below nor
    // the confirm takes them, also once the input block after the claim has ended. The maker has
    // published the next season, so the cell offers it.
    auto game = passGame(paidTrackAtThirty, std::string(kServerTime), kEnglish, kSeasonSixPublished);
    openPass(*game);
    showLevel(*game, 72);
    ASSERT_EQ(game->run("burst 8 " + kPassCells + "/NextSeason/Pass"), "");
    // Twenty frames outlast the short input block after the claim, so a tap that had merely been
    // held back would have reached the confirm, or closed the warning, by now.
    game->frames(20);
    EXPECT_TRUE(game->node(kPassScreen + "/Warning").active);
    EXPECT_EQ(game->store().getInt("LvlGrumbPass"), 4);
    EXPECT_EQ(game->store().getInt("GrumbPass4Gold"), 1);
}

} // namespace
} // namespace grumb
