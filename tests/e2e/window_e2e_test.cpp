// The real window under a virtual display (Xvfb): the game opens its window with the accelerated
// renderer (Mesa's software OpenGL there), a script plays taps as mouse events through the window's
// event queue, and the frame read back from the window matches the headless screenshot of the same
// frame. Skipped, saying why, only when Xvfb is missing or cannot start.

#include "e2e/grumb_process.h"
#include "e2e/profile_file.h"
#include "platform/date_time.h"
#include "support/server_process.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <string>

extern char** environ;

namespace grumb::e2e {
namespace {

// Xvfb on a display number it picks itself; stopped when dropped.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1600x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const bool started = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (!started) {
            pid_ = -1;
            ::close(fds[0]);
            return;
        }
        // Xvfb writes the display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 10000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Difference {
    double meanChannel = 1e9; // mean absolute difference of a colour channel, 0..255
    double farShare = 1.0;    // share of pixels with a channel off by more than 48
};

Difference compare(const std::filesystem::path& a, const std::filesystem::path& b) {
    Difference d;
    SDL_Surface* loadedA = IMG_Load(a.string().c_str());
    SDL_Surface* loadedB = IMG_Load(b.string().c_str());
    SDL_Surface* sa = loadedA ? SDL_ConvertSurfaceFormat(loadedA, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_Surface* sb = loadedB ? SDL_ConvertSurfaceFormat(loadedB, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (sa && sb && sa->w == sb->w && sa->h == sb->h) {
        double sum = 0;
        long far = 0;
        for (int y = 0; y < sa->h; ++y) {
            const auto* ra = static_cast<const Uint8*>(sa->pixels) + y * sa->pitch;
            const auto* rb = static_cast<const Uint8*>(sb->pixels) + y * sb->pitch;
            for (int x = 0; x < sa->w; ++x) {
                int worst = 0;
                for (int c = 0; c < 3; ++c) {
                    const int diff = std::abs(ra[x * 4 + c] - rb[x * 4 + c]);
                    sum += diff;
                    worst = std::max(worst, diff);
                }
                if (worst > 48) ++far;
            }
        }
        const double pixels = static_cast<double>(sa->w) * sa->h;
        d.meanChannel = sum / (pixels * 3);
        d.farShare = static_cast<double>(far) / pixels;
    }
    for (SDL_Surface* s : {loadedA, loadedB, sa, sb})
        if (s) SDL_FreeSurface(s);
    return d;
}

TEST(GrumbWindow, TapsInTheRealWindowDrawWhatTheHeadlessRunDraws) {
    VirtualDisplay xvfb;
    if (xvfb.display().empty())
        GTEST_SKIP() << "Xvfb cannot start here (scripts/setup.sh installs Debian's xvfb): the window is not tested";

    // A new player names themself, taps for tokens and opens the store.
    const std::string script = "wait 1.5\ntype Grumbo\ntap Canvas/Screens/EditorName/Panel/Confirm\n"
                               "try tap Canvas/LoadPanel\nwait 1.5\n"
                               "tap Canvas/Screens/НачальноеМеню/TapArea\ntap Canvas/Screens/НачальноеМеню/TapArea\n"
                               "tap Canvas/Screens/НачальноеМеню/TapArea\nwait 1\n"
                               "tap Canvas/Screens/НачальноеМеню/Menu/Store\nwait 1\nscreenshot SHOT\n";
    Sandbox headlessRun;
    auto runOne = [&](Sandbox& sandbox, bool headless, const std::vector<std::string>& env) {
        std::string text = script;
        const std::filesystem::path shot = sandbox.folder() / "shot.png";
        text.replace(text.find("SHOT"), 4, shot.string());
        const std::filesystem::path file = sandbox.folder().write("script.txt", text);
        std::vector<std::string> args;
        if (headless) args.push_back("--headless");
        for (const std::string& a :
             {std::string("--script"), file.string(), std::string("--profile"), sandbox.profile().string(),
              std::string("--seed"), std::string("4"), std::string("--server"), sandbox.server().baseUrl(),
              std::string("--lang"), std::string("en"), std::string("--width"), std::string("450"),
              std::string("--height"), std::string("800")})
            args.push_back(a);
        ProcessResult result = GrumbProcess(args, sandbox.folder().path(), env).wait(std::chrono::seconds(120));
        EXPECT_EQ(result.exitCode, 0) << (headless ? "headless: " : "window: ") << result.err;
        return std::pair{shot, result};
    };
    const auto [headlessShot, headless] = runOne(headlessRun, true, {});
    ASSERT_TRUE(std::filesystem::exists(headlessShot)) << headless.err;
    // The window with its accelerated renderer (OpenGL under Xvfb), and with the software renderer
    // asked for, which draws into a frame of its own and copies it to the window.
    for (const bool software : {false, true}) {
        SCOPED_TRACE(software ? "software renderer" : "accelerated renderer");
        Sandbox windowRun;
        // The window loads the system's OpenGL driver and D-Bus, which keep a few allocations to the
        // end of the process: in a sanitizer build their leak reports are not ours to fix (the
        // headless run of the same script keeps leak checking).
        std::vector<std::string> env{"DISPLAY=" + xvfb.display(), "ASAN_OPTIONS=detect_leaks=0"};
        if (software) env.push_back("SDL_RENDER_DRIVER=software");
        const auto [windowShot, window] = runOne(windowRun, false, env);
        ASSERT_TRUE(std::filesystem::exists(windowShot)) << window.err;
        // The window used the renderer asked for, not the headless software one's target.
        EXPECT_NE(window.err.find("window: 450x800 pixels"), std::string::npos) << window.err;
        EXPECT_EQ(window.err.find("renderer software") != std::string::npos, software) << window.err;

        // OpenGL and the software renderer filter stretched pictures a little differently (texel
        // centres, rounding): a few levels on average and thin edges. A wrong frame or a missed tap is
        // far beyond.
        const Difference d = compare(windowShot, headlessShot);
        EXPECT_LT(d.meanChannel, 5.0) << "the window's frame differs from the headless one";
        EXPECT_LT(d.farShare, 0.05) << "the window's frame differs from the headless one";
        // The software window draws as headless runs do, unfiltered into the same format.
        if (software) {
            EXPECT_EQ(d.meanChannel, 0.0) << "the software window's frame is not the headless one";
        }
    }
}

TEST(GrumbWindow, TwoPressesBeforeOneFrameUpgradeOnce) {
    VirtualDisplay xvfb;
    if (xvfb.display().empty())
        GTEST_SKIP() << "Xvfb cannot start here (scripts/setup.sh installs Debian's xvfb): the window is not tested";

    // Level 3 with its 50 of 50 power points and 945 coins: one upgrade (75 coins) is paid for. The
    // burst puts two mouse presses and releases into the window's event queue before one frame.
    Sandbox sandbox;
    writeProfile(sandbox.profile(), withoutIncome({{"StartGame", "float", 1.0},
                                                   {"PlayerName", "string", std::string("Tester")},
                                                   {"НачалВоин_1Lvl", "float", 3.0},
                                                   {"НачалВоин_1RealOpet", "float", 50.0},
                                                   {"RealMani", "float", 945.0}}));
    const std::filesystem::path file = sandbox.folder().write(
        "script.txt", "wait 1.5\ntap Canvas/Screens/НачальноеМеню/Menu/Fighters\nframes 3\n"
                      "tap Canvas/Screens/ScrollGrumbers/DragArea/List/Card_НачалВоин_1/Face/Open\nframes 3\n"
                      "burst 2 Canvas/Screens/ИнформацияВоина2/Power/Upgrade\nframes 3\n");
    const std::vector<std::string> args{"--script", file.string(), "--profile", sandbox.profile().string(),
                                        "--seed",   "4",           "--server",  sandbox.server().baseUrl(),
                                        "--width",  "450",         "--height",  "800"};
    const ProcessResult run =
        GrumbProcess(args, sandbox.folder().path(), {"DISPLAY=" + xvfb.display(), "ASAN_OPTIONS=detect_leaks=0"})
            .wait(std::chrono::seconds(120));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(run.err.find("window: 450x800 pixels"), std::string::npos) << run.err;
    const ProfileFile profile(sandbox.profile());
    EXPECT_TRUE(profile.holdsFloat("НачалВоин_1Lvl", 4.0f));
    EXPECT_TRUE(profile.holdsFloat("НачалВоин_1RealOpet", 0.0f));
    EXPECT_TRUE(profile.holdsFloat("RealMani", 870.0f)) << "level 3's price, once";
}

// A player turns the window to landscape: the game keeps its portrait frame in the middle, the taps
// land on it through a whole box opening, and turning back restores the full window.
TEST(GrumbWindow, ALandscapeWindowKeepsThePortraitFrameAndItsTaps) {
    VirtualDisplay xvfb;
    if (xvfb.display().empty())
        GTEST_SKIP() << "Xvfb cannot start here (scripts/setup.sh installs Debian's xvfb): the window is not tested";
    Sandbox sandbox;
    writeProfile(
        sandbox.profile(),
        {{"StartGame", "float", 1.0}, {"PlayerName", "string", std::string("Grumbo")}, {"RealJeton", "float", 1000.0}});
    const std::filesystem::path wide = sandbox.folder() / "wide.png";
    const std::filesystem::path narrow = sandbox.folder() / "narrow.png";
    std::string script = "wait 1.5\nresize 1200 700\ntap Canvas/Screens/НачальноеМеню/Menu/Store\nwait 1\n"
                         "tap Canvas/Screens/Магазин/Offers/StoreBox/Buy\nwait 1\n";
    for (int i = 0; i < 12; ++i) script += "try tap Canvas/BoxOpening/But\nwait 0.4\n";
    script += "try tap Canvas/BoxOpening/Lpoint/Skip\nwait 0.5\ntry tap Canvas/BoxOpening/Lpoint/Skip\nwait 0.5\n"
              "screenshot " +
              wide.string() +
              "\nresize 450 800\nwait 0.5\n"
              "tap Canvas/КнопкаНазад\nwait 0.5\nscreenshot " +
              narrow.string() + "\n";
    const std::filesystem::path file = sandbox.folder().write("script.txt", script);
    const ProcessResult result =
        GrumbProcess({"--script", file.string(), "--profile", sandbox.profile().string(), "--seed", "3", "--server",
                      sandbox.server().baseUrl(), "--lang", "en", "--width", "450", "--height", "800"},
                     sandbox.folder().path(), {"DISPLAY=" + xvfb.display(), "ASAN_OPTIONS=detect_leaks=0"})
            .wait(std::chrono::seconds(120));
    ASSERT_EQ(result.exitCode, 0) << result.err << result.out;
    {
        const ProfileFile profile(sandbox.profile());
        EXPECT_TRUE(profile.holdsFloat("Statistika_1", 1.0f)) << "the box was bought and opened";
        const auto coins = profile.row("RealMani");
        ASSERT_TRUE(coins.has_value());
        EXPECT_GT(std::get<double>(coins->value), 0.0) << "the opening reached its end and paid its coins";
    }
    auto loaded = [](const std::filesystem::path& png) {
        SDL_Surface* raw = IMG_Load(png.string().c_str());
        SDL_Surface* out = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        return out;
    };
    SDL_Surface* w = loaded(wide);
    SDL_Surface* n = loaded(narrow);
    ASSERT_TRUE(w && n);
    EXPECT_EQ(w->w, 1200);
    EXPECT_EQ(w->h, 700);
    EXPECT_EQ(n->w, 450);
    EXPECT_EQ(n->h, 800);
    // The bars beside the frame hold the backdrop's plain colour; the frame itself is the game's.
    auto pixel = [](SDL_Surface* s, int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(w, 10, 350), pixel(w, 1190, 350));
    EXPECT_EQ(pixel(w, 10, 350), pixel(w, 10, 10));
    EXPECT_NE(pixel(w, 600, 350), pixel(w, 10, 350)) << "the frame is in the middle";
    EXPECT_NE(pixel(n, 10, 400), pixel(w, 10, 350)) << "turned back, the game fills the window again";
    SDL_FreeSurface(w);
    SDL_FreeSurface(n);
}

// The maker publishes a season and an event around today's date on a grumb-server that tells the
// machine's own clock: in the window as headless, the event panel offers its day and the star pass
// collects what it earned.
TEST(GrumbWindow, ACalendarForTodayRunsTheEventAndTheStarPass) {
    VirtualDisplay xvfb;
    if (xvfb.display().empty())
        GTEST_SKIP() << "Xvfb cannot start here (scripts/setup.sh installs Debian's xvfb): the window is not tested";
    // The server tells local time; the event began two days and an hour ago, so its third day runs.
    std::tm local{};
    const std::time_t seconds = std::time(nullptr);
    localtime_r(&seconds, &local);
    const int64_t now = toUnixSeconds(
        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
    const auto at = [](int64_t unix) { return formatDateTime(fromUnixSeconds(unix)); };
    testing::ServerProcess server({"--port", "0", "--season", "5", "--season-end", at(now + 30 * 86400),
                                   "--event-start", at(now - 2 * 86400 - 3600)});
    constexpr std::string_view listening = "grumb-server listening on ";
    const std::string started = server.readStdoutUntil("\n");
    ASSERT_NE(started.find(listening), std::string::npos) << started;
    const std::string url = started.substr(started.find(listening) + listening.size(),
                                           started.find('\n') - started.find(listening) - listening.size());

    const std::string card = "Canvas/Лунный новый год/Panel/Slide/Card";
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "window" : "headless");
        Sandbox sandbox;
        writeProfile(sandbox.profile(), {{"StartGame", "float", 1.0},
                                         {"PlayerName", "string", std::string("Tester")},
                                         {"LvlGrumbPass", "int", std::int64_t{4}},
                                         {"PassCoin", "int", std::int64_t{3}},
                                         {"LvlRewardPass", "int", std::int64_t{70}},
                                         {"НачалВоин_1Rang", "float", 12.0},
                                         {"НачалВоин_1ActivesPassCoin", "int", std::int64_t{1}},
                                         {"НачалВоин_1TimePass", "string", at(now - 5400)}});
        const std::string dump = (sandbox.folder() / "event.txt").string();
        const auto script = sandbox.folder().write(
            "calendar.txt",
            "wait 1.5\nsettle 5\nwait 1\ntap Canvas/Screens/НачальноеМеню/LunarButton\nwait 1\ndump " + dump +
                "\ntap " + card +
                "/Close\nwait 1\ntap Canvas/Screens/НачальноеМеню/Menu/Fighters\ntry tap Canvas/LoadPanel\nwait 1\n"
                "tap Canvas/Screens/ScrollGrumbers/DragArea/List/Card_НачалВоин_1/Face/Open\nframes 3\n"
                "tap Canvas/Screens/ИнформацияВоина2/StarPassButton\nwait 0.5\n"
                "tap Canvas/Screens/ИнформацияВоина2/StarPass/Panel/Log/Receive\nwait 5\n");
        std::vector<std::string> args = {"--script",  script.string(),
                                         "--profile", sandbox.profile().string(),
                                         "--server",  url,
                                         "--lang",    "en",
                                         "--width",   "450",
                                         "--height",  "800"};
        if (!window) args.insert(args.begin(), "--headless");
        const std::vector<std::string> env = {"DISPLAY=" + xvfb.display(), "ASAN_OPTIONS=detect_leaks=0"};
        const ProcessResult result =
            GrumbProcess(args, sandbox.folder().path(), window ? env : std::vector<std::string>{})
                .wait(std::chrono::seconds(120));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<std::string> lines = readLines(dump);
        auto shown = [&](const std::string& path) {
            return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
                       return l == path || l.rfind(path + " ", 0) == 0;
                   }) != lines.end();
        };
        EXPECT_TRUE(shown(card + "/Current/Kind2")) << "the third day's big boxes";
        EXPECT_TRUE(shown(card + "/Claim/Text = \"GET!\"")) << "not yet claimed";
        const ProfileFile profile(sandbox.profile());
        EXPECT_TRUE(profile.holdsInt("PassCoin", 15)) << "3 held and 12 collected (8 an hour for 90 minutes)";
        EXPECT_TRUE(profile.holdsInt("НачалВоин_1ActivesPassCoin", 1));
    }
}

} // namespace
} // namespace grumb::e2e
