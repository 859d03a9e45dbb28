/*
 * Follows tapped tokens from the tap area until they are credited. A tap starts a FlyingJeton
 * controller and raises Game's JetonPrifab, the count in flight; the stored RealJeton and its
 * statistic grow only when a token lands, and the count then falls again. The tests step the game
 * by time or by frames and compare these figures, and some reach into a token to steer its flight.
 * Loading has to be over before the first tap.
 */
#include "core/flying_jeton.h"
#include "core/game.h"
#include "fighters/profil_station.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

using testing::GameFixture;

constexpr const char* kTapArea = "Canvas/Screens/НачальноеМеню/TapArea";
constexpr const char* kCounterPicture = "Canvas/Counters/ПоказательЖетонов/Показатель жетонов/Image";

// Finished tokens are left out because a landed one can stay in the list until its frame ends. The
// pointers still belong to the scene and dangle once a token is removed, so they must not be kept
// past its landing. The result has the order of the scene's controllers.
std::vector<FlyingJeton*> tokensInFlight(Scene& scene) {
    std::vector<FlyingJeton*> out;
    for (const auto& c : scene.controllers())
        if (auto* t = dynamic_cast<FlyingJeton*>(c.get()); t && !t->finished) out.push_back(t);
    return out;
}

TEST(TapIncome, OneTapCreditsOneTokenOnlyWhenItArrives) {
    GameFixture game(testing::namedPlayerWithoutIncome);
    game.pastLoading();
    game.tap(kTapArea);
    auto& main = game.controller<Game>();
    EXPECT_EQ(main.JetonPrifab, 1.0f);
    ASSERT_EQ(tokensInFlight(game.scene()).size(), 1u);
    // After one second the token has not landed; after five seconds in all it must have.
    game.wait(1.0f);
    EXPECT_EQ(game.store().getFloat("RealJeton"), 0.0f) << "still drifting";
    game.wait(4.0f);
    EXPECT_EQ(game.store().getFloat("RealJeton"), 1.0f);
    EXPECT_EQ(game.store().getFloat("Statistika_7"), 1.0f);
    EXPECT_EQ(main.JetonPrifab, 0.0f);
    EXPECT_TRUE(tokensInFlight(game.scene()).empty());
    EXPECT_EQ(game.node("Canvas/ClickParent").children().size(), 0u) << "arrived tokens are removed";
}

TEST(TapIncome, ArrivalPulsesTheCounter) {
    GameFixture game(testing::namedPlayerWithoutIncome);
    game.pastLoading();
    game.tap(kTapArea);
    Node& counter = game.node(kCounterPicture);
    // Stops on the first frame with a balance, so the animation is checked as the token lands and
    // not after a guessed wait.
    game.framesUntil([&] { return game.store().getFloat("RealJeton") != 0.0f; }, "the token to arrive");
    ASSERT_EQ(game.store().getFloat("RealJeton"), 1.0f);
    // Has to be fatal, because the next line dereferences the pointer.
    ASSERT_NE(counter.animation->current, nullptr);
    EXPECT_EQ(counter.animation->current->name, "AniPrfabCoins");
    EXPECT_TRUE(counter.animation->playing);
}

// One charge and two tokens: the first to land pays 2 and uses up the charge, the other pays 1, so
// the total is 3. The test makes the later-tapped token land first to show that landing order
// decides, not tapping order.
TEST(TapIncome, DoublerChargesAreUsedInArrivalOrder) {
    GameFixture game([](OfflineServices& s) {
        testing::namedPlayerWithoutIncome(s);
        s.store.setFloat("2xJeton", 1.0f);
    });
    game.pastLoading();
    game.tap(kTapArea);
    game.tap(kTapArea);
    auto tokens = tokensInFlight(game.scene());
    ASSERT_EQ(tokens.size(), 2u);
    FlyingJeton* first = tokens[0];
    FlyingJeton* second = tokens[1];
    // Hold the first-tapped token in its drift so that the second one arrives first.
    second->Taps = 0.0f;
    float before = game.store().getFloat("RealJeton");
    // The arrived token's controller is removed at the end of its frame: watch the count in flight.
    auto& main = game.controller<Game>();
    // Run before each check of the count: resetting Taps and the movement on every frame keeps the
    // first token drifting in place.
    const auto holdTheFirst = [&] {
        first->Taps = 10.0f;
        first->Trasslit = {0, 0};
        game.frames(1);
    };
    // The count falls from 2 to 1 when the second token lands. Holding ends with this loop, so the
    // first token can fly home during the wait below.
    game.stepsUntil([&] { return main.JetonPrifab <= 1.0f; }, holdTheFirst, "the second token to arrive");
    EXPECT_EQ(game.store().getFloat("RealJeton") - before, 2.0f) << "the first to arrive takes the charge";
    EXPECT_EQ(game.store().getFloat("2xJeton"), 0.0f);
    game.wait(5.0f);
    EXPECT_EQ(game.store().getFloat("RealJeton"), 3.0f);
    EXPECT_EQ(game.store().getFloat("Statistika_7"), 3.0f);
}

