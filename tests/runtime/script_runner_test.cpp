// Script commands against the real scene: which taps are refused and why, what `try` forgives, and
// the argument errors of the other commands.

#include "runtime/script_runner.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace grumb {
namespace {

using testing::GameFixture;

// Runs script commands against a loaded game and checks what they answer and how many frames they
// step. Most tests go through the fixture's run, which takes one command and returns an empty
// string on success or the reason for the refusal. Two tests build a ScriptRunner and give it a
// whole script, to see its exit status and the line named in its error. The frame count is the
// second witness throughout: refused and forgiven commands leave it alone, and accepted ones move
// it by a known number.
constexpr const char* kTapArea = "Canvas/Screens/НачальноеМеню/TapArea";
constexpr const char* kBack = "Canvas/КнопкаНазад"; // hidden on the main screen
constexpr const char* kNameInput = "Canvas/Screens/EditorName/Panel/Input";

bool startsWith(const std::string& text, const std::string& prefix) {
    // The search may match at position 0 alone, so the rest of a long text is not scanned. An
    // empty prefix matches every text.
    return text.rfind(prefix, 0) == 0;
}

TEST(ScriptRunner, TapRefusesUnknownHiddenCoveredAndNotInteractableNodes) {
    GameFixture game(testing::namedPlayer);
    // Sent before the loading is over, while the logo still lies on top of the tap area.
    const std::string covered = game.run(std::string("tap ") + kTapArea);
    // The quoted path is left open at the end, so any node whose path starts with Canvas/Logo may
    // be the one that covers.
    EXPECT_NE(covered.find("is covered by \"Canvas/Logo"), std::string::npos) << covered;

    game.pastLoading();
    EXPECT_EQ(game.run("tap Canvas/Screens/НачальноеМеню/Nothing"),
              "no node at path \"Canvas/Screens/НачальноеМеню/Nothing\"");
    EXPECT_EQ(game.run(std::string("tap ") + kBack), std::string("\"") + kBack + "\" is hidden");
    EXPECT_EQ(game.run(std::string("press ") + kBack), std::string("\"") + kBack + "\" is hidden");

    // Switched off by hand and back on below, with the same tap sent both times, so the flag alone
    // explains the refusal.
    game.node(kTapArea).button->interactable = false;
    EXPECT_EQ(game.run(std::string("tap ") + kTapArea), std::string("\"") + kTapArea + "\" is not interactable");
    game.node(kTapArea).button->interactable = true;
    EXPECT_EQ(game.run(std::string("tap ") + kTapArea), "") << "the same tap once nothing is in the way";
}

TEST(ScriptRunner, TryForgivesHiddenCoveredAndNotInteractableNodesButNotUnknownPaths) {
    GameFixture game(testing::namedPlayer);
    const uint64_t before = game.session().frameCount();
    EXPECT_EQ(game.run(std::string("try tap ") + kTapArea), "") << "covered by the loading overlay";
    EXPECT_EQ(game.session().frameCount(), before) << "a forgiven tap does not step a frame";

    game.pastLoading();
    // All three commands that act on a node are tried on the hidden button, since each of them has
    // to honour the prefix.
    EXPECT_EQ(game.run(std::string("try tap ") + kBack), "");
    EXPECT_EQ(game.run(std::string("try press ") + kBack), "");
    EXPECT_EQ(game.run(std::string("try drag ") + kBack + " 0 100"), "");
    game.node(kTapArea).button->interactable = false;
    EXPECT_EQ(game.run(std::string("try tap ") + kTapArea), "");

    // A path that does not exist is an error in the script and not a state of the game, so try
    // must let it fail.
    EXPECT_TRUE(startsWith(game.run("try tap Canvas/Nowhere"), "no node at path"));
    EXPECT_TRUE(startsWith(game.run("try drag Canvas/Nowhere 0 10"), "no node at path"));
    EXPECT_TRUE(startsWith(game.run("try frames many"), "frames needs a number")) << "try forgives only node states";
}

TEST(ScriptRunner, CommandsWithBadArgumentsFailAndSayWhatTheyNeed) {
    GameFixture game(testing::namedPlayer);
    game.pastLoading();
    // The reason is compared from its start, so a message may go on with further details.
    struct Case {
        const char* command;
        const char* reason; // the start of the failure reason
    };
    // The numbers lie at the edges: 0 and 101 are the nearest whole counts outside the burst's
    // range of 1 to 100, and 5x is a number with text behind it. Control characters must come back
    // escaped, so that a message cannot steer the terminal that prints it. The path with \x07 is
    // split into two literals because a hex escape takes every hex digit after it and would
    // swallow the "be" of "bell".
    const Case cases[] = {
        {"frames", "frames needs a number"},
        {"frames ten", "frames needs a number"},
        {"frames -1", "frames needs a number"},
        {"frames 5x", "frames needs a number"},
        {"wait", "wait needs a number"},
        {"wait soon", "wait needs a number"},
        {"wait -0.5", "wait needs a number"},
        {"wait 1e7", "wait needs a number"},
        {"wait nan", "wait needs a number"},
        {"wait inf", "wait needs a number"},
        {"key", "key needs NAME down|up"},
        {"key Delete", "key needs NAME down|up"},
        {"key Delete sideways", "key needs NAME down|up"},
        {"key Space down", "key needs NAME down|up"},
        {"drag Canvas/Screens/НачальноеМеню/TapArea 10", "drag needs PATH DX DY"},
        {"drag Canvas/Screens/НачальноеМеню/TapArea ten 10", "drag needs PATH DX DY"},
        {"burst Canvas/Screens/НачальноеМеню/TapArea", "burst needs a count from 1 to 100 and a path"},
        {"burst 0 Canvas/Screens/НачальноеМеню/TapArea", "burst needs a count from 1 to 100 and a path"},
        {"burst 2.5 Canvas/Screens/НачальноеМеню/TapArea", "burst needs a count from 1 to 100 and a path"},
        {"burst 101 Canvas/Screens/НачальноеМеню/TapArea", "burst needs a count from 1 to 100 and a path"},
        {"screenshot", "screenshot needs a file name"},
        {"resize 1200", "resize needs a width and a height"},
        {"resize 50 700", "resize needs a width and a height"},
        {"resize 1200 700", "resize works only in the real window"},
        {"jump 3", "unknown command \"jump\""},
        {"tap", "tap needs a path"},
        {"press   ", "press needs a path"},
        {"\x1b[2Jjump", "unknown command \"\\x1B[2Jjump\""},
        {"tap Canvas/\x1b[2J", "no node at path \"Canvas/\\x1B[2J\""},
        {"try drag Canvas/\x07"
         "bell 1 2",
         "no node at path \"Canvas/\\x07bell\""},
    };
    for (const Case& c : cases) {
        const uint64_t before = game.session().frameCount();
        const std::string reason = game.run(c.command);
        EXPECT_TRUE(startsWith(reason, c.reason)) << c.command << ": " << reason;
        EXPECT_EQ(game.session().frameCount(), before) << c.command << ": a refused command steps no frame";
    }
}

TEST(ScriptRunner, LinesThatAreTooLongOrNotTextStopTheScriptWithAShortEscapedExcerpt) {
    GameFixture game(testing::namedPlayer);
    ScriptRunner runner(game.session(), 60, false, nullptr);
    // The bound on the error is wider for the line of escape bytes because each byte is printed as
    // four characters. The script holding a zero byte is built with its length, 9 + 9 = 18 bytes;
    // without it the string would end at that byte. The last script shows that Windows line ends
    // are accepted.
    const struct {
        std::string script;
        int status;
        std::string error; // the start of the error
        size_t longestError;
    } cases[] = {
        {"frames 1\n" + std::string(10'000'000, 'x'), 1, "script line 2: longer than 4096 bytes: \"xxx", 200},
        {"frames 1\nframes 1\n" + std::string(5000, '\x1b'), 1, "script line 3: longer than 4096 bytes: \"\\x1B\\x1B",
         700},
        {std::string("frames 1\nfr\0mes 1\n", 18), ScriptRunner::kNotAScript, "script line 2: not text", 200},
        {"frames 1\n\xff\xfe\n", ScriptRunner::kNotAScript, "script line 2: not text", 200},
        {"frames 1\r\nframes 2\r\n", 0, "", 0},
    };
    for (const auto& c : cases) {
        std::istringstream script(c.script);
        std::string error;
        EXPECT_EQ(runner.run(script, error), c.status) << c.error;
        EXPECT_TRUE(startsWith(error, c.error)) << error.substr(0, 200);
        // For the script that succeeds the bound is 0, which proves the error empty; the check of
        // the start cannot, since its expected text is empty.
        EXPECT_LE(error.size(), c.longestError) << c.error;
    }
}

TEST(ScriptRunner, WellFormedCommandsStepTheFramesTheyName) {
    GameFixture game(testing::namedPlayer);
    struct Case {
        const char* command;
        uint64_t frames;
    };
    // A wait is turned into frames at 60 a second, so half a second is 30. A key event steps one
    // frame, while comments and blank lines step none.
    const Case cases[] = {
        {"frames 3", 3},        {"frames 0", 0},      {"wait 0.5", 30},   {"wait 0", 0},
        {"key Delete down", 1}, {"key Delete up", 1}, {"# a comment", 0}, {"   ", 0},
    };
    for (const Case& c : cases) {
        const uint64_t before = game.session().frameCount();
        EXPECT_EQ(game.run(c.command), "") << c.command;
        EXPECT_EQ(game.session().frameCount() - before, c.frames) << c.command;
    }
}

TEST(ScriptRunner, TypeGoesIntoTheFocusedInput) {
    // This profile is set up without namedPlayer, and the name editor's input can then be tapped.
    // The tap gives it the focus that the type command relies on.
    GameFixture game([](OfflineServices& s) { s.system.language = "en"; });
    game.pastLoading();
    game.tap(kNameInput);
    EXPECT_EQ(game.run("type Гром bo"), "");
    EXPECT_EQ(game.node(kNameInput).textInput->value, "Гром bo");
}

TEST(ScriptRunner, TypeNeedsTextAndTypesItsSpacesToo) {
    GameFixture game([](OfflineServices& s) { s.system.language = "en"; });
    game.pastLoading();
    game.tap(kNameInput);
    EXPECT_TRUE(startsWith(game.run("type"), "type needs")) << "a type command without text";
    // The first space ends the command's name and the second already belongs to the text, so the
    // input receives " a".
    EXPECT_EQ(game.run("type  a"), "");
    EXPECT_EQ(game.node(kNameInput).textInput->value, " a");
}

TEST(ScriptRunner, ARunStopsAtTheFailingLineAndNamesIt) {
    GameFixture game(testing::namedPlayer);
    ScriptRunner runner(game.session(), 60, false, nullptr);
    // Comments, blank lines and Windows line ends count as lines of their own.
    std::istringstream script("# reach the main screen\r\n\r\nwait 1.5\r\ntap Canvas/Nope\r\nframes 100\r\n");
    std::string error;
    EXPECT_EQ(runner.run(script, error), 1);
    EXPECT_EQ(error, "script line 4: no node at path \"Canvas/Nope\"");
    // The wait of 1.5 seconds at 60 frames a second gives 90. Had the script gone on, its last
    // line would have made it 190.
    EXPECT_EQ(game.session().frameCount(), 90u) << "nothing after the failing line runs";

    // The last line has no line end and must still be read as a line.
    std::istringstream fine("frames 2\n# done");
    std::string untouched;
    EXPECT_EQ(runner.run(fine, untouched), 0);
    EXPECT_EQ(untouched, "");
}

} // namespace
} // namespace grumb
