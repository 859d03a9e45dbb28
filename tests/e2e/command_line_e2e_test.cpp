// The command line of the real game binary: the inspection modes and bad options.

#include "e2e/grumb_process.h"
#include "e2e/scene_paths.h"

#include <gtest/gtest.h>

#include <sstream>

namespace grumb::e2e {
namespace {

TEST(GrumbCommandLine, ValidateFindsEverySceneFilePictureFontAndSoundFine) {
    Sandbox sandbox;
    const ProcessResult run = sandbox.run({"--validate"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

TEST(GrumbCommandLine, VersionPrintsTheVersionTextOfThisBuild) {
    Sandbox sandbox;
    const ProcessResult run = sandbox.run({"--version"});
    EXPECT_EQ(run.exitCode, 0);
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
        EXPECT_TRUE(tab != std::string::npos && tab > 0 && line.find('.', tab) != std::string::npos) << line;
        tapAreaListed = tapAreaListed || line == std::string(kTapArea) + "\tGame.Clickes";
    }
    EXPECT_TRUE(tapAreaListed) << run.out;
}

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
        std::vector<std::string> args = c.args;
        for (std::string& arg : args)
            if (arg == "SCRIPT") arg = sandbox.folder().write("script.txt", "frames 1\n").string();
        args.insert(args.end(), {"--profile", sandbox.profile().string()});
        const ProcessResult run = sandbox.run(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(sandbox.profile())) << "no profile is opened";
    }
}

} // namespace
} // namespace grumb::e2e
