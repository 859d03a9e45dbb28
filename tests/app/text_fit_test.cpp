// Every text of the real screens, laid out by the text renderer at the sizes of real phones in both
// languages: lines break only between words, and each text fits the box it is drawn in.

#include "app/text_renderer.h"
#include "platform/log.h"
#include "support/game_fixture.h"
#include "ui/markup.h"
#include "ui/node.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace grumb {
namespace {

// Splits on whitespace, so line breaks, repeated spaces and a trailing space leave no trace in the
// list. Two texts compare equal when they hold the same words in the same order, wherever their
// lines break.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Joins the text of the runs with nothing between them, so a tag inside a word does not split it:
// "Бара<COLOR=#ff0000>н</COLOR> можно" gives "Баран можно", two words.
std::string plainText(const std::string& markup) {
    std::string plain;
    for (const TextRun& run : parseMarkup(markup)) plain += run.text;
    return plain;
}

// The paths are tapped in order in a fresh game; an empty list stays on the main screen.
struct Screens {
    const char* name;
    std::vector<std::string> taps; // from the main screen
};

// Walks the tree depth first. An inactive node ends the walk for its whole subtree, so texts that
// are not shown are not measured.
void checkTexts(const Node& node, TextRenderer& texts, float pixelsPerUnit, const std::string& where) {
    if (!node.active) return;
    // The scale checks also guard the divisions below: a node scaled to zero on either axis is
    // passed over, but its children are still visited.
    if (node.text && !node.text->markup.empty() && node.layout.scale.y > 0.0f && node.layout.scale.x > 0.0f &&
        node.layout.rect.w > 0.0f) {
        // Measured as the renderer draws it: in the unscaled box, at the node's scale.
        const Vec2 s = node.layout.scale;
        // A rect 300 wide at scale 1.5 is measured as a box of 200, with 1.5 times the pixels per
        // unit if the vertical scale is the same.
        const auto m = texts.measureText(*node.text, node.text->markup, node.layout.rect.w / s.x,
                                         node.layout.rect.h / s.y, pixelsPerUnit * s.y);
        // The space added after each line exposes a bad break: "boxes" split into "box" and "es"
        // joins to "box es", two words where the source has one.
        std::string joined;
        for (const std::string& line : m.lines) joined += line + " ";
        EXPECT_EQ(words(joined), words(plainText(node.text->markup)))
            << where << ": " << node.path() << " breaks inside a word";
        EXPECT_TRUE(m.fits) << where << ": " << node.path() << " (\"" << node.text->markup << "\") needs " << m.width
                            << "x" << m.height << " in a box of " << node.layout.rect.w / s.x << "x"
                            << node.layout.rect.h / s.y;
    }
    for (const auto& child : node.children()) checkTexts(*child, texts, pixelsPerUnit, where);
}

TEST(TextFit, EveryScreenTextFitsAndWrapsBetweenWords) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        // The inner scope destroys the text renderer, then the log, before the SDL renderer goes
        // below.
        Log log;
        TextRenderer texts(renderer, std::filesystem::path(GRUMB_TEST_ASSETS_DIR) / "fonts", log);
        ASSERT_TRUE(texts.ready());
        const Screens screens[] = {
            {"main", {}},
            {"fighters", {"Canvas/Screens/НачальноеМеню/Menu/Fighters"}},
            {"store", {"Canvas/Screens/НачальноеМеню/Menu/Store"}},
            {"box information",
             {"Canvas/Screens/НачальноеМеню/Menu/Store", "Canvas/Screens/Магазин/Offers/StoreMegaBox/Picture"}},
        };
        for (const char* language : {"ru", "en"}) {
            for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{750, 1334}, std::pair{1080, 2400}}) {
                for (const Screens& screen : screens) {
                    testing::GameFixture game([&](OfflineServices& s) {
                        testing::namedPlayer(s);
                        s.system.language = language;
                    });
                    game.session().setScreenSize(width, height);
                    game.pastLoading();
                    for (const std::string& path : screen.taps) {
                        game.tap(path);
                        // The next path may lie on the screen this tap opens, as the box picture
                        // does in the store.
                        game.wait(1.0f);
                    }
                    game.frames(2);
                    const std::string where = std::string(language) + " " + std::to_string(width) + "x" +
                                              std::to_string(height) + " " + screen.name;
                    // Window pixels for one canvas unit: 1080 pixels over a canvas 720 units wide
                    // give 1.5.
                    checkTexts(game.scene().root(), texts, static_cast<float>(width) / game.scene().canvas.w, where);
                }
            }
        }
    }
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST(TextFit, LongWordsShrinkInsteadOfBreaking) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        Log log;
        TextRenderer texts(renderer, std::filesystem::path(GRUMB_TEST_ASSETS_DIR) / "fonts", log);
        TextComponent style;
        style.fontSize = 24;
        style.wrap = true;
        for (const std::string text : {"Чтобы разблокировать, открывай ящики!", "To unlock, open boxes!",
                                       "Разблокировать", "Бара<COLOR=#ff0000>н</COLOR> можно"}) {
            // The scale is that of a 750 pixel wide phone on a 720 unit canvas, 750 / 720 =
            // 1.0417.
            const auto m = texts.measureText(style, text, 150, 200, 1.0417f);
            std::string joined;
            for (const std::string& line : m.lines) joined += line + " ";
            EXPECT_EQ(words(joined), words(plainText(text))) << text;
            EXPECT_TRUE(m.fits) << text;
            // One unit above the box width of 150 is tolerated.
            EXPECT_LE(m.width, 151.0f) << text;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
} // namespace grumb
