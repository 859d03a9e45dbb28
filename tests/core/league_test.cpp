/*
 * Checks leagueFor at the edges of its trophy bands.
 */
#include "core/league.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

TEST(League, BandsAreClosedBelowAndOpenAbove) {
    struct Case {
        float trophies;
        int picture;
        const char* numeral;
    };
    // Rows sit on both sides of a limit: 499.9 is still picture 0 and 500 opens picture 1. No band
    // follows 50000, so 1e9 stays at 11, I.
    const Case cases[] = {
        {0, 0, ""},      {499.9f, 0, ""},  {500, 1, "I"},     {649.5f, 1, "I"}, {650, 1, "II"},  {999, 1, "III"},
        {1000, 2, "I"},  {5500, 5, "IV"},  {5999, 5, "IV"},   {6000, 6, "I"},   {15999, 8, "V"}, {16000, 9, "I"},
        {29999, 9, "V"}, {30000, 10, "I"}, {49999, 10, "IV"}, {50000, 11, "I"}, {1e9f, 11, "I"},
    };
    for (const Case& c : cases) {
        const LeaguePlace place = leagueFor(c.trophies);
        EXPECT_EQ(place.picture, c.picture) << c.trophies;
        EXPECT_EQ(place.numeral, c.numeral) << c.trophies;
    }
}

} // namespace
} // namespace grumb
