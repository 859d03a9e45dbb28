// Buying a box in the store of the real game binary and tapping through its opening, checked in the
// profile file it leaves behind.

#include "e2e/grumb_process.h"
#include "e2e/profile_file.h"

#include <gtest/gtest.h>

#include <string>

namespace grumb::e2e {
namespace {

std::string buyAndOpen(const std::string& offer) {
    std::string script = "wait 1.5\ntap Canvas/Screens/НачальноеМеню/Menu/Store\nframes 3\n";
    script += "tap Canvas/Screens/Магазин/Offers/" + offer + "/Buy\n";
    // One tap every 1.5 seconds until the summary has closed; taps after the end find the area hidden.
    for (int i = 0; i < 30; ++i) script += "try tap Canvas/BoxOpening/But\nwait 1.5\n";
    return script;
}

float floatOf(const ProfileFile& profile, const std::string& key) {
    const auto row = profile.row(key);
    return row && std::holds_alternative<double>(row->value) ? static_cast<float>(std::get<double>(row->value)) : 0.0f;
}

TEST(GrumbBoxOpening, BoughtBoxesOpenTapByTapAndPayOut) {
    struct Case {
        const char* offer;
        const char* currency;
        double wallet;
        float price;
        const char* statistic;
        float coinsMin, coinsMax, experience;
    };
    const Case cases[] = {
        {"StoreBox", "RealJeton", 1000, 100, "Statistika_1", 10, 35, 1},
        {"StoreBigBox", "RealStarJeton", 12, 10, "Statistika_2", 35, 130, 3},
        {"StoreMegaBox", "RealGems", 100, 80, "Statistika_3", 86, 325, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        Sandbox sandbox;
        writeProfile(sandbox.profile(), {{"StartGame", "float", 1.0},
                                         {"PlayerName", "string", std::string("Tester")},
                                         {c.currency, "float", c.wallet}});
        const ProcessResult run = sandbox.runScript(buyAndOpen(c.offer));
        ASSERT_EQ(run.exitCode, 0) << run.err;

        const ProfileFile profile(sandbox.profile());
        EXPECT_TRUE(profile.holdsFloat(c.statistic, 1.0f));
        // What is left of the wallet, plus what the fighters earn by the minute meanwhile.
        const float left = static_cast<float>(c.wallet) - c.price;
        EXPECT_GE(floatOf(profile, c.currency), left);
        EXPECT_LT(floatOf(profile, c.currency), left + 1.0f);
        const float coins = floatOf(profile, "RealMani");
        EXPECT_GE(coins, c.coinsMin);
        EXPECT_LE(coins, c.coinsMax);
        EXPECT_TRUE(profile.holdsFloat("Statistika_5", coins)) << "the coins earned are counted";
        EXPECT_TRUE(profile.holdsFloat("Opet", c.experience));
        EXPECT_TRUE(profile.holdsInt("AdFullImageBox", 1));
        const bool points = floatOf(profile, "НачалВоин_1MAXopet") > 0.0f;
        const auto luck = profile.row("GloobLoocShans");
        ASSERT_TRUE(luck);
        const auto luckValue = std::get<std::int64_t>(luck->value);
        // Power points on the one owned fighter, or else a new fighter, which sets the luck to -2 before
        // the opening's +2.
        EXPECT_EQ(luckValue, points ? 2 : 0);
    }
}

} // namespace
} // namespace grumb::e2e
