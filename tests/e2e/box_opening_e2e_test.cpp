// Buying a box in the store of the real game binary and tapping through its opening, checked in the
// profile file it leaves behind.

#include "e2e/grumb_process.h"
#include "e2e/profile_file.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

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

std::int64_t intOf(const ProfileFile& profile, const std::string& key) {
    const auto row = profile.row(key);
    return row && std::holds_alternative<std::int64_t>(row->value) ? std::get<std::int64_t>(row->value) : 0;
}

// A named player with plenty to spend, owning `owned` (fighter id, total points, level, star mark).
struct Owned {
    std::string id;
    double points = 0, level = 1, star = 0;
};
std::vector<ProfileRow> playerRows(const std::vector<Owned>& owned) {
    std::vector<ProfileRow> rows = {{"StartGame", "float", 1.0},      {"PlayerName", "string", std::string("Tester")},
                                    {"RealJeton", "float", 100000.0}, {"RealStarJeton", "float", 1000.0},
                                    {"RealGems", "float", 10000.0},   {"LvlGrumbPass", "int", std::int64_t{4}}};
    for (const Owned& f : owned) {
        rows.push_back({f.id + "Activate", "int", std::int64_t{1}});
        rows.push_back({f.id + "MAXopet", "float", f.points});
        rows.push_back({f.id + "MaxOpet", "float", 20.0});
        rows.push_back({f.id + "Lvl", "float", f.level});
        rows.push_back({f.id + "Star", "float", f.star});
    }
    return rows;
}

// Past the loading overlay and the fighters' preparation (longer with many fighters), into the store.
constexpr const char* kToTheStore = "wait 4\ntap Canvas/Screens/НачальноеМеню/Menu/Store\nframes 3\n";

// Patient taps: one every 1.5 seconds, enough for any opening to reach its end.
std::string patientTaps(int count) {
    std::string script;
    for (int i = 0; i < count; ++i) script += "try tap Canvas/BoxOpening/But\nwait 1.5\n";
    return script;
}

TEST(GrumbBoxOpening, StoreBoxesOnANearlyFullRosterNeverGiveChromaticFive) {
    // Everything but mythic 5 and the chromatic fighters: each opening that shows a new fighter unlocks one,
    // and chromatic 5, the season's own fighter, never comes from a box.
    std::vector<Owned> owned;
    for (const char* prefix : {"НачалВоин", "РедкийВоин", "СверхВоин", "ЭпикВоин", "МифичВоин", "ЛегенВоин"}) {
        static const std::map<std::string, int> sizes = {{"НачалВоин", 12}, {"РедкийВоин", 4}, {"СверхВоин", 5},
                                                         {"ЭпикВоин", 7},   {"МифичВоин", 7},  {"ЛегенВоин", 5}};
        for (int n = 1; n <= sizes.at(prefix); ++n) {
            const std::string id = std::string(prefix) + "_" + std::to_string(n);
            if (id != "МифичВоин_5") owned.push_back({id, 1410});
        }
    }
    for (int seed : {4, 5, 6}) {
        SCOPED_TRACE(seed);
        Sandbox sandbox;
        // Fully levelled fighters and a long run of bad luck make new fighters common enough to be seen.
        std::vector<ProfileRow> rows = playerRows(owned);
        rows.push_back({"GloobLoocShans", "int", std::int64_t{30000}});
        writeProfile(sandbox.profile(), rows);
        std::string script = kToTheStore;
        for (int box = 0; box < 150; ++box) {
            // Buy, burst it open, show the coins and then the first item, which is looked at; then tap on
            // until the summary has closed and the load panel that follows a new fighter is gone.
            // The advertisement that follows every fifteenth opening is closed first.
            script += "try tap Canvas/Advert/Close\nframes 1\n";
            script +=
                "tap Canvas/Screens/Магазин/Offers/StoreBox/Buy\nwait 0.5\ntry tap Canvas/BoxOpening/But\nwait 1.5\n";
            script += "try tap Canvas/BoxOpening/But\nwait 1.6\n";
            script += "dump " + (sandbox.folder() / ("box" + std::to_string(box) + ".txt")).string() + "\n";
            script += patientTaps(6);
        }
        const ProcessResult run = sandbox.runScript(script, {"--seed", std::to_string(seed)});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const ProfileFile profile(sandbox.profile());
        EXPECT_TRUE(profile.holdsFloat("Statistika_1", 150.0f));
        // What the boxes cost, plus the tokens the fighters earned by the minute meanwhile (each second's
        // share is rounded to the 32-bit float of a large total, so the two sums drift apart a little).
        EXPECT_NEAR(floatOf(profile, "RealJeton"), 100000.0f - 150 * 100.0f + floatOf(profile, "Statistika_7"), 10.0f);
        EXPECT_NEAR(floatOf(profile, "Statistika_5"), floatOf(profile, "RealMani"), 0.01f)
            << "every box's coins credited";
        EXPECT_EQ(intOf(profile, "ХромВоин_5Activate"), 0);

        // The fighters the new-fighter panel showed, one per opening that had one.
        std::set<std::string> shown;
        int openingsWithANewFighter = 0;
        const std::string icon = "Canvas/BoxOpening/LnewGrumb/Icon [";
        for (int box = 0; box < 150; ++box)
            for (const std::string& line : readLines(sandbox.folder() / ("box" + std::to_string(box) + ".txt")))
                if (line.rfind(icon, 0) == 0) {
                    ++openingsWithANewFighter;
                    shown.insert(line.substr(icon.size(), line.size() - icon.size() - 1));
                }
        EXPECT_GE(openingsWithANewFighter, 1) << "150 boxes bring some new fighter";
        EXPECT_EQ(shown.size(), static_cast<size_t>(openingsWithANewFighter)) << "a shown fighter is never shown again";
        int unlocked = static_cast<int>(intOf(profile, "МифичВоин_5Activate"));
        for (int n = 1; n <= 5; ++n)
            unlocked += static_cast<int>(intOf(profile, "ХромВоин_" + std::to_string(n) + "Activate"));
        EXPECT_EQ(unlocked, openingsWithANewFighter) << "every opening that showed a new fighter unlocked one";
        for (const std::string& id : shown) EXPECT_EQ(intOf(profile, id + "Activate"), 1) << id;
    }
}

