/*
 * Fills the store with the saved progress of a far advanced player, writing the keys directly
 * instead of playing. It has to run while the services are being prepared, before the session
 * loads. The fighters' values are derived from their tier and their place in the list.
 */
#include "support/played_profiles.h"

#include "core/keys.h"

#include <string>

namespace grumb::testing {

void lateGamePlayer(OfflineServices& services) {
    ProfileStore& s = services.store;
    // Sets the start flag and name itself, so the profile also works without `namedPlayer`.
    s.setFloat("StartGame", 1.0f);
    s.setString("PlayerName", "Повелитель Грумбов");
    s.setString("ColorName", "ffcc33");
    s.setInt("IdIconsTaps", 40);
    s.setFloat("RealJeton", 3.48e9f);
    s.setFloat("RealMani", 2450000.0f);
    s.setFloat("RealGems", 45600.0f);
    s.setFloat("RealStarJeton", 128.0f);
    s.setFloat("2xJeton", 350.0f);
    s.setFloat("LvlReawerd", 152.0f);
    s.setFloat("Lvl", 96.0f);
    s.setFloat("Opet", 10.0f);
    s.setFloat("maxOpet", 406.0f);
    s.setInt("DayRewordes", 27);
    // Slots 1 to 8 get 1000, 2000 and so on up to 8000.
    for (int slot = 0; slot < 8; ++slot) s.setFloat("Statistika_" + std::to_string(slot + 1), 1000.0f * (slot + 1));
    int n = 0;
    for (const keys::Fighter& f : keys::fighters()) {
        ++n;
        s.setInt(f.key(keys::FighterKey::Activate), 1);
        s.setFloat(f.key(keys::FighterKey::Lvl), 10.0f);
        s.setFloat(f.key(keys::FighterKey::Rang), 34.0f);
        // `n` starts at 1, so the fighters get 781, 782 and so on, no two alike.
        s.setFloat(f.key(keys::FighterKey::Trofei), 780.0f + static_cast<float>(n));
        s.setFloat(f.key(keys::FighterKey::LvlTrofei), 3.0f);
        s.setFloat(f.key(keys::FighterKey::MAXopet), 1410.0f);
        // The factors reduce to the tier itself: tier 4 gets 4 here, 2 for `Man` and 0.4 for
        // `Gem`. Below tier 4 no `Gem` key is written.
        s.setFloat(f.key(keys::FighterKey::Jet), 0.1f * static_cast<float>(f.tier) * 10.0f);
        s.setFloat(f.key(keys::FighterKey::Man), 0.05f * static_cast<float>(f.tier) * 10.0f);
        if (f.tier >= 4) s.setFloat(f.key(keys::FighterKey::Gem), 0.01f * static_cast<float>(f.tier) * 10.0f);
    }
    // The keys `GrumbPass4Gold` and `GP4` below spell the season out, so they must change together
    // with this number.
    constexpr int kSeason = 4;
    constexpr int kPassLevel = 68;
    s.setInt("LvlGrumbPass", kSeason);
    s.setInt("LvlRewardPass", kPassLevel);
    s.setInt("FreeAnims", kPassLevel);
    s.setInt("PassAnims", kPassLevel);
    s.setInt("PassCoin", 9);
    s.setInt("GrumbPass4Gold", 1);
    s.setInt("Pods1", 1);
    // Covers points 0 to 67, on both the free and the pass track.
    for (int level = 0; level < kPassLevel; ++level) {
        s.setInt("Point" + std::to_string(level) + "GP4Free", 2);
        s.setInt("Point" + std::to_string(level) + "GP4Pass", 2);
    }
}

} // namespace grumb::testing
