// The fighter details and the trophy road through the real game binary, on profiles written by hand
// the way the README's profile table describes, checked in the profile file each run leaves behind.
#include "e2e/grumb_process.h"
#include "e2e/profile_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grumb::e2e {
namespace {

// These are std::string, not const char*, so that the tests can join them to literals with +.
const std::string kDetails = "Canvas/Screens/ИнформацияВоина2";
const std::string kClaim = "Canvas/Screens/НачальноеМеню/Road/Claim";

// Puts the two common rows ahead of the test's own. `more` must not repeat StartGame or
// PlayerName, since writeProfile throws on a duplicate key.
std::vector<ProfileRow> namedPlayer(std::vector<ProfileRow> more) {
    std::vector<ProfileRow> rows = {{"StartGame", "float", 1.0}, {"PlayerName", "string", std::string("Tester")}};
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// Opens the fighter list and the first fighter's details, then runs `then`.
std::string onFirstFighter(const std::string& then) {
    // `then` must end with a newline, because "frames 3" is joined straight onto it. The frames
    // between taps let the screen opened by one tap appear before the next tap looks for its node.
    return "wait 1.5\ntap Canvas/Screens/НачальноеМеню/Menu/Fighters\nframes 3\n"
           "tap Canvas/Screens/ScrollGrumbers/DragArea/List/Card_НачалВоин_1/Face/Open\nframes 3\n" +
           then + "frames 3\n";
}

// One purchase moves four values: RealMani pays 1 and drops to 0, Trofei goes from 9 to 10, and
// LvlTrofei, also at 9, wraps to 0 as Rang rises from 1 to 2.
TEST(GrumbDetails, BuyingATrophyRanksTheFighterUp) {
    Sandbox sandbox;
    writeProfile(sandbox.profile(), namedPlayer({{"НачалВоин_1Rang", "float", 1.0},
                                                 {"НачалВоин_1LvlTrofei", "float", 9.0},
                                                 {"НачалВоин_1Trofei", "float", 9.0},
                                                 {"RealMani", "float", 1.0}}));
    const ProcessResult run = sandbox.runScript(onFirstFighter("tap " + kDetails + "/Trophies/Buy\n"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ProfileFile profile(sandbox.profile());
    EXPECT_TRUE(profile.holdsFloat("RealMani", 0.0f));
    EXPECT_TRUE(profile.holdsFloat("НачалВоин_1Trofei", 10.0f));
    EXPECT_TRUE(profile.holdsFloat("НачалВоин_1Rang", 2.0f));
    EXPECT_TRUE(profile.holdsFloat("НачалВоин_1LvlTrofei", 0.0f));
}

// The profile holds just what the upgrade takes, 550 RealOpet and 1250 RealMani, so both must end
// at 0 while Lvl goes from 8 to 9 and Opet from 1 to 3.
TEST(GrumbDetails, TheUpgradeFromLevelEight) {
    Sandbox sandbox;
    writeProfile(sandbox.profile(), namedPlayer({{"НачалВоин_1Lvl", "float", 8.0},
                                                 {"НачалВоин_1RealOpet", "float", 550.0},
                                                 {"RealMani", "float", 1250.0},
                                                 {"Opet", "float", 1.0},
                                                 {"maxOpet", "float", 50.0}}));
    const ProcessResult run = sandbox.runScript(onFirstFighter("tap " + kDetails + "/Power/Upgrade\n"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ProfileFile profile(sandbox.profile());
    EXPECT_TRUE(profile.holdsFloat("НачалВоин_1Lvl", 9.0f));
    EXPECT_TRUE(profile.holdsFloat("НачалВоин_1RealOpet", 0.0f));
    EXPECT_TRUE(profile.holdsFloat("RealMani", 0.0f));
    EXPECT_TRUE(profile.holdsFloat("Opet", 3.0f));
}

// Each case starts with LvlReawerd at the milestone to claim and expects it one higher afterwards,
// besides the reward itself.
TEST(GrumbTrophyRoad, MilestonesPaidThroughTheirPanels) {
    struct Case {
        const char* name;
        double milestone;
        double trophies;
        std::string script; // after the claim
        std::vector<std::pair<const char*, float>> after;
    };
    // Taps through the box with up to 20 tries, 1.5 seconds apart. `try` lets the surplus taps
    // pass once the node is hidden or covered, but the path must still exist, since `try` fails on
    // an unknown one.
    std::string boxTaps;
    for (int i = 0; i < 20; ++i) boxTaps += "try tap Canvas/BoxOpening/But\nwait 1.5\n";
    const Case cases[] = {
        {"milestone 1: a box", 1, 100, boxTaps, {{"LvlReawerd", 2.0f}, {"Statistika_1", 1.0f}}},
        {"milestone 7: token doublers",
         7,
         100,
         "wait 1\ndump {dump}\ntap Canvas/RewardPanels/RewardBonus/Panel/Claim\nframes 3\n",
         {{"2xJeton", 200.0f}, {"LvlReawerd", 8.0f}}},
        {"milestone 9: power points",
         9,
         200,
         "wait 1\ntap Canvas/RewardPanels/RewerPointObj/List/Entry_НачалВоин_1/Spase/Press\nwait 3\n"
         "try tap Canvas/BoxOpening/Lpoint/Skip\nframes 2\ntry tap Canvas/BoxOpening/Lpoint/Skip\nframes 3\n",
         {{"НачалВоин_1MAXopet", 25.0f}, {"НачалВоин_1RealOpet", 25.0f}, {"LvlReawerd", 10.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        writeProfile(sandbox.profile(),
                     namedPlayer({{"LvlReawerd", "float", c.milestone}, {"НачалВоин_1Trofei", "float", c.trophies}}));
        // A copy, because the cases are const and the dump path is known only once this case's
        // sandbox exists.
        std::string script = c.script;
        const std::filesystem::path dumpFile = sandbox.folder() / "panel.txt";
        // 6 is the length of "{dump}". Only the first occurrence is replaced, and scripts without
        // it run unchanged.
        if (const auto at = script.find("{dump}"); at != std::string::npos) script.replace(at, 6, dumpFile.string());
        const ProcessResult run = sandbox.runScript("wait 1.5\ntap " + kClaim + "\n" + script);
        // A failed ASSERT leaves the whole test, so the later milestones are not tried after a run
        // that exits with an error.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const ProfileFile profile(sandbox.profile());
        for (const auto& [key, value] : c.after) EXPECT_TRUE(profile.holdsFloat(key, value)) << key;
        // Only the milestone 7 script writes a dump. It is taken before the panel's own claim tap,
        // while the amount is still on screen, and 200 matches the 2xJeton saved afterwards.
        if (c.milestone == 7) {
            const std::string dump = testing::readWholeFile(dumpFile);
            EXPECT_NE(dump.find("RewardBonus/Panel/Amount = \"+ 200\""), std::string::npos) << dump;
        }
    }
}

} // namespace
} // namespace grumb::e2e