TEST(GrumbBoxOpening, ABigBoxRolledPastEveryRangeEndsWithItsCoins) {
    Sandbox sandbox;
    writeProfile(sandbox.profile(), playerRows({{"НачалВоин_2"}, {"НачалВоин_3"}}));
    std::string script = kToTheStore;
    script += "tap Canvas/Screens/Магазин/Offers/StoreBigBox/Buy\nbox-roll 1000001\n" + patientTaps(12);
    const ProcessResult run = sandbox.runScript(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ProfileFile profile(sandbox.profile());
    const float coins = floatOf(profile, "RealMani");
    EXPECT_GE(coins, 35.0f) << "the big box's coins are credited";
    EXPECT_LE(coins, 130.0f);
    EXPECT_TRUE(profile.holdsFloat("Statistika_5", coins));
    EXPECT_TRUE(profile.holdsInt("GloobLoocShans", 2)) << "nothing new, so the luck grows";
    EXPECT_TRUE(profile.holdsInt("AdFullImageBox", 1)) << "the opening ended";
}

TEST(GrumbBoxOpening, AStarRewardWithNobodyWaitingEnds) {
    // A fighter at level 9 whose card has not marked it as waiting: the star chance counts it, the star
    // panel finds nobody, and the opening goes on to its end.
    for (const char* offer : {"StoreBox", "StoreBigBox", "StoreMegaBox"}) {
        SCOPED_TRACE(offer);
        Sandbox sandbox;
        writeProfile(sandbox.profile(), playerRows({{"ЛегенВоин_1", 1000, 9, 0}}));
        std::string script = kToTheStore;
        script += std::string("tap Canvas/Screens/Магазин/Offers/") + offer + "/Buy\nbox-roll 1\n" + patientTaps(12);
        const ProcessResult run = sandbox.runScript(script);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const ProfileFile profile(sandbox.profile());
        EXPECT_TRUE(profile.holdsInt("AdFullImageBox", 1)) << "the opening ended";
        EXPECT_TRUE(profile.holdsFloat("ЛегенВоин_1Lvl", 9.0f));
        EXPECT_TRUE(profile.holdsInt("GloobLoocShans", 2));
        EXPECT_GT(floatOf(profile, "RealMani"), 0.0f);
    }
}

TEST(GrumbBoxOpening, QuickTapsAndSkipsReachTheSummaryAndCreditTheCoins) {
    for (const char* offer : {"StoreBox", "StoreBigBox", "StoreMegaBox"}) {
        SCOPED_TRACE(offer);
        Sandbox sandbox;
        writeProfile(sandbox.profile(), playerRows({{"НачалВоин_2"}}));
        std::string script = kToTheStore;
        script += std::string("tap Canvas/Screens/Магазин/Offers/") + offer + "/Buy\n";
        for (int i = 0; i < 30; ++i)
            script += "try tap Canvas/BoxOpening/But\nwait 0.5\ntry tap Canvas/BoxOpening/Lpoint/Skip\nwait 0.5\n";
        const ProcessResult run = sandbox.runScript(script);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const ProfileFile profile(sandbox.profile());
        EXPECT_TRUE(profile.holdsInt("AdFullImageBox", 1)) << "the opening ended";
        const float coins = floatOf(profile, "RealMani");
        EXPECT_GT(coins, 0.0f);
        EXPECT_TRUE(profile.holdsFloat("Statistika_5", coins));
    }
}

} // namespace
} // namespace grumb::e2e
