/*
 * Drives the player-name screen through a complete game scene built by GameFixture. Input goes in
 * as script commands, taps or typed text, frames are run so the controllers react, and the tests
 * then read nodes, the stored profile and NavigationInt. The first two tests contrast a profile
 * without a name, which must enter one and lands on the main menu, with a named one, which may go
 * back and returns to the profile; the last covers what the input field accepts.
 */
#include "shell/navigation.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

using testing::GameFixture;

const char* const kConfirm = "Canvas/Screens/EditorName/Panel/Confirm";
const char* const kInput = "Canvas/Screens/EditorName/Panel/Input";

TEST(NameEntry, FirstRunAsksForANameWithoutBackOrHome) {
    GameFixture game([](OfflineServices& s) { s.system.language = "en"; });
    game.pastLoading();
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 5);
    EXPECT_TRUE(game.node("Canvas/Screens/EditorName").active);
    EXPECT_FALSE(game.node("Canvas/КнопкаНазад").active);
    EXPECT_FALSE(game.node("Canvas/КнопкаДомой").active);
    EXPECT_FALSE(game.node(kConfirm).active) << "no confirm for an empty name";
    EXPECT_TRUE(game.node(kInput).textInput->focused);
    EXPECT_EQ(game.node("Canvas/Screens/EditorName/Panel/Title").text->markup, "CHANGE NAME");

    EXPECT_EQ(game.run("type   "), "");
    game.frames(1);
    EXPECT_FALSE(game.node(kConfirm).active) << "spaces alone are no name";
    EXPECT_EQ(game.run("type Grumbo"), "");
    game.frames(1);
    game.tap(kConfirm);
    game.frames(1);
    EXPECT_EQ(game.store().getString("PlayerName"), "Grumbo");
    EXPECT_EQ(game.store().getFloat("StartGame"), 1.0f);
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 0);
    EXPECT_TRUE(game.node("Canvas/Screens/НачальноеМеню").active);
}

TEST(NameEntry, LaterNamesReturnToTheProfile) {
    GameFixture game(testing::namedPlayer);
    game.pastLoading();
    game.controller<Navigation>().NavigationInt = 5;
    game.frames(2);
    EXPECT_EQ(game.node(kInput).textInput->value, "Tester") << "the current name is there to edit";
    EXPECT_TRUE(game.node("Canvas/КнопкаНазад").active);
    game.run("key Backspace down");
    game.run("key Backspace up");
    // The typed letter is a Cyrillic о, so after Backspace has removed the final r the stored name
    // mixes two alphabets and a multi-byte character must survive the round trip.
    game.run("type о");
    game.run("key Enter down");
    game.frames(1);
    EXPECT_EQ(game.store().getString("PlayerName"), "Testeо");
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 2);
}

TEST(NameEntry, InputTakesTextButNoControlCharactersAndHasALimit) {
    GameFixture game;
    game.pastLoading();
    // The literal is split because a hex escape takes in every hex digit that follows: \x01c would
    // be one character, and the c would be lost.
    game.session().typeText("a\tb\x01"
                            "c");
    game.frames(1);
    EXPECT_EQ(game.node(kInput).textInput->value, "abc");
    // Three characters are already in the field, so 13 more fit. Each Ж takes two bytes in UTF-8,
    // so a limit counted in bytes would cut the text sooner.
    game.session().typeText("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ");
    game.frames(1);
    EXPECT_EQ(game.node(kInput).textInput->value, "abcЖЖЖЖЖЖЖЖЖЖЖЖЖ") << "16 characters at most";
}

} // namespace
} // namespace grumb
