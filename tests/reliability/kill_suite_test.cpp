// The real game binary killed with SIGKILL at random moments while a player taps for tokens, buys
// offers and taps through box openings. Whatever frame the kill lands in, the profile file must be
// sound, its counters must agree with each other (every token spent or earned, every box paid for,
// every coin won is counted in the same saved frame), and the game must start on it again.

#include "core/keys.h"
#include "e2e/grumb_process.h"
#include "e2e/profile_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace grumb::e2e {
namespace {

using namespace std::chrono_literals;

constexpr double kStartTokens = 1000000;
constexpr double kStartStarTokens = 10000;
// Prices of the offers the script buys (assets/scene/store_controllers.json).
constexpr double kBoxPrice = 100;
constexpr double kBigBoxPrice = 10;
constexpr double kStarTokenPrice = 250;

constexpr const char* kTap = "try tap Canvas/Screens/НачальноеМеню/TapArea\n";
constexpr const char* kOpen = "try tap Canvas/BoxOpening/But\n";

// A player who never stops: bursts of taps, a box, a big box and a star token from the store, the
// openings tapped through impatiently, and home again, over and over. Run headless as fast as the
// machine allows, it lasts well over a second (longer on a slower machine), so a kill within the
// first second lands in the middle of it.
std::string impatientPlayer() {
    std::string script = "wait 1.5\n";
    for (int round = 0; round < 1500; ++round) {
        for (int i = 0; i < 12; ++i) script += kTap;
        script += "try tap Canvas/Screens/НачальноеМеню/Menu/Store\nframes 2\n";
        for (const char* offer : {"StoreBox", "StoreStarToken", "StoreBigBox"}) {
            script += std::string("try tap Canvas/Screens/Магазин/Offers/") + offer + "/Buy\n";
            for (int i = 0; i < 30; ++i) script += std::string(kOpen) + "frames " + std::to_string(4 + i % 9) + "\n";
        }
        script += "try tap Canvas/КнопкаНазад\nframes 2\n";
    }
    return script;
}

// A player who owns every fighter at no passive income: every token and coin comes from a tap or
// an opening, so the counters add up exactly (a passive share of a token added to a million in
// 32-bit floats would be rounded away while its statistic kept it).
std::vector<ProfileRow> playerWithEveryFighter() {
    std::vector<ProfileRow> rows{{"StartGame", "float", 1.0},
                                 {"PlayerName", "string", std::string("Tester")},
                                 {"RealJeton", "float", kStartTokens},
                                 {"RealStarJeton", "float", kStartStarTokens}};
    for (const keys::Fighter& f : keys::fighters()) {
        rows.push_back({f.key(keys::FighterKey::Activate), "int", std::int64_t{1}});
        for (const keys::FighterKey rate : {keys::FighterKey::Jet, keys::FighterKey::Man, keys::FighterKey::Gem})
            rows.push_back({f.key(rate), "float", 0.0});
    }
    return rows;
}

double number(const ProfileFile& profile, const std::string& key) {
    const auto row = profile.row(key);
    if (!row) return 0.0;
    if (const auto* real = std::get_if<double>(&row->value)) return *real;
    if (const auto* whole = std::get_if<std::int64_t>(&row->value)) return static_cast<double>(*whole);
    return 0.0;
}

// The profile's counters agree: what is held is what was had, plus what was earned, minus what was paid.
void expectCountersAgree(const std::filesystem::path& file, const std::string& when) {
    SCOPED_TRACE(when);
    const ProfileFile profile(file);
    ASSERT_EQ(profile.integrityCheck(), "ok");
    const double boxes = number(profile, "Statistika_1");
    const double bigBoxes = number(profile, "Statistika_2");
    const double coinsEarned = number(profile, "Statistika_5");
    const double tokensEarned = number(profile, "Statistika_7");
    const double starTokensBought = number(profile, "Statistika_8");
    EXPECT_EQ(number(profile, "RealJeton"),
              kStartTokens + tokensEarned - kBoxPrice * boxes - kStarTokenPrice * starTokensBought)
        << "tokens held against tokens earned, boxes and star tokens paid";
    EXPECT_EQ(number(profile, "RealStarJeton"), kStartStarTokens + starTokensBought - kBigBoxPrice * bigBoxes)
        << "star tokens held against star tokens bought and big boxes paid";
    EXPECT_EQ(number(profile, "RealMani"), coinsEarned) << "coins held against coins won";
}

// Kills `kills` runs, each at a moment drawn from `seed`, and checks the file after each.
void killAtRandomMoments(unsigned seed, int kills) {
    std::mt19937 moments(seed);
    std::uniform_int_distribution<int> delayMs(20, 900);
    int landedMidRun = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const std::string run = "seed " + std::to_string(seed) + ", kill " + std::to_string(kill + 1);
        Sandbox sandbox;
        writeProfile(sandbox.profile(), playerWithEveryFighter());
        auto game = sandbox.startScript(impatientPlayer());
        // The game has its profile open once the write-ahead log exists; the kill comes at a random
        // moment after that.
        std::filesystem::path wal = sandbox.profile();
        wal += "-wal";
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!std::filesystem::exists(wal) && !game->hasEnded() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(moments)));
        const bool running = !game->hasEnded();
        game->signal(SIGKILL);
        const ProcessResult killed = game->wait();
        if (running) {
            EXPECT_EQ(killed.signal, SIGKILL) << run << ": " << killed.err;
            ++landedMidRun;
        } else {
            ADD_FAILURE() << run << ": the script ended before the kill: " << killed.err;
        }
        expectCountersAgree(sandbox.profile(), run + ", after the kill");

        // The restart keeps the tokens and credits those that were still flying (this profile holds
        // no doublers: one token each).
        const double tokens = number(ProfileFile(sandbox.profile()), "RealJeton");
        const double flying = number(ProfileFile(sandbox.profile()), "JetonFlying");
        const ProcessResult again = sandbox.runScript("frames 2\n");
        ASSERT_EQ(again.exitCode, 0) << run << ": " << again.err;
        expectCountersAgree(sandbox.profile(), run + ", after a restart");
        EXPECT_EQ(number(ProfileFile(sandbox.profile()), "RealJeton"),
                  static_cast<double>(static_cast<float>(tokens + flying)))
            << run << ": the restart keeps the tokens and lands those in flight";
    }
    EXPECT_EQ(landedMidRun, kills);
}

// Two halves, so that a parallel test run takes them side by side.
TEST(KillSuite, KilledAtRandomFramesWhilePlayingTheProfileStaysSoundAndConsistent) {
    killAtRandomMoments(15, 3);
}

TEST(KillSuite, KilledAtOtherRandomFramesTheProfileStaysSoundAndConsistent) {
    killAtRandomMoments(16, 3);
}

} // namespace
} // namespace grumb::e2e
