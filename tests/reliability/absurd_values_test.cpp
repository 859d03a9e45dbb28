// Stored counters at the ends of the 32-bit range (only by editing the file): the game must go on
// without overflowing them (the asan build traps any signed overflow).

#include "boxes/box_fixture.h"
#include "core/game.h"
#include "core/keys.h"
#include "platform/saturating.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace grumb {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(AbsurdValues, SaturatingAddHoldsAtTheEnds) {
    EXPECT_EQ(addSaturating(kMax, 1), kMax);
    EXPECT_EQ(addSaturating(kMax - 1, 2), kMax);
    EXPECT_EQ(addSaturating(kMin, -2), kMin);
    EXPECT_EQ(addSaturating(-2, 5), 3);
}

TEST(AbsurdValues, OwnedCountsAndOpeningCountersNearTheLimitDoNotOverflow) {
    testing::GameFixture game([](OfflineServices& services) {
        testing::playerOwning({})(services);
        for (const keys::Fighter& f : keys::fighters()) services.store.setInt(f.key(keys::FighterKey::Activate), kMax);
        services.store.setInt(keys::AdFullImageBox, kMax);
        services.store.setInt(keys::Luck, kMax - 1);
    });
    game.pastLoading();
    EXPECT_EQ(game.scene().controller<Game>()->AllGrumb, static_cast<float>(kMax));
    testing::startOpening(game, 1, 1.0f);
    testing::openToTheEnd(game);
    // A stored opening count above 11 is read as 10 at start, so the opening leaves 11.
    EXPECT_EQ(game.store().getInt(keys::AdFullImageBox), 11);
    EXPECT_EQ(game.store().getInt(keys::Luck), kMax);
}

} // namespace
} // namespace grumb
