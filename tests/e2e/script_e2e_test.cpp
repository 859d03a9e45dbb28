// Headless scripts run by the real game binary: how a failing line is reported, `try`, and the
// files that `screenshot` and `dump` write.

#include "e2e/grumb_process.h"
#include "e2e/profile_file.h"
#include "e2e/scene_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace grumb::e2e {
namespace {

TEST(GrumbScript, AFailingLineStopsTheRunWithItsNumberAndReason) {
    struct Case {
        std::string script;
        std::string expected; // the start of stderr's message
    };
    const Case cases[] = {
        {"# reach the main screen\nwait 1.5\n\ntap Canvas/Screens/НачальноеМеню/NoSuchButton\nwait 1\n",
         "script line 4: no node at path \"Canvas/Screens/НачальноеМеню/NoSuchButton\""},
        {"try tap Canvas/Nowhere\n", "script line 1: no node at path \"Canvas/Nowhere\""},
        {"wait 1.5\ntap " + std::string(kBackButton) + "\n",
         "script line 2: \"" + std::string(kBackButton) + "\" is hidden"},
        {"frames 1\nscreenshot /no/such/folder/shot.png\n", "script line 2: cannot write"},
        {"frames 1\nfly away\n", "script line 2: unknown command \"fly\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new sandbox and profile for each case, so no script starts from what an earlier one
        // saved.
        Sandbox sandbox;
        writeProfile(sandbox.profile(), {{"StartGame", "float", 1.0}});
        const ProcessResult run = sandbox.runScript(c.script);
        EXPECT_EQ(run.exitCode, 1);
        // Matches anywhere in stderr, so other output may come before the message, and for the
        // unwritable screenshot the text after "cannot write" is left open.
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    }
}

TEST(GrumbScript, AScriptThatIsNoTextFileIsRefusedWithStatusTwo) {
    Sandbox sandbox;
    const std::filesystem::path folder = sandbox.folder() / "scripts";
    std::filesystem::create_directory(folder);
    const std::filesystem::path binary =
        sandbox.folder().write("binary.txt", std::string("frames 1\n\0\x01\x02\n", 13));
    // A directory, a device that never reaches an end, and a regular file whose second line holds
    // control bytes.
    for (const std::filesystem::path& script : {folder, std::filesystem::path("/dev/zero"), binary}) {
        const ProcessResult run =
            sandbox.run({"--headless", "--script", script.string(), "--profile", sandbox.profile().string()});
        EXPECT_EQ(run.exitCode, 2) << script;
        EXPECT_NE(run.err.find(script == binary ? "script line 2: not text" : "cannot read the script"),
                  std::string::npos)
            << run.err;
    }
}

TEST(GrumbScript, TryPassesOverCoveredAndHiddenNodesWithoutTappingThem) {
    Sandbox sandbox;
    writeProfile(sandbox.profile(), withoutIncome({{"StartGame", "float", 1.0}}));
    // At the first frame the loading overlay covers the tap area; later the back button is hidden.
    const std::string script = "try tap " + std::string(kTapArea) + "\nwait 1.5\ntry tap " + kBackButton + "\nwait 5\n";
    const ProcessResult run = sandbox.runScript(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // row() returns a copy, so the result outlives the temporary ProfileFile.
    const auto tokens = ProfileFile(sandbox.profile()).row("RealJeton");
    // A missing key passes as well as a zero. The 0.0 makes a variant holding a double, so an
    // INTEGER 0 would not compare equal.
    EXPECT_TRUE(!tokens || tokens->value == decltype(tokens->value)(0.0)) << "a covered tap earns nothing";
}

// The caller must make sure that at + 4 bytes exist. For 640 the bytes are 00 00 02 80, giving 2 *
// 256 + 128. The cast matters for that 0x80: as a signed char it would extend to 0xFFFFFF80 and
// overwrite the higher bits.
uint32_t bigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A dump line is the node's path, then its text or picture after a space.
bool listsNode(const std::vector<std::string>& lines, const std::string& path) {
    // The added space keeps a longer sibling out: looking for "A/Text" must not accept a line for
    // "A/Text2".
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line == path || line.starts_with(path + " "); });
}

TEST(GrumbScript, ScreenshotAndDumpWriteTheCurrentFrame) {
    Sandbox sandbox;
    writeProfile(sandbox.profile(), {{"StartGame", "float", 1.0}});
    const std::filesystem::path shot = sandbox.folder() / "main.png";
    const std::filesystem::path dump = sandbox.folder() / "main.txt";
    const ProcessResult run =
        sandbox.runScript("wait 1.5\nscreenshot " + shot.string() + "\ndump " + dump.string() + "\n",
                          {"--width", "360", "--height", "640"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::string png = readWholeFile(shot);
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. That puts the type at offset 12, the width at 16 and the height at 20. It is an
    // ASSERT because the reads below do not check bounds.
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(bigEndian(png, 16), 360u);
    EXPECT_EQ(bigEndian(png, 20), 640u);

    const std::vector<std::string> lines = readLines(dump);
    const std::string counter = std::string(kTokenCounterText) + " = \"0\"";
    // Compares whole lines, so the counter must show exactly "0".
    EXPECT_NE(std::find(lines.begin(), lines.end(), counter), lines.end()) << "no line " << counter;
    EXPECT_TRUE(listsNode(lines, kTapArea));
    EXPECT_FALSE(listsNode(lines, kBackButton)) << "hidden nodes are not listed";
}

} // namespace
} // namespace grumb::e2e
