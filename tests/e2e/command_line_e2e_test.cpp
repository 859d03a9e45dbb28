// The command line of the real game binary: the inspection modes and bad options.

#include "e2e/grumb_process.h"
#include "e2e/scene_paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace grumb::e2e {
namespace {

// Runs against the unchanged assets, so a mistake in any shipped file that the check covers fails
// here, with the program's own report as the message.
TEST(GrumbCommandLine, ValidateFindsEverySceneFilePictureFontAndSoundFine) {
    Sandbox sandbox;
    const ProcessResult run = sandbox.run({"--validate"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

// A copy of the game's assets whose scene and text files a test may change; the pictures, fonts and
// sounds are linked, not copied.
class AssetCopy {
public:
    // Builds an assets folder inside `into`. Only scene and text are real copies; the other
    // entries are directory links, so writing through them would change the source assets. A test
    // that wants to alter another folder has to replace its link first.
    explicit AssetCopy(const std::filesystem::path& into) : dir_(into / "assets") {
        namespace fs = std::filesystem;
        const fs::path source = GRUMB_TEST_ASSETS_DIR;
        fs::create_directories(dir_);
        for (const auto& item : fs::directory_iterator(source)) {
            const std::string name = item.path().filename().string();
            if (name == "scene" || name == "text")
                fs::copy(item.path(), dir_ / name, fs::copy_options::recursive);
            else
                fs::create_directory_symlink(item.path(), dir_ / name);
        }
    }
    // In the NAME=value form that the sandbox takes as an extra environment entry for the run.
    std::string env() const { return "GRUMB_ASSETS=" + dir_.string(); }

    // Replaces the first `from` in one file of the copy; fails the test when it is not there.
    void replace(const std::string& file, const std::string& from, const std::string& to) const {
        const std::filesystem::path path = dir_ / file;
        std::string text = readWholeFile(path);
        const size_t at = text.find(from);
        // A fatal assertion leaves only this function, before anything is written, and works only
        // in functions that return void.
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        text.replace(at, from.size(), to);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the game is started. Binary mode keeps line endings as they were read.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Reverses the top-level controller list of scene.json.
    void reverseControllers() const {
        const std::filesystem::path path = dir_ / "scene" / "scene.json";
        // The ordered type keeps the keys in file order, so the reversed list is the only change
        // of content; the plain json type would sort them.
        nlohmann::ordered_json scene = nlohmann::ordered_json::parse(readWholeFile(path));
        auto& list = scene["controllers"];
        std::reverse(list.begin(), list.end());
        std::ofstream(path, std::ios::binary) << scene.dump(2);
    }

private:
    std::filesystem::path dir_;
};

TEST(GrumbCommandLine, ValidateOnBrokenAssetsExitsWithOneAndNamesTheProblem) {
    struct Case {
        const char* name;
        const char* file;
        const char* from;
        const char* to;
        std::vector<std::string> mentions;
    };
    // One misspelt key brings two complaints, the unknown "prise" and the missing "price". The
    // comma in the searched text keeps 10 from matching the start of 100. Reversing the
    // controllers breaks the order Navigation, OpenBox, Game, and renaming a text's key leaves the
    // old key without an English text.
    const Case cases[] = {
        {"price misspelt in one offer",
         "scene/store_controllers.json",
         "\"price\": 10,",
         "\"prise\": 10,",
         {"store_controllers.json", "Canvas/Screens/Магазин", "StoreBigBox", "unknown key \"prise\"",
          "\"price\" is required"}},
        {"the top-level controllers reversed",
         "",
         "",
         "",
         {"controller Game must step after OpenBox", "controller OpenBox must step after Navigation"}},
        {"an English text removed",
         "text/en/online.json",
         "\"error_panel.retry\": \"RETRY\"",
         "\"error_panel.retried\": \"RETRY\"",
         {"error_panel.retry"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sandbox and copy for every case, so one case's damage can't show up in the next
        // one's report.
        Sandbox sandbox;
        const AssetCopy assets(sandbox.folder().path());
        // Tests the first character of the name: a case that names a file gets its text replaced,
        // and one with an empty name gets the controllers reversed.
        if (*c.file)
            assets.replace(c.file, c.from, c.to);
        else
            assets.reverseControllers();
        const ProcessResult run = sandbox.run({"--validate"}, {assets.env()});
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        // The problems are expected on standard output, not on the error stream.
        for (const std::string& words : c.mentions) EXPECT_NE(run.out.find(words), std::string::npos) << run.out;
    }
}

// Spoils three pictures in different ways: text that is no SVG, an SVG with neither size nor
// shapes, and a drawable one whose raster scale of 2 is refused. All three must be named in a
// single run, so the check may not stop at the first bad picture.
TEST(GrumbCommandLine, ValidateNamesEveryPictureThatDoesNotReadAsOne) {
    namespace fs = std::filesystem;
    Sandbox sandbox;
    const AssetCopy assets(sandbox.folder().path());
    // The pictures of this copy are its own, so that two of them can be spoilt.
    const fs::path pictures = sandbox.folder().path() / "assets" / "pictures";
    // Removes the link itself, not the folder it points to. This has to come before the writes
    // below, which would otherwise overwrite the source pictures.
    fs::remove(pictures);
    fs::copy(fs::path(GRUMB_TEST_ASSETS_DIR) / "pictures", pictures);
    // Opening the stream for output empties the existing file first, so nothing of the old picture
    // remains.
    std::ofstream(pictures / "spiral.svg", std::ios::binary) << "this is not a picture";
    std::ofstream(pictures / "logo.svg", std::ios::binary) << R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)";
    // A soft picture whose raster share is no share at all.
    std::ofstream(pictures / "flash.svg", std::ios::binary)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" data-raster-scale="2"><circle cx="4" cy="4" r="3"/></svg>)";
    const ProcessResult run = sandbox.run({"--validate"}, {assets.env()});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("picture \"spiral\" cannot be read"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("picture \"logo\" cannot be read"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("picture \"flash\": data-raster-scale must be"), std::string::npos) << run.out;
    // An untouched picture must not be named, which shows that the report singles out the spoilt
    // ones.
    EXPECT_EQ(run.out.find("picture \"tap_zone\""), std::string::npos) << run.out;
}

TEST(GrumbCommandLine, VersionPrintsTheVersionTextOfThisBuild) {
    Sandbox sandbox;
    const ProcessResult run = sandbox.run({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // The macro has to be a string literal, because it is joined to the newline at compile time.
    // The comparison is exact, so any further output fails.
    EXPECT_EQ(run.out, GRUMB_VERSION_TEXT "\n");
}

TEST(GrumbCommandLine, ListBindingsPrintsEachButtonAsPathTabMethod) {
    Sandbox sandbox;
    const ProcessResult run = sandbox.run({"--list-bindings"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    bool tapAreaListed = false;
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        // Wants a path that isn't empty before the tab and a dot somewhere after it; a dot in the
        // path alone does not count.
        EXPECT_TRUE(tab != std::string::npos && tab > 0 && line.find('.', tab) != std::string::npos) << line;
        // Once true, the flag stays true, so the tap area's line may stand anywhere in the list.
        tapAreaListed = tapAreaListed || line == std::string(kTapArea) + "\tGame.Clickes";
    }
    EXPECT_TRUE(tapAreaListed) << run.out;
}

// Status 2 tells a bad command line from the status 1 of a failed validation. The message has to
// name the option at fault, or the missing one, as with --headless alone, which must mention
// --script.
TEST(GrumbCommandLine, BadOptionsExitWithStatusTwoSayWhyAndTouchNothing) {
    struct Case {
        std::vector<std::string> args; // "SCRIPT" stands for a valid script file
        std::string named;             // what the message must mention
    };
    const Case cases[] = {
        {{"--headless", "--script", "SCRIPT", "--fps", "0"}, "--fps"},
        {{"--headless"}, "--script"},
        {{"--headless", "--script", "SCRIPT", "--lang", "xx"}, "--lang"},
        {{"--headless", "--script", "SCRIPT", "--width", "10"}, "--width"},
        {{"--headless", "--script", "SCRIPT", "--no-such-option"}, "--no-such-option"},
        {{"--validate", "--version"}, "--version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        Sandbox sandbox;
        // The case is const, so the placeholder is filled in on a copy. A real script file makes
        // sure that the run fails over the option under test and not over an unreadable script.
        std::vector<std::string> args = c.args;
        for (std::string& arg : args)
            if (arg == "SCRIPT") arg = sandbox.folder().write("script.txt", "frames 1\n").string();
        // Added to every case, so that a profile opened too early would leave a file at this path
        // for the last check to find.
        args.insert(args.end(), {"--profile", sandbox.profile().string()});
        const ProcessResult run = sandbox.run(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(sandbox.profile())) << "no profile is opened";
    }
}

} // namespace
} // namespace grumb::e2e