// Taps dropping to 0 marks the end of the drift. The cases close in on both limits, which are not
// symmetric: the left one lies between -312 and -311, the right one between 305 and 306.
TEST(TapIncome, ATokenAtTheSideEdgeStopsDrifting) {
    struct Case {
        float x;
        bool cut;
    };
    const Case cases[] = {{-312.0f, true}, {-311.0f, false}, {305.0f, false}, {306.0f, true}};
    for (const Case& c : cases) {
        GameFixture game(testing::namedPlayerWithoutIncome);
        game.pastLoading();
        game.tap(kTapArea);
        FlyingJeton* token = tokensInFlight(game.scene()).at(0);
        // Without its own movement the token stays at the x given below; otherwise the frame could
        // carry it across a limit that is only one unit away.
        token->Trasslit = {0, 0};
        token->host->setLocalPosition({c.x, 0});
        game.frames(1);
        EXPECT_EQ(token->Taps == 0.0f, c.cut) << c.x;
    }
}

TEST(TapIncome, ManyRapidTapsEachBringATokenHome) {
    GameFixture game(testing::namedPlayerWithoutIncome, 7);
    game.pastLoading();
    for (int i = 0; i < 10; ++i) game.tap(kTapArea);
    EXPECT_EQ(game.controller<Game>().JetonPrifab, 10.0f);
    game.wait(8.0f);
    EXPECT_EQ(game.store().getFloat("RealJeton"), 10.0f);
    // Slot 6 counts from zero and is the statistic stored as Statistika_7.
    EXPECT_EQ(game.controller<ProfilStation>().StatiProgres[6], 10.0f);
    EXPECT_EQ(game.controller<Game>().JetonPrifab, 0.0f);
}

// A storm of taps past the cap on tokens in flight: the oldest token lands at once for each tap past
// it, so no more than the cap ever fly, and every tapped token is credited exactly once.
TEST(TapIncome, TapsPastTheCapLandTheOldestTokenAndCreditEveryTap) {
    GameFixture game(testing::namedPlayerWithoutIncome, 7);
    game.pastLoading();
    auto& main = game.controller<Game>();
    constexpr int kCap = 100;
    // The first 100 taps fill the air and the other 30 each land one token, so after the loop 30
    // are credited and 100 still fly, 130 together.
    constexpr int kTaps = kCap + 30;
    for (int i = 0; i < kTaps; ++i) {
        game.tap(kTapArea);
        ASSERT_LE(main.JetonPrifab, static_cast<float>(kCap)) << "tap " << i;
        // Checks the game's own count against the controllers really in flight after every tap, so
        // a token landed early must leave both at once.
        ASSERT_EQ(static_cast<float>(tokensInFlight(game.scene()).size()), main.JetonPrifab) << "tap " << i;
    }
    EXPECT_EQ(main.JetonPrifab, static_cast<float>(kCap));
    // The tokens landed early are credited already: what is held plus what flies is what was tapped.
    EXPECT_EQ(game.store().getFloat("RealJeton") + main.JetonPrifab, static_cast<float>(kTaps));
    game.wait(8.0f);
    EXPECT_EQ(game.store().getFloat("RealJeton"), static_cast<float>(kTaps));
    EXPECT_EQ(game.controller<ProfilStation>().StatiProgres[6], static_cast<float>(kTaps));
    EXPECT_EQ(main.JetonPrifab, 0.0f);
}

} // namespace
} // namespace grumb
