#include "core/league.h"

#include <array>

namespace grumb {

namespace {

// Each band starts at `from`; its numerals end below the listed limits, in order.
struct Band {
    float from;
    std::array<float, 5> limits;
    int count;
};

constexpr std::array<Band, 11> kBands = {{
    {500, {650, 800, 1000}, 3},
    {1000, {1300, 1600, 2000}, 3},
    {2000, {2300, 2600, 3000}, 3},
    {3000, {3300, 3600, 4000}, 3},
    {4000, {4500, 5000, 5500, 6000}, 4},
    {6000, {6500, 7000, 7500, 8000}, 4},
    {8000, {8500, 9000, 9500, 10000}, 4},
    {10000, {11000, 12000, 13000, 14000, 16000}, 5},
    {16000, {18000, 20000, 22000, 25000, 30000}, 5},
    {30000, {35000, 40000, 45000, 50000}, 4},
    {50000, {}, 0},
}};

constexpr std::array<std::string_view, 5> kNumerals = {"I", "II", "III", "IV", "V"};

} // namespace

bool inLeague(float trophies) {
    return trophies >= kBands.front().from;
}

LeaguePlace leagueFor(float trophies) {
    if (!inLeague(trophies)) return {};
    for (int b = static_cast<int>(kBands.size()) - 1; b >= 0; --b) {
        const Band& band = kBands[static_cast<size_t>(b)];
        if (trophies < band.from) continue;
        for (int i = 0; i < band.count; ++i)
            if (trophies < band.limits[static_cast<size_t>(i)]) return {b + 1, kNumerals[static_cast<size_t>(i)]};
        // The top band has no upper limit and a single numeral; below it the last limit closes the band.
        return {b + 1, kNumerals[0]};
    }
    return {};
}

} // namespace grumb
