// The profile, the settings, the splash and the Lunar New Year event through the real game binary,
// against the grumb-server program started on 127.0.0.1 with a set clock.

#include "e2e/grumb_process.h"
#include "e2e/profile_file.h"
#include "support/server_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace grumb::e2e {
namespace {

using testing::ServerProcess;

// grumb-server on a free port of 127.0.0.1, its clock starting at `clock`.
struct ClockedServer {
    // Port 0 leaves the choice of port to the system, so the address is known only from the line
    // the server prints once it listens. The constructor reads that line and returns with `url`
    // ready for `useServer`.
    explicit ClockedServer(const std::string& clock)
        : process({"--bind", "127.0.0.1", "--port", "0", "--clock", clock}) {
        constexpr std::string_view listening = "grumb-server listening on ";
        const std::string out = process.readStdoutUntil("\n");
        const size_t at = out.find(listening);
        // By now `process` is fully constructed, so throwing here still runs its destructor. The
        // output goes into the message because it is the only hint of what went wrong.
        if (at == std::string::npos) throw std::runtime_error("grumb-server did not start: " + out);
        // Keeps what follows the announcement, then cuts at the line end. Without the cut the
        // newline would become part of the server address handed to the game.
        url = out.substr(at + listening.size());
        url = url.substr(0, url.find('\n'));
    }
    // Ties the server's life to this object: a test declares it before its sandboxes, so it is
    // destroyed after them and outlasts every run that uses it.
    ServerProcess process;
    std::string url;
};

// Rows of a player who already has a name, so a script can go straight to the main menu. `more` is
// appended as it is, with no check for duplicates: a caller must not pass StartGame or PlayerName
// again.
std::vector<ProfileRow> namedPlayer(std::vector<ProfileRow> more = {}) {
    std::vector<ProfileRow> rows{{"StartGame", "float", 1.0}, {"PlayerName", "string", std::string("Tester")}};
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// Compares whole lines, so the path, the value and its quotes must all match: `Value = "12"` is
// not found in a dump that shows `Value = "120"`.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

constexpr const char* kProfile = "Canvas/Screens/Профиль/Panel/";

// Runs the same script once per language against one server, each time in a new sandbox, so the
// colour and icon chosen in the first pass cannot satisfy the checks of the second.
TEST(GrumbProfileEndToEnd, TheProfileShowsKnownStatisticsAndTakesAColourAndAnIcon) {
    ClockedServer server("2021-03-01 12:00:00");
    for (const char* language : {"ru", "en"}) {
        SCOPED_TRACE(language);
        Sandbox sandbox;
        sandbox.useServer(server.url);
        // Local picks the language, 1 for Russian and 2 for English. The only icon row is
        // PlayerIcon_16, which leaves icon 2 locked.
        writeProfile(sandbox.profile(),
                     namedPlayer({{"Local", "int", std::int64_t{std::string(language) == "ru" ? 1 : 2}},
                                  {"Statistika_1", "float", 12.0},
                                  {"Statistika_5", "float", 345.75},
                                  {"Statistika_8", "float", 3.0},
                                  {"PlayerIcon_16", "float", 1.0}}));
        const auto dump = sandbox.folder() / "profile.txt";
        // The profile screen is dumped before any tap changes it; the second dump comes after the
        // home button, when the main menu shows the name plate.
        const std::string script = "wait 1.5\n"
                                   "tap Canvas/Screens/НачальноеМеню/Menu/Profile\nframes 2\n"
                                   "dump " +
                                   dump.string() +
                                   "\n"
                                   "tap Canvas/Screens/Профиль/Panel/ColorButton\nframes 2\n"
                                   "tap Canvas/Screens/ColorName/Panel/List/Color3\nframes 2\n"
                                   "tap Canvas/Screens/Профиль/Panel/IconButton\nframes 2\n"
                                   "tap Canvas/Screens/Icon/Panel/Grid/PlayerIcon_2\nframes 2\n"
                                   "tap Canvas/Screens/Icon/Panel/Grid/PlayerIcon_16\nframes 2\n"
                                   "tap Canvas/КнопкаДомой\nframes 2\n"
                                   "dump " +
                                   (sandbox.folder() / "main.txt").string() + "\n";
        const ProcessResult run = sandbox.runScript(script);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto lines = readLines(dump);
        const bool ru = std::string(language) == "ru";
        EXPECT_TRUE(hasLine(lines, std::string(kProfile) + "Stat1/Value = \"12\""));
        // 345.75 tells rounding down from rounding to nearest, which would show 346.
        EXPECT_TRUE(hasLine(lines, std::string(kProfile) + "Stat5/Value = \"345\"")) << "coins shown rounded down";
        EXPECT_TRUE(hasLine(lines, std::string(kProfile) + "Stat8/Value = \"3\""));
        EXPECT_TRUE(hasLine(lines, std::string(kProfile) + "Stat1/Label = \"" +
                                       (ru ? "ОТКРЫТО ЯЩИКОВ" : "OPEN GRUMB BOX") + "\""));
        EXPECT_TRUE(hasLine(lines, std::string("Canvas/NaimenText/NaimenNavigator = \"") +
                                       (ru ? "ПРОФИЛЬ ИГРОКА" : "PLAYER PROFILE") + "\""));

        const ProfileFile profile(sandbox.profile());
        // `row` gives an empty optional for a missing key, so the presence test must come first;
        // `std::get` would throw if the value were stored as anything but text.
        EXPECT_TRUE(profile.row("ColorName") && std::get<std::string>(profile.row("ColorName")->value) == "4ddba1");
        EXPECT_TRUE(profile.holdsInt("IdIconsTaps", 16))
            << "the locked icon 2 changed nothing, the unlocked 16 was chosen";
        const auto main = readLines(sandbox.folder() / "main.txt");
        // Searches by path alone, so that a wrong name shows up in the comparison below with its
        // actual text.
        const auto name = std::find_if(main.begin(), main.end(), [](const std::string& l) {
            return l.starts_with("Canvas/Screens/НачальноеМеню/NamePlate/Name");
        });
        ASSERT_NE(name, main.end());
        // The dump shows texts without their markup; the colour itself is checked in the profile above.
        EXPECT_EQ(*name, "Canvas/Screens/НачальноеМеню/NamePlate/Name = \"Tester\"");
    }
}

// Both runs share one sandbox. The second process only opens the settings and never touches the
// switch, so the state it shows must come from the saved profile.
TEST(GrumbProfileEndToEnd, MusicSwitchedOffStaysOffAfterARestart) {
    ClockedServer server("2021-03-01 12:00:00");
    Sandbox sandbox;
    sandbox.useServer(server.url);
    writeProfile(sandbox.profile(), namedPlayer());
    ProcessResult run = sandbox.runScript("wait 1.5\ntap Canvas/Screens/НачальноеМеню/SettingsButton\nwait 0.6\n"
                                          "tap Canvas/Setings/Panel/Music/Switch\nframes 2\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dump = sandbox.folder() / "settings.txt";
    run = sandbox.runScript("wait 1.5\ntap Canvas/Screens/НачальноеМеню/SettingsButton\nwait 0.6\ndump " +
                            dump.string() + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = readLines(dump);
    EXPECT_TRUE(hasLine(lines, "Canvas/Setings/Panel/Music/Switch/Off [button_grey]"));
    EXPECT_FALSE(hasLine(lines, "Canvas/Setings/Panel/Music/Switch/On [button_green]"));
    // The profile started without a Song row; one tap on the switch leaves 1 there, which means
    // off.
    EXPECT_TRUE(ProfileFile(sandbox.profile()).holdsInt("Song", 1));
}

// The inner block ends the first server and sandbox before a second server starts with a later
// clock.
TEST(GrumbProfileEndToEnd, TheEventOffersDayTwoOnceAndIsClosedAfterItsEnd) {
    {
        ClockedServer server("2021-02-16 11:00:00");
        Sandbox sandbox;
        sandbox.useServer(server.url);
        writeProfile(sandbox.profile(), namedPlayer({{"Local", "int", std::int64_t{2}}}));
        const auto panel = sandbox.folder() / "panel.txt";
        const auto after = sandbox.folder() / "after.txt";
        const std::string card = "Canvas/Лунный новый год/Panel/Slide/Card/";
        // The first claim uses plain taps, which must succeed. The repeats use `try`, so a target
        // that no longer takes taps does not end the run, and the exit code can still be 0.
        const ProcessResult run = sandbox.runScript(
            "wait 1.5\nsettle 5\nframes 15\ntap Canvas/Screens/НачальноеМеню/LunarButton\nframes 2\ndump " +
            panel.string() + "\ntap " + card + "Claim\nframes 3\ntap Canvas/RewardPanels/RewardMani/Panel/Claim\n" +
            "frames 3\ntry tap " + card + "Claim\nframes 3\ntry tap Canvas/RewardPanels/RewardMani/Panel/Claim\n" +
            "frames 3\ndump " + after.string() + "\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto lines = readLines(panel);
        EXPECT_TRUE(hasLine(lines, card + "Current/Day = \"DAY 16\"")) << "day 2 of the event is the 16th";
        EXPECT_TRUE(hasLine(lines, card + "Current/Kind1 [icon_coin]")) << "its reward: coins";
        EXPECT_TRUE(hasLine(lines, card + "Current/Value = \"500\""));
        EXPECT_TRUE(hasLine(lines, card + "Claim/Text = \"GET!\""));
        EXPECT_TRUE(hasLine(readLines(after), card + "Claim/Text = \"RECEIVED\""));
        const ProfileFile profile(sandbox.profile());
        EXPECT_TRUE(profile.holdsInt("Lunarnewyear1", 1));
        // The profile began without coins, so 500 is a single reward; a second payout would make
        // it 1000.
        EXPECT_TRUE(profile.holdsFloat("RealMani", 500.0f)) << "paid once, not twice";
        EXPECT_TRUE(profile.holdsFloat("Statistika_5", 500.0f));
    }
    ClockedServer server("2021-02-24 00:00:00");
    Sandbox sandbox;
    sandbox.useServer(server.url);
    writeProfile(sandbox.profile(), namedPlayer());
    // Here the tap is plain on purpose: its failure must end the run with exit code 1.
    const ProcessResult run = sandbox.runScript("wait 1.5\nsettle 5\nframes 15\n"
                                                "tap Canvas/Screens/НачальноеМеню/LunarButton\n");
    EXPECT_EQ(run.exitCode, 1);
    // The exit code alone could come from another failure, so the message must name the hidden
    // button.
    EXPECT_NE(run.err.find("is hidden"), std::string::npos) << "the event is closed: " << run.err;
}

TEST(GrumbProfileEndToEnd, TheFirstFramesShowTheSplashWithABarThatReachesAHundred) {
    ClockedServer server("2021-03-01 12:00:00");
    Sandbox sandbox;
    sandbox.useServer(server.url);
    writeProfile(sandbox.profile(), namedPlayer());
    // One dump after the very first frame, then 40 more one frame apart, each in its own file from
    // f0 to f39.
    std::string script = "frames 1\ndump " + (sandbox.folder() / "first.txt").string() + "\n";
    for (int i = 0; i < 40; ++i)
        script += "frames 1\ndump " + (sandbox.folder() / fmt::format("f{}.txt", i)).string() + "\n";
    const ProcessResult run = sandbox.runScript(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto first = readLines(sandbox.folder() / "first.txt");
    EXPECT_TRUE(hasLine(first, "Canvas/Logo/Gos/Picture [logo]"));
    EXPECT_TRUE(hasLine(first, "Canvas/Logo/Gos/Bar [bar_back]"));
    EXPECT_TRUE(hasLine(first, "Canvas/Logo/Gos/Percent = \"0%\""));
    // Stops at the first dump showing 100%. If the splash vanished earlier, no dump would hold
    // that line and the test would fail.
    bool full = false;
    for (int i = 0; i < 40 && !full; ++i)
        full = hasLine(readLines(sandbox.folder() / fmt::format("f{}.txt", i)), "Canvas/Logo/Gos/Percent = \"100%\"");
    EXPECT_TRUE(full) << "the bar reaches 100 % while the splash is still up";
}

} // namespace
} // namespace grumb::e2e
