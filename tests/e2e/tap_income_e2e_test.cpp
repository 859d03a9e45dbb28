// Taps on the main screen of the real game binary, checked in the profile file it leaves behind.

#include "e2e/grumb_process.h"
#include "e2e/profile_file.h"
#include "e2e/scene_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace grumb::e2e {
namespace {

// A script that waits out the loading overlay, taps the tap area `taps` times and lets every token land.
std::string tapScript(int taps) {
    std::string script = "wait 1.5\n";
    for (int i = 0; i < taps; ++i) script += std::string("tap ") + kTapArea + "\n";
    return script + "wait 5\n";
}

TEST(GrumbTapIncome, ThreeTapsOnANamedProfileAreSavedAsTokensAndStatistics) {
    Sandbox sandbox;
    writeProfile(sandbox.profile(), withoutIncome({{"StartGame", "float", 1.0}}));
    const ProcessResult run = sandbox.runScript(tapScript(3));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const ProfileFile profile(sandbox.profile());
    EXPECT_TRUE(profile.holdsFloat("RealJeton", 3.0f));
    EXPECT_TRUE(profile.holdsFloat("Statistika_7", 3.0f));
    EXPECT_TRUE(profile.holdsFloat("StartGame", 1.0f)) << "the player's own keys stay as they were";
}

TEST(GrumbTapIncome, DoublerChargeMakesTwoTapsWorthThreeTokensAndIsUsedUp) {
    Sandbox sandbox;
    writeProfile(sandbox.profile(), withoutIncome({{"StartGame", "float", 1.0}, {"2xJeton", "float", 1.0}}));
    const ProcessResult run = sandbox.runScript(tapScript(2));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const ProfileFile profile(sandbox.profile());
    EXPECT_TRUE(profile.holdsFloat("RealJeton", 3.0f));
    EXPECT_TRUE(profile.holdsFloat("Statistika_7", 3.0f));
    EXPECT_TRUE(profile.holdsFloat("2xJeton", 0.0f));
}

} // namespace
} // namespace grumb::e2e
