// Every text of the real screens, laid out by the text renderer at the sizes of real phones in both
// languages: lines break only between words, each text fits the box it is drawn in, stays on the
// screen, and a caption on a stretched picture stays clear of the picture's rounded or pointed ends.

#include "platform/log.h"
#include "render/text_renderer.h"
#include "support/game_fixture.h"
#include "support/played_profiles.h"
#include "support/screen_tour.h"
#include "ui/markup.h"
#include "ui/node.h"

#include <SDL.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace grumb {
namespace {

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string plainText(const std::string& markup) {
    std::string plain;
    for (const TextRun& run : parseMarkup(markup)) plain += run.text;
    return plain;
}

bool insideClip(const Node& node) {
    for (const Node* n = node.parent(); n; n = n->parent())
        if (n->clipsChildren) return true;
    return false;
}

struct Check {
    TextRenderer& texts;
    float pixelsPerUnit;
    Rect screen;
    std::string where;
};

void checkTexts(const Node& node, const Check& c) {
    if (!node.active || node.opacity <= 0.001f) return;
    if (node.text && !node.text->markup.empty() && node.layout.scale.y > 0.0f && node.layout.scale.x > 0.0f &&
        node.layout.rect.w > 0.0f) {
        // Measured as the renderer draws it: in the unscaled box, at the node's scale.
        const Vec2 s = node.layout.scale;
        const Rect& box = node.layout.rect;
        const auto m =
            c.texts.measureText(*node.text, node.text->markup, box.w / s.x, box.h / s.y, c.pixelsPerUnit * s.y);
        std::string joined;
        for (const std::string& line : m.lines) joined += line + " ";
        const std::string what = c.where + ": " + node.path() + " (\"" + node.text->markup + "\")";
        EXPECT_EQ(words(joined), words(plainText(node.text->markup))) << what << " breaks inside a word";
        EXPECT_TRUE(m.fits) << what << " needs " << m.width << "x" << m.height << " in a box of " << box.w / s.x << "x"
                            << box.h / s.y;
        // Where the text's ink lies across its box.
        const float inkW = std::min(m.width * s.x, box.w);
        const float inkX = node.text->align == TextAlign::Left    ? box.x
                           : node.text->align == TextAlign::Right ? box.x + box.w - inkW
                                                                  : box.x + (box.w - inkW) * 0.5f;
        // A text wholly off the screen waits there to slide in; one the edge cuts is a fault.
        const bool onScreen = inkX + inkW > c.screen.x && inkX < c.screen.x + c.screen.w &&
                              box.y + box.h > c.screen.y && box.y < c.screen.y + c.screen.h;
        if (onScreen && !insideClip(node)) {
            EXPECT_TRUE(inkX >= c.screen.x - 1 && inkX + inkW <= c.screen.x + c.screen.w + 1 &&
                        box.y >= c.screen.y - 1 && box.y + box.h <= c.screen.y + c.screen.h + 1)
                << what << " runs off the screen: " << inkX << ".." << inkX + inkW << " x " << box.y << ".."
                << box.y + box.h;
        }
        // A caption on a stretched picture (a button, a ribbon, a plate) stays between its ends.
        const Node* parent = node.parent();
        if (parent && parent->image && !parent->image->picture.empty()) {
            const float* slice = parent->image->slice;
            const Rect& p = parent->layout.rect;
            const float cx = box.x + box.w * 0.5f, cy = box.y + box.h * 0.5f;
            const bool onIt = cx > p.x && cx < p.x + p.w && cy > p.y && cy < p.y + p.h;
            if (onIt && (slice[0] > 0 || slice[2] > 0)) {
                const float left = p.x + slice[0] * parent->layout.scale.x * 0.5f;
                const float right = p.x + p.w - slice[2] * parent->layout.scale.x * 0.5f;
                EXPECT_TRUE(inkX >= left - 1 && inkX + inkW <= right + 1)
                    << what << " spills onto the ends of " << parent->path() << ": " << inkX << ".." << inkX + inkW
                    << " on " << left << ".." << right;
            }
        }
    }
    for (const auto& child : node.children()) checkTexts(*child, c);
}

// The text renderer on a small software canvas: it measures texts as the game draws them.
struct TextMeasure {
    // The canvas outlives the renderer's textures: its members go last.
    struct Canvas {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ~Canvas() {
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    } canvas;
    Log log;
    TextRenderer texts{canvas.renderer, std::filesystem::path(GRUMB_TEST_ASSETS_DIR) / "fonts", log};
};

TEST(TextFit, EveryScreenTextFitsAndWrapsBetweenWords) {
    TextMeasure measure;
    ASSERT_TRUE(measure.texts.ready());
    TextRenderer& texts = measure.texts;
    {
        testing::walkTour({"ru", "en"}, [&](testing::GameFixture& game, const testing::TourStop& stop) {
            checkTexts(game.scene().root(), {texts, static_cast<float>(stop.frameWidth) / game.scene().canvas.w,
                                             game.scene().canvas, stop.where});
        });
    }
}

// The chance lists are one text whose entries are kept apart by runs of spaces: the list's width
// must break every run and no entry, in both languages, at every size, for small and large odds.
TEST(TextFit, ChanceListsShowEachEntryOnItsOwnLine) {
    TextMeasure measure;
    ASSERT_TRUE(measure.texts.ready());
    TextRenderer& texts = measure.texts;
    {
        const std::string tabs = "Canvas/Screens/ИнформацияЯщиков/Panel/Tab";
        // A new player, a lucky one (two-digit odds for every rarity) and one who owns every fighter.
        const std::pair<const char*, testing::GameFixture::Prepare> players[] = {
            {"new", [](OfflineServices&) {}},
            {"lucky", [](OfflineServices& s) { s.store.setInt("GloobLoocShans", 60); }},
            {"late", testing::lateGamePlayer},
        };
        for (const auto& [player, prepare] : players) {
            for (const char* language : {"ru", "en"}) {
                for (const auto& [width, height] : testing::tourSizes()) {
                    testing::GameFixture game([&](OfflineServices& s) {
                        testing::namedPlayer(s);
                        prepare(s);
                        s.system.language = language;
                    });
                    const int frameWidth = testing::frameScreen(game, width, height);
                    game.pastLoading();
                    game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
                    game.wait(1.0f);
                    game.tap("Canvas/Screens/Магазин/Offers/StoreBox/Picture");
                    game.wait(1.0f);
                    for (const auto& [tab, entries] : {std::pair{1, 8}, std::pair{4, 7}}) {
                        game.tap(tabs + std::to_string(tab));
                        game.frames(2);
                        const Node& list = game.node("Canvas/Screens/ИнформацияЯщиков/Panel/Chances");
                        const auto m =
                            texts.measureText(*list.text, list.text->markup, list.layout.rect.w, list.layout.rect.h,
                                              static_cast<float>(frameWidth) / game.scene().canvas.w);
                        std::vector<std::string> lines;
                        for (const std::string& line : m.lines)
                            if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
                        const std::string where = std::string(player) + " " + language + " " + std::to_string(width) +
                                                  "x" + std::to_string(height) + " tab " + std::to_string(tab);
                        EXPECT_EQ(lines.size(), static_cast<size_t>(entries)) << where;
                        for (const std::string& line : lines)
                            EXPECT_EQ(line.substr(line.find_last_not_of(' ')), "%") << where << ": \"" << line << "\"";
                        EXPECT_TRUE(m.fits) << where;
                    }
                }
            }
        }
    }
}

// The check itself: an offer name too long for its box on the pass's purchase panel is reported.
TEST(TextFit, AnOverflowingTextIsReported) {
    TextMeasure measure;
    ASSERT_TRUE(measure.texts.ready());
    TextRenderer& texts = measure.texts;
    {
        testing::GameFixture game(testing::namedPlayer);
        const int frameWidth = testing::frameScreen(game, 720, 1280);
        game.pastLoading();
        game.tap("Canvas/Screens/НачальноеМеню/Menu/Pass");
        game.wait(1.0f);
        game.tap("Canvas/Screens/GrumbPass/Tracks/Activate");
        game.wait(1.0f);
        const Check check{texts, static_cast<float>(frameWidth) / game.scene().canvas.w, game.scene().canvas,
                          "planted"};
        checkTexts(game.scene().root(), check);
        game.node("Canvas/Screens/GrumbPass/PanelBuyGp/Panel/Bundle/Label")
            .text->set("THE GRUMB PASS BUNDLE: THE WHOLE PAID TRACK, TEN TIERS AT ONCE AND EVERY REWARD OF THE SEASON, "
                       "ALL FOR THE PRICE OF ONE");
        ::testing::TestPartResultArray reported;
        {
            ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &reported);
            checkTexts(game.scene().root(), check);
        }
        bool named = false;
        for (int i = 0; i < reported.size(); ++i) {
            const std::string message = reported.GetTestPartResult(i).message();
            named = named ||
                    (message.find("Bundle/Label") != std::string::npos && message.find(" needs ") != std::string::npos);
        }
        EXPECT_TRUE(named) << "the overflowing offer name is reported";
    }
}

TEST(TextFit, LongWordsShrinkInsteadOfBreaking) {
    TextMeasure measure;
    ASSERT_TRUE(measure.texts.ready());
    TextRenderer& texts = measure.texts;
    {
        TextComponent style;
        style.fontSize = 24;
        style.wrap = true;
        for (const std::string text : {"Чтобы разблокировать, открывай ящики!", "To unlock, open boxes!",
                                       "Разблокировать", "Бара<COLOR=#ff0000>н</COLOR> можно"}) {
            const auto m = texts.measureText(style, text, 150, 200, 1.0417f);
            std::string joined;
            for (const std::string& line : m.lines) joined += line + " ";
            EXPECT_EQ(words(joined), words(plainText(text))) << text;
            EXPECT_TRUE(m.fits) << text;
            EXPECT_LE(m.width, 151.0f) << text;
        }
    }
}

} // namespace
} // namespace grumb
