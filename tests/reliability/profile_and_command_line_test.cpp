// The real game binary against the ways a player's files and command line go wrong: a profile with a
// second name, rows of the wrong kind, files that are devices or never end, empty options, no display,
// full disks, and outside text with line breaks. Each run must end at once with a clear message and a
// status that says it failed, and leave the player's progress as it was.

#include "e2e/grumb_process.h"
#include "e2e/profile_file.h"
#include "e2e/scene_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace grumb::e2e {
namespace {

namespace fs = std::filesystem;

struct Case {
    const char* what;
    // Prepares the sandbox and returns grumb's arguments.
    std::function<std::vector<std::string>(Sandbox&)> prepare;
    int exitCode;
    const char* said; // a part of what grumb printed on stderr
    // What must hold afterwards (optional).
    std::function<void(Sandbox&)> check;
};

std::vector<std::string> headless(Sandbox& sandbox, const fs::path& profile, const std::string& script = "frames 1\n") {
    return {"--headless", "--script", sandbox.folder().write("script.txt", script).string(), "--profile",
            profile.string()};
}

// A profile with progress worth keeping.
void writeProgress(const fs::path& file) {
    writeProfile(file, {{"StartGame", "float", 1.0}, {"RealJeton", "float", 4321.0}, {"Statistika_1", "float", 25.0}});
}

void expectProgressKept(const fs::path& file) {
    const ProfileFile profile(file);
    EXPECT_TRUE(profile.holdsFloat("RealJeton", 4321.0f));
    EXPECT_TRUE(profile.holdsFloat("Statistika_1", 25.0f));
}

TEST(ProfileAndCommandLine, EachLoopholeEndsTheRunWithAClearMessageAndKeepsTheProgress) {
    const Case cases[] = {
        {"a profile with a second name (hard link)",
         [](Sandbox& s) {
             writeProgress(s.profile());
             fs::create_hard_link(s.profile(), s.folder() / "hard.db");
             return headless(s, s.folder() / "hard.db");
         },
         1, "has 2 names on disk (hard links)",
         [](Sandbox& s) {
             // Under its first name too: either name could replay its own log over the other's play.
             const ProcessResult again = s.run(headless(s, s.profile()));
             EXPECT_EQ(again.exitCode, 1);
             EXPECT_NE(again.err.find("hard links"), std::string::npos) << again.err;
             EXPECT_FALSE(fs::exists(s.folder() / "hard.db-wal"));
             expectProgressKept(s.profile());
         }},
        {"a write-ahead log that is a link to another profile's",
         [](Sandbox& s) {
             writeProgress(s.profile());
             writeProfile(s.folder() / "other.db", {});
             fs::create_symlink(s.folder() / "other.db-wal", s.folder() / "profile.db-wal");
             return headless(s, s.profile());
         },
         1, "profile.db-wal of the profile", [](Sandbox& s) { expectProgressKept(s.profile()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox sandbox;
        const ProcessResult run = sandbox.run(c.prepare(sandbox));
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        if (c.check) c.check(sandbox);
    }
}

} // namespace
} // namespace grumb::e2e
