// Characters the game's font lacks (emoji typed into a name) are drawn by the fallback font, and the
// name's limit counts them as the player sees them.

#include "platform/log.h"
#include "render/text_renderer.h"
#include "support/game_fixture.h"
#include "support/software_canvas.h"
#include "ui/components.h"
#include "ui/node.h"
#include "ui/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace grumb {
namespace {

// The pixels of `markup` drawn white on black in a 200 x 80 box.
std::vector<Uint8> drawn(const std::string& markup) {
    testing::SoftwareCanvas canvas(200, 80);
    canvas.clear();
    Log log;
    TextRenderer texts(canvas.renderer, std::filesystem::path(GRUMB_TEST_ASSETS_DIR) / "fonts", log);
    TextComponent style;
    style.fontSize = 48;
    style.wrap = false;
    static int owner = 0;
    texts.draw(&owner, style, markup, SDL_FRect{0, 0, 200, 80}, 1.0f, 1.0f);
    return canvas.pixels();
}

TEST(TextFallback, EmojiAreDrawnEachAsItselfBesideTheGamesOwnLetters) {
    // With no glyph for them, two different emoji would both come out as the font's empty box.
    const std::vector<Uint8> grinning = drawn("\xF0\x9F\x98\x80"); // U+1F600
    const std::vector<Uint8> thumbsUp = drawn("\xF0\x9F\x91\x8D"); // U+1F44D
    const std::vector<Uint8> nothing = drawn(" ");
    EXPECT_NE(grinning, thumbsUp);
    EXPECT_NE(grinning, nothing) << "the emoji is drawn";
    // A variation selector after an emoji draws nothing of its own.
    EXPECT_EQ(drawn("\xF0\x9F\x98\x80\xEF\xB8\x8F"), grinning);
}

TEST(TextFallback, ANameCountsWhatThePlayerSeesAsOneCharacter) {
    struct Case {
        const char* text;
        size_t visible;
        const char* afterBackspace;
    };
    const Case cases[] = {
        {"Грумбо", 6, "Грумб"},
        {"A\xF0\x9F\x98\x80", 2, "A"},                 // an emoji
        {"A\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 2, "A"}, // with a skin tone
        {"\xE2\x9D\xA4\xEF\xB8\x8F", 1, ""},           // with a variation selector
        {"\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA\xF0\x9F\x87\xAB", 2,
         "\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA"},                    // a flag and a half
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", 1, ""}, // two joined by a joiner
        {"e\xCC\x81", 1, ""},                                    // a combining accent
        {"\xFF"
         "a",
         2, "\xFF"}, // a stray byte counts alone
    };
    for (const Case& c : cases) {
        EXPECT_EQ(visibleLength(c.text), c.visible) << c.text;
        std::string text = c.text;
        popVisible(text);
        EXPECT_EQ(text, c.afterBackspace) << c.text;
    }
}

TEST(TextFallback, TheNameEntryTakesSixteenCharactersAsSeenAndDeletesAWholeEmoji) {
    testing::GameFixture game;
    game.pastLoading();
    const TextInputComponent& field = *game.node("Canvas/Screens/EditorName/Panel/Input").textInput;
    std::string sixteen;
    for (int i = 0; i < 8; ++i) sixteen += "a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"; // 8 letters, 8 toned thumbs
    ASSERT_EQ(game.run("type " + sixteen + "bc"), "");
    EXPECT_EQ(field.value, sixteen) << "16 characters as seen, the rest refused";
    ASSERT_EQ(game.run("key Backspace down"), "");
    ASSERT_EQ(game.run("key Backspace up"), "");
    EXPECT_EQ(field.value, sixteen.substr(0, sixteen.size() - 8)) << "the thumb and its tone go together";
}

} // namespace
} // namespace grumb
