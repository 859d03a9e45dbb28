#pragma once

#include <string_view>

namespace grumb {

// Where a trophy total sits in the league table: the picture (1..11) and its numeral, or no league
// below 500 trophies.
struct LeaguePlace {
    int picture = 0; // 0 = below the first league
    std::string_view numeral;
};

LeaguePlace leagueFor(float trophies);
// Whether a trophy total has reached the first league (the league plate is shown from there on).
bool inLeague(float trophies);

} // namespace grumb
