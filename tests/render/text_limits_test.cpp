// Texts far larger than any texture (a name of a hundred thousand letters edited into the profile, a
// news text of one 8 KB word): laid out and cut with an ellipsis once, then drawn from the cache.

#include "platform/log.h"
#include "render/scene_renderer.h"
#include "render/text_renderer.h"
#include "support/game_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace grumb {
namespace {

// Feeds the text renderer texts that no texture could hold and checks the result from two sides:
// the measured lines must stay within the texture limit and end in an ellipsis, and repeated
// drawing must not raise the count of textures built. Short texts go through the same measuring
// and must come out without an ellipsis. The last test takes the whole path, from a stored player
// name through the game's scene to the scene renderer. All of it draws into a software canvas in
// memory, so no window is needed.
constexpr const char* kEllipsis = "\xE2\x80\xA6";

std::string repeated(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

bool endsWith(const std::string& text, const std::string& end) {
    // The length is compared first because the subtraction is unsigned: for a text shorter than
    // the ending it would wrap round to a huge offset.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The surface is declared before the renderer because members are initialised in that order and
// the renderer draws into the surface. The destructor goes the other way round for the same
// reason.
struct SoftwareCanvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SoftwareCanvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

TEST(TextLimits, HugeTextsAreCutOnceToTheTextureAndThenDrawnFromTheCache) {
    SoftwareCanvas canvas;
    ASSERT_NE(canvas.renderer, nullptr);
    Log log;
    TextRenderer texts(canvas.renderer, std::filesystem::path(GRUMB_TEST_ASSETS_DIR) / "fonts", log);
    ASSERT_TRUE(texts.ready());
    const int limit = texts.textureLimit();
    ASSERT_GT(limit, 0);
    ASSERT_LE(limit, TextRenderer::kTextureLimitCap);

    struct Case {
        const char* what;
        std::string markup;
        bool wrap;
    };
    const Case cases[] = {
        {"a 100 000-letter name", repeated("Ж", 100000), false},
        {"an 8 KB one-word news text", repeated("w", 8192), true},
        {"a coloured giant word", "<COLOR=#ff0000>" + repeated("ab", 20000) + "</COLOR>" + repeated("cd", 20000),
         false},
        {"30 000 short words", repeated("слово ", 30000), true},
    };
    for (const Case& c : cases) {
        TextComponent style;
        style.fontSize = 40;
        style.wrap = c.wrap;
        const auto m = texts.measureText(style, c.markup, 600, 80, 1.5f);
        ASSERT_FALSE(m.lines.empty()) << c.what;
        // Measured sizes come before scaling, so they are multiplied by the 1.5 given to
        // measureText to get pixels. With a limit of 4096 a width of up to 2731.3 would pass; the
        // extra pixel leaves room for rounding.
        EXPECT_LE(m.width * 1.5f, static_cast<float>(limit) + 1.0f) << c.what;
        EXPECT_LE(m.height * 1.5f, static_cast<float>(limit) + 1.0f) << c.what;
        EXPECT_TRUE(endsWith(m.lines.back(), kEllipsis)) << c.what << " ends in \"" << m.lines.back().substr(0, 40);
        EXPECT_FALSE(m.fits) << c.what;

        // Counted after the measuring, so that the difference covers the ten drawn frames alone:
        // the first may build one texture, the other nine none.
        const uint64_t before = texts.texturesBuilt();
        for (int frame = 0; frame < 10; ++frame) {
            texts.draw(&c, style, c.markup, SDL_FRect{60, 100, 900, 120}, 1.5f, 1.0f);
            texts.endFrame();
        }
        EXPECT_EQ(texts.texturesBuilt(), before + 1) << c.what << " is laid out once";
    }
}

TEST(TextLimits, ShortTextsAreNeverCut) {
    SoftwareCanvas canvas;
    Log log;
    TextRenderer texts(canvas.renderer, std::filesystem::path(GRUMB_TEST_ASSETS_DIR) / "fonts", log);
    TextComponent style;
    style.fontSize = 32;
    for (const std::string text : {"Tester", "Очень длинное имя игрока без пробелов", "...", "a b c"}) {
        const auto m = texts.measureText(style, text, 300, 60, 1.0f);
        std::string joined;
        for (const std::string& line : m.lines) joined += line;
        // The lines are joined so that an ellipsis on any of them is found. The text of three full
        // stops passes because the ellipsis is a single character of its own.
        EXPECT_EQ(joined.find(kEllipsis), std::string::npos) << text;
    }
}

TEST(TextLimits, AHugeNameFromTheProfileIsRenderedOnceOnTheMainScreen) {
    testing::GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setString("PlayerName", repeated("Ж", 100000));
    });
    game.pastLoading();
    SoftwareCanvas canvas;
    ASSERT_NE(canvas.renderer, nullptr);
    Log log;
    SceneRenderer renderer(canvas.renderer, GRUMB_TEST_ASSETS_DIR, log);
    renderer.render(game.scene(), 720, 1280);
    const uint64_t first = renderer.texts().texturesBuilt();
    // Without this check a renderer that built no text at all would pass the comparison below as
    // zero against zero.
    ASSERT_GT(first, 0u);
    for (int frame = 0; frame < 5; ++frame) renderer.render(game.scene(), 720, 1280);
    EXPECT_EQ(renderer.texts().texturesBuilt(), first) << "an unchanged frame renders no text again";
}

} // namespace
} // namespace grumb
