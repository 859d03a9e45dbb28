// The season pass and the star pass through the real game binary against a grumb-server program
// started here on 127.0.0.1 with a served clock, on profiles written by hand.
#include "e2e/grumb_process.h"
#include "e2e/profile_file.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

// Plays scripted runs of the game and compares the profile rows and screen dumps they leave with
// values worked out from the starting rows. Each test owns a ServedClock, whose constructor
// returns only once the server has printed its address, so `url()` can be handed to the game at
// once. `passPlayer` supplies the starting rows, which must be written before `play`; `play`
// returns when the game has ended, and only then are the profile and dumps read. The server
// process inherits this program's environment through `environ`.
extern char** environ;

namespace grumb::e2e {
namespace {

const std::string kPass = "Canvas/Screens/GrumbPass";
// Built from `kPass`, so it has to stay below it: constants in one file are initialised in the
// order they are written.
const std::string kCells = kPass + "/Scroll/Content";
const std::string kStar = "Canvas/Screens/ИнформацияВоина2/StarPass";

// grumb-server with a served clock; stopped when dropped.
class ServedClock {
public:
    // Port 0 lets the system choose a free port, so the address is known only from what the server
    // prints. Its stdout is therefore sent into a pipe and read here.
    ServedClock(const std::string& clock, const std::string& rate) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {GRUMB_SERVER_BINARY, "--bind", "127.0.0.1",    "--port", "0",
                                         "--clock",           clock,    "--clock-rate", rate};
        // These pointers refer to the strings in `args`, so they are collected only after that
        // vector is complete, and it has to live until the spawn call is done. The list must end
        // with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, GRUMB_SERVER_BINARY, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end has to go, or a server that exits early would never
        // produce an end of file and the loop below would run until its deadline.
        close(out[1]);
        if (spawned != 0) throw std::runtime_error("cannot start " GRUMB_SERVER_BINARY);
        // The first line names the address.
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            // Waiting at most 100 ms at a time lets the loop look at its deadline even when the
            // server prints nothing.
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[256];
            // A read may return only part of the line, so the pieces are joined until a newline
            // arrives. Zero means the server closed its output.
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<size_t>(n));
        }
        close(out[0]);
        const auto at = line.find("http://");
        if (at == std::string::npos) throw std::runtime_error("grumb-server printed no address: " + line);
        url_ = line.substr(at, line.find('\n', at) - at);
    }
    // Waits after the signal, so the process is gone and reaped before the test goes on.
    ~ServedClock() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // A copy would signal and wait for the same process a second time.
    ServedClock(const ServedClock&) = delete;
    ServedClock& operator=(const ServedClock&) = delete;
    const std::string& url() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
};

