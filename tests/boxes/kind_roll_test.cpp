// The reward kind of an opening: the chances stacked on a scale of one million and one roll placed on them.
#include "box_fixture.h"
#include "boxes/open_box.h"

#include <gtest/gtest.h>

#include <cmath>

namespace grumb {
namespace {

using testing::GameFixture;

// Two decimals suit the scale of one million, where the float ends themselves are spaced up to
// 0.0625 apart.
double twoDecimals(float value) {
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

// The kind an opening of a box derives from `roll` on the fresh profile's chances.
float kindOfRoll(float roll, float& rollAfter) {
    // Two frames let the chances and ranges settle. The roll is then planted before the opening is
    // switched on, with Taps at 4, the closed stage of a plain box, and the next frame turns it
    // into a kind. A fresh game per call keeps an earlier roll from being reused.
    GameFixture game(testing::namedPlayer);
    game.frames(2);
    OpenBox& box = game.controller<OpenBox>();
    box.Shans = roll;
    box.OpBox = 1;
    box.Taps = 4;
    game.frames(1);
    rollAfter = box.Shans;
    return box.TipLutta;
}

TEST(KindRoll, FreshProfileRanges) {
    GameFixture game(testing::namedPlayer);
    game.frames(2);
    const KindRanges& r = game.controller<OpenBox>().Ranges;
    // Each range starts where the one before it ends, and its width is the percentage times 10000:
    // chromatic 0.2696 % spans 2696.14, and legendary adds 1348.07 to reach 4044.22. Star is empty
    // because no fighter is at level 9. Float rounding leaves the last end just under one million.
    const std::pair<float, double> ends[] = {
        {r.MinStar, 0.0},          {r.MaxStar, 0.0},          {r.MinChroom, 0.0},     {r.MaxChroom, 2696.14},
        {r.MinLegendary, 2696.14}, {r.MaxLegendary, 4044.22}, {r.MinMyfic, 4044.22},  {r.MaxMyfic, 9328.66},
        {r.MinEpic, 9328.66},      {r.MaxEpic, 18387.71},     {r.MinSuper, 18387.71}, {r.MaxSuper, 31868.43},
        {r.MinRare, 31868.43},     {r.MaxRare, 56888.65},     {r.MinPoin, 56888.65},  {r.MaxPoin, 999999.94},
    };
    for (size_t i = 0; i < std::size(ends); ++i) EXPECT_EQ(twoDecimals(ends[i].first), ends[i].second) << "end " << i;
}

TEST(KindRoll, RollsLandOnTheirKinds) {
    GameFixture probe(testing::namedPlayer);
    probe.frames(2);
    const KindRanges r = probe.controller<OpenBox>().Ranges;
    // A shared boundary belongs to the kind below it, and nextafter gives the very next float, so
    // no value between the two goes untested.
    const struct {
        float roll;
        float kind;
        const char* what;
    } cases[] = {
        {1.0f, 7, "the bottom of the scale is chromatic (star has no range)"},
        {r.MaxChroom, 7, "the chromatic / legendary boundary is chromatic"},
        {std::nextafter(r.MaxChroom, 1e7f), 6, "just above it is legendary"},
        {r.MaxMyfic, 5, "mythic keeps its upper end"},
        {(r.MinEpic + r.MaxEpic) / 2, 4, "epic"},
        {r.MaxSuper, 3, "super rare keeps its upper end"},
        {r.MaxRare, 2, "the rare / power-point boundary is rare"},
        {std::nextafter(r.MaxRare, 1e7f), 1, "just above it is power points"},
        {r.MaxPoin, 1, "the top of the power-point range"},
        {1000000.0f, 0, "past the end of the ranges nothing is rolled"},
        {1000001.0f, 0, "the highest roll gives nothing"},
    };
    for (const auto& c : cases) {
        float after = 0.0f;
        EXPECT_EQ(kindOfRoll(c.roll, after), c.kind) << c.what;
        EXPECT_EQ(after, c.roll) << "the roll is kept for the opening: " << c.what;
    }
}

TEST(KindRoll, ARollOfZeroIsDrawnAgain) {
    float after = 0.0f;
    // Zero stands for "not rolled yet", so planting it makes the controller draw a roll of its
    // own.
    kindOfRoll(0.0f, after);
    EXPECT_GT(after, 0.0f);
    EXPECT_LE(after, 1000001.0f);
}

TEST(KindRoll, TheRollIsMadeOncePerOpening) {
    GameFixture game(testing::namedPlayer);
    game.frames(2);
    OpenBox& box = game.controller<OpenBox>();
    box.OpBox = 1;
    box.Taps = 4;
    game.frames(1);
    const float roll = box.Shans;
    // If the roll were drawn again on later frames, the reward could change while the box is still
    // closed.
    game.frames(30);
    EXPECT_EQ(box.Shans, roll);
}

} // namespace
} // namespace grumb
