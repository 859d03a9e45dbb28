// The profile file as the real game binary leaves it: first run, a killed run, a second copy of the
// game, and a damaged file.

#include "e2e/grumb_process.h"
#include "e2e/profile_file.h"
#include "e2e/scene_paths.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>
#include <variant>

namespace grumb::e2e {
namespace {

using namespace std::chrono_literals;

TEST(GrumbProfile, FirstRunWritesTheStartingKeysIntoTheUserDataFolder) {
    Sandbox sandbox;
    const std::filesystem::path script = sandbox.folder().write("script.txt", "frames 3\n");
    // No --profile: the profile goes to $XDG_DATA_HOME/grumb/profile.db, a folder that does not exist yet.
    const ProcessResult run = sandbox.run(
        {"--headless", "--script", script.string(), "--lang", "en", "--seed", "1", "--server", "http://127.0.0.1:1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const ProfileFile profile(sandbox.folder() / "data/grumb/profile.db");
    EXPECT_EQ(profile.integrityCheck(), "ok");
    EXPECT_EQ(profile.journalMode(), "wal");
    const std::pair<const char*, std::int64_t> ints[] = {
        {"LvlGrumbPass", 4}, {"GrumbPass4Gold", 0}, {"LvlRewardPass", 0},  {"FreeAnims", 0},          {"PassAnims", 0},
        {"PassCoinMax", 25}, {"PassCoin", 0},       {"GloobLoocShans", 0}, {"НачалВоин_1Activate", 1}};
    for (const auto& [key, value] : ints) EXPECT_TRUE(profile.holdsInt(key, value));
    EXPECT_TRUE(profile.holdsFloat("НачалВоин_1Jet", 0.1f));
    EXPECT_TRUE(profile.holdsFloat("НачалВоин_1MaxOpet", 20.0f));
    EXPECT_TRUE(profile.holdsFloat("Rare1", 1.0f));
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(profile.holdsFloat("Statistika_" + std::to_string(i), 0.0f));
}

// RealJeton as a reader sees it while the game runs; -1 when it cannot be read yet.
double tokensSoFar(const std::filesystem::path& file) {
    try {
        const ProfileFile profile(file);
        const auto row = profile.row("RealJeton");
        const double* value = row ? std::get_if<double>(&row->value) : nullptr;
        return value ? *value : 0.0;
    } catch (const std::exception&) {
        return -1.0;
    }
}

TEST(GrumbProfile, KillingTheGameMidRunLeavesASoundProfileWithTheTokensSoFar) {
    Sandbox sandbox;
    writeProfile(sandbox.profile(), {{"StartGame", "float", 1.0}});
    std::string script = "wait 1.5\n";
    for (int i = 0; i < 40; ++i) script += std::string("tap ") + kTapArea + "\nwait 0.5\n";
    auto game = sandbox.startScript(script, {"--realtime"});

    // The first token lands about two seconds after the first tap. Read the file now and then as a
    // maintainer's tool would, and kill the game after 4.5 s while tokens keep landing (later on a
    // machine so busy that none has landed yet).
    double seen = 0.0;
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(2500ms);
    for (auto now = start; now - start < 4500ms || (seen < 1.0 && now - start < 15s);
         now = std::chrono::steady_clock::now()) {
        seen = std::max(seen, tokensSoFar(sandbox.profile()));
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_FALSE(game->hasEnded()) << game->wait().err;
    game->signal(SIGKILL);
    const ProcessResult killed = game->wait();
    EXPECT_EQ(killed.signal, SIGKILL);
    ASSERT_GE(seen, 1.0) << "no token had reached the profile file";

    {
        const ProfileFile profile(sandbox.profile());
        EXPECT_EQ(profile.integrityCheck(), "ok");
        const auto tokens = profile.row("RealJeton");
        const auto earned = profile.row("Statistika_7");
        ASSERT_TRUE(tokens && earned);
        ASSERT_TRUE(std::holds_alternative<double>(tokens->value));
        EXPECT_GE(std::get<double>(tokens->value), seen) << "a token that had been saved was lost";
        EXPECT_EQ(tokens->value, earned->value) << "both are written in the same frame";
    }

    // The killed copy's lock went with it: the game starts again on the same file, keeps the tokens
    // and credits those that were still flying (no doublers in this profile: one token each).
    const auto kept = ProfileFile(sandbox.profile()).row("RealJeton");
    const auto flying = ProfileFile(sandbox.profile()).row("JetonFlying");
    const std::int64_t inFlight =
        flying && std::holds_alternative<std::int64_t>(flying->value) ? std::get<std::int64_t>(flying->value) : 0;
    const ProcessResult again = sandbox.runScript("frames 2\n");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto after = ProfileFile(sandbox.profile()).row("RealJeton");
    ASSERT_TRUE(after && std::holds_alternative<double>(after->value));
    EXPECT_NEAR(std::get<double>(after->value), std::get<double>(kept->value) + static_cast<double>(inFlight), 1e-3);
    EXPECT_FALSE(ProfileFile(sandbox.profile()).row("JetonFlying")) << "each token is credited once";
}

// A run that ends normally with tap tokens still in the air credits them at the close: the profile
// holds every tap, once, and nothing waits for the next start.
TEST(GrumbProfile, TokensStillFlyingAtANormalCloseAreCreditedThen) {
    Sandbox sandbox;
    writeProfile(sandbox.profile(), withoutIncome({{"StartGame", "float", 1.0}}));
    std::string script = "wait 1.5\n";
    for (int i = 0; i < 10; ++i) script += std::string("tap ") + kTapArea + "\n";
    const ProcessResult run = sandbox.runScript(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ProfileFile profile(sandbox.profile());
    EXPECT_TRUE(profile.holdsFloat("RealJeton", 10.0f));
    EXPECT_TRUE(profile.holdsFloat("Statistika_7", 10.0f)) << "the tokens-earned statistic counts them too";
    EXPECT_FALSE(profile.row("JetonFlying")) << "nothing is left for the next start";
}

TEST(GrumbProfile, ChangesThatCouldNotBeSavedEndTheRunWithStatusThree) {
    Sandbox sandbox;
    writeProfile(sandbox.profile(), {{"StartGame", "float", 1.0}, {"PlayerName", "string", std::string("Tester")}});
    std::string script = "wait 1.5\n";
    for (int i = 0; i < 6; ++i) script += std::string("tap ") + kTapArea + "\nwait 0.5\n";
    auto game = sandbox.startScript(script, {"--realtime"});
    // The game is past its start-up once its first frame's changes (the first-run keys) are in the file:
    // a lock taken earlier would only make it refuse the profile at start.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    const auto started = [&] {
        std::filesystem::path wal = sandbox.profile();
        wal += "-wal";
        return std::filesystem::exists(wal) && ProfileFile(sandbox.profile()).row("maxOpet").has_value();
    };
    while (!started() && !game->hasEnded() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(game->hasEnded()) << game->wait().err;
    // Another program takes the file's write lock and keeps it until the game has ended.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(sandbox.profile().c_str(), &blocker), SQLITE_OK);
    sqlite3_busy_timeout(blocker, 5000); // the game may be committing a frame just then
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const ProcessResult result = game->wait();
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_NE(result.err.find("could not be saved"), std::string::npos) << result.err;
}

TEST(GrumbProfile, SecondCopyOnTheSameProfileIsRefusedAndNamesTheFile) {
    Sandbox sandbox;
    auto first = sandbox.startScript("wait 30\n", {"--realtime"});
    std::filesystem::path wal = sandbox.profile();
    wal += "-wal";
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!std::filesystem::exists(wal) && !first->hasEnded() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(std::filesystem::exists(wal)) << "the first copy did not open its profile";

    const ProcessResult second = sandbox.runScript("frames 1\n");
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.err.find(sandbox.profile().string()), std::string::npos) << second.err;
    EXPECT_FALSE(first->hasEnded()) << "the first copy must keep running";
}

// Deterministic bytes that are no database at all.
std::string garbage(size_t size) {
    std::mt19937 bytes(7);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(bytes() & 0xFF);
    return out;
}

// A real profile with one of its pages overwritten.
std::string profileWithABrokenPage(const std::filesystem::path& file) {
    std::vector<ProfileRow> rows;
    for (int i = 0; i < 300; ++i) rows.push_back({"Key" + std::to_string(i), "string", std::string(40, 'x')});
    writeProfile(file, rows);
    std::string bytes = readWholeFile(file);
    for (size_t i = 2 * 4096 + 100; i < 2 * 4096 + 900 && i < bytes.size(); ++i) bytes[i] = '\xDE';
    return bytes;
}

TEST(GrumbProfile, DamagedProfileIsKeptAsideByteForByteAndANewOneIsStarted) {
    struct Case {
        const char* name;
        std::function<std::string(const std::filesystem::path&)> damage;
    };
    const Case cases[] = {{"garbage bytes", [](const std::filesystem::path&) { return garbage(3000); }},
                          {"a broken page", profileWithABrokenPage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        const std::string damaged = c.damage(sandbox.profile());
        sandbox.folder().write("profile.db", damaged);

        const ProcessResult run = sandbox.runScript("frames 2\n", {"--lang", "en"});
        ASSERT_EQ(run.exitCode, 0) << run.err;

        std::vector<std::filesystem::path> keptAside;
        for (const auto& entry : std::filesystem::directory_iterator(sandbox.folder().path()))
            if (entry.path().filename().string().starts_with("profile.db.damaged-")) keptAside.push_back(entry.path());
        ASSERT_EQ(keptAside.size(), 1u);
        EXPECT_NE(run.err.find(keptAside[0].string()), std::string::npos)
            << "says where the file was kept: " << run.err.substr(0, 400);
        EXPECT_TRUE(readWholeFile(keptAside[0]) == damaged) << "the damaged file must be kept unchanged";

        const ProfileFile fresh(sandbox.profile());
        EXPECT_EQ(fresh.integrityCheck(), "ok");
        EXPECT_TRUE(fresh.holdsInt("LvlGrumbPass", 4));
        EXPECT_FALSE(fresh.row("Key1").has_value());
    }
}

} // namespace
} // namespace grumb::e2e