// The pass number 4 is the one that appears in the keys checked below, such as GrumbPass4Gold and
// Point0GP4Free.
std::vector<ProfileRow> passPlayer(std::vector<ProfileRow> more) {
    std::vector<ProfileRow> rows = {{"StartGame", "float", 1.0},
                                    {"PlayerName", "string", std::string("Tester")},
                                    {"LvlGrumbPass", "int", std::int64_t{4}}};
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// The script's file name is fixed, so a second call in the same sandbox replaces the first script.
ProcessResult play(Sandbox& sandbox, const ServedClock& clock, const std::string& script) {
    const auto file = sandbox.folder().write("pass-script.txt", script);
    return sandbox.run({"--headless", "--script", file.string(), "--profile", sandbox.profile().string(), "--server",
                        clock.url(), "--seed", "1"});
}

// `rfind` with position 0 tests only the start of the line. The added space keeps longer names
// out, and an empty result means the node is absent.
std::string lineOf(const std::vector<std::string>& dump, const std::string& path) {
    for (const std::string& line : dump)
        if (line.rfind(path + " ", 0) == 0 || line == path) return line;
    return {};
}

TEST(GrumbPass, ThirtyPassCoinsAtLevelZeroLeaveLevelOneWithFive) {
    Sandbox sandbox;
    const ServedClock clock("2021-04-20 10:00:00", "1");
    writeProfile(sandbox.profile(),
                 passPlayer({{"PassCoin", "int", std::int64_t{30}}, {"LvlRewardPass", "int", std::int64_t{0}}}));
    // A single frame without any tap is enough: the level is expected to rise by itself. One level
    // costs 25, so 30 coins leave 30 - 25 = 5 at level 1.
    const ProcessResult run = play(sandbox, clock, "frames 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ProfileFile profile(sandbox.profile());
    EXPECT_TRUE(profile.holdsInt("LvlRewardPass", 1));
    EXPECT_TRUE(profile.holdsInt("PassCoin", 5));
    EXPECT_TRUE(profile.holdsInt("PassCoinMax", 25));
}

TEST(GrumbPass, ThePaidTrackBoughtThenLevelZerosTwoRewards) {
    Sandbox sandbox;
    const ServedClock clock("2021-04-20 10:00:00", "1");
    // Exactly the price of the paid track: the balance is expected to be 0 after the purchase.
    writeProfile(sandbox.profile(), passPlayer({{"RealGems", "float", 169.0}}));
    std::string boxTaps;
    // The free reward is a box that has to be tapped through before the next cell can be used. The
    // taps are only tried, so those left over once the opening has closed do not matter.
    for (int i = 0; i < 24; ++i) boxTaps += "try tap Canvas/BoxOpening/But\nwait 1\n";
    const std::string dump = (sandbox.folder() / "bonus.txt").string();
    // The track is bought first because the cell's Pass reward belongs to it. The dump comes
    // before the bonus panel's Claim, while the panel is still on screen.
    const ProcessResult run = play(sandbox, clock,
                                   "wait 1.5\nsettle 5\nwait 1\ntap Canvas/GrumbPassMini\nwait 1\n"
                                   "tap " +
                                       kPass +
                                       "/Tracks/Activate\nframes 2\n"
                                       "tap " +
                                       kPass +
                                       "/PanelBuyGp/Panel/Pass/Buy\nframes 3\n"
                                       "tap " +
                                       kCells + "/Пункт (0)/Free\nframes 2\n" + boxTaps + "wait 1\ntap " + kCells +
                                       "/Пункт (0)/Pass\nwait 1\ndump " + dump +
                                       "\ntap Canvas/RewardPanels/RewardBonus/Panel/Claim\nframes 3\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ProfileFile profile(sandbox.profile());
    EXPECT_TRUE(profile.holdsFloat("RealGems", 0.0f));
    EXPECT_TRUE(profile.holdsInt("GrumbPass4Gold", 1));
    EXPECT_TRUE(profile.holdsInt("Point0GP4Free", 2));
    EXPECT_TRUE(profile.holdsFloat("Statistika_2", 1.0f)); // the big box was opened
    EXPECT_TRUE(profile.holdsInt("Point0GP4Pass", 2));
    EXPECT_TRUE(profile.holdsFloat("2xJeton", 400.0f));
    EXPECT_NE(lineOf(readLines(dump), "Canvas/RewardPanels/RewardBonus"), "");
}

TEST(GrumbStarPass, AnHourOfServedTimeFliesFivePassCoins) {
    Sandbox sandbox;
    // The star pass was switched on an hour before the served clock starts.
    const ServedClock clock("2021-04-20 11:00:00", "1");
    writeProfile(sandbox.profile(),
                 passPlayer({{"PassCoin", "int", std::int64_t{3}},
                             {"НачалВоин_1Rang", "float", 6.0},
                             {"НачалВоин_1ActivesPassCoin", "int", std::int64_t{1}},
                             {"НачалВоин_1TimePass", "string", std::string("2021-04-20 10:00:00")}}));
    const std::string before = (sandbox.folder() / "before.txt").string();
    const std::string flying = (sandbox.folder() / "flying.txt").string();
    // The first dump reads the amount on offer before Receive is tapped, the second catches the
    // coins five frames later in flight, and the last wait gives them time to land before the run
    // ends.
    const ProcessResult run =
        play(sandbox, clock,
             "wait 1.5\nsettle 5\nwait 1\ntap Canvas/Screens/НачальноеМеню/Menu/Fighters\nframes 3\n"
             "tap Canvas/Screens/ScrollGrumbers/DragArea/List/Card_НачалВоин_1/Face/Open\nframes 3\n"
             "tap Canvas/Screens/ИнформацияВоина2/StarPassButton\nwait 0.5\ndump " +
                 before + "\ntap " + kStar + "/Panel/Log/Receive\nframes 5\ndump " + flying + "\nwait 4\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(lineOf(readLines(before), kStar + "/Panel/Log/VAlue/ValText"),
              kStar + "/Panel/Log/VAlue/ValText = \"5\"");
    int copies = 0;
    // No space follows the prefix here, unlike in `lineOf`, so every copy is counted whatever its
    // name ends with.
    for (const std::string& line : readLines(flying))
        if (line.rfind("Canvas/PassCoinFlights/PassCoin", 0) == 0) ++copies;
    EXPECT_EQ(copies, 5);
    const ProfileFile profile(sandbox.profile());
    // The 3 coins from the starting profile plus the 5 received.
    EXPECT_TRUE(profile.holdsInt("PassCoin", 8));
    // Collecting the coins leaves the star pass switched on.
    EXPECT_TRUE(profile.holdsInt("НачалВоин_1ActivesPassCoin", 1));
}

} // namespace
} // namespace grumb::e2e
