// The chance list of the box information screen drawn with the game's own font at the panel's width:
// the runs of spaces must put every entry at the start of its own line.
#include "render/text_renderer.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"
#include "ui/node.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace grumb {
namespace {

using testing::GameFixture;

// Draws a chance list as a whole at the width the scene laid out for it, then draws its entries
// one at a time in a box far wider, and compares the columns that hold ink. Style, markup and
// width come from the live scene node, so the game must first be brought to the panel and given
// frames. The same markup is split at its runs of spaces, which pairs line i of the full drawing
// with entry i.
const char* const kChances = "Canvas/Screens/ИнформацияЯщиков/Panel/Chances";

// The ink of one drawn line: its first and last column in pixels.
struct Ink {
    int first = 0;
    int last = 0;
    int width() const { return last - first; }
};

// Draws a text with the game's text renderer in a box `widthUnits` wide and returns the ink of each line.
std::vector<Ink> drawnLines(const TextComponent& style, const std::string& markup, float widthUnits,
                            float pixelsPerUnit) {
    const int width = static_cast<int>(std::lround(widthUnits * pixelsPerUnit));
    const int height = static_cast<int>(std::lround(400.0f * pixelsPerUnit));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // This scope ends the TextRenderer before the SDL renderer it was given is destroyed
        // below.
        Log log;
        TextRenderer texts(renderer, std::filesystem::path(GRUMB_TEST_ASSETS_DIR) / "fonts", log);
        TextComponent top = style;
        // Top-left placement makes rows and columns comparable between boxes of different widths;
        // centred text would start at a column that depends on the box.
        top.valign = TextVAlign::Top;
        top.align = TextAlign::Left;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        const SDL_FRect box{0, 0, static_cast<float>(width), static_cast<float>(height)};
        texts.draw(&style, top, markup, box, pixelsPerUnit, 1.0f);
        // SDL may still hold queued draw commands, so they are flushed before the surface's pixels
        // are read directly.
        SDL_RenderFlush(renderer);
    }
    const int pixelSize = static_cast<int>(std::lround(style.fontSize * pixelsPerUnit));
    TTF_Font* font = TTF_OpenFont((std::string(GRUMB_TEST_ASSETS_DIR) + "/fonts/Play-Regular.ttf").c_str(), pixelSize);
    const int lineSkip = TTF_FontLineSkip(font);
    TTF_CloseFont(font);
    const auto* pixels = static_cast<const uint32_t*>(surface->pixels);
    // SDL gives the pitch in bytes; divided by 4 it steps whole 32-bit pixels, including padding
    // at the end of a row.
    const int pitch = surface->pitch / 4;
    std::vector<Ink> lines;
    for (int top = 0; top + lineSkip <= height; top += lineSkip) {
        // The bounds start inverted, so the first inked pixel sets both; a band without ink keeps
        // last at -1.
        Ink ink{width, -1};
        for (int y = top; y < top + lineSkip; ++y)
            for (int x = 0; x < width; ++x)
                if ((pixels[y * pitch + x] >> 24) > 96) {
                    ink.first = std::min(ink.first, x);
                    ink.last = std::max(ink.last, x);
                }
        // The first blank band ends the scan, so a gap between lines would show up as too few
        // lines.
        if (ink.last < 0) break;
        lines.push_back(ink);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return lines;
}

// The entries of a chance list: what lies between its runs of spaces.
std::vector<std::string> entriesOf(const std::string& markup) {
    std::vector<std::string> entries;
    size_t from = 0;
    while (from < markup.size()) {
        const size_t run = markup.find("  ", from);
        // Without a further run, run is npos and substr stops at the end of the text. Single
        // spaces stay inside an entry: "A 1%   B 2%" gives "A 1%" and "B 2%".
        entries.push_back(markup.substr(from, run - from));
        if (run == std::string::npos) break;
        // After trailing spaces this is npos, which ends the loop without adding an empty entry.
        from = markup.find_first_not_of(' ', run);
    }
    return entries;
}

void expectOneEntryPerLine(int language, int box, int screenWidth, int screenHeight, size_t entries) {
    SCOPED_TRACE("language " + std::to_string(language) + ", box " + std::to_string(box) + ", " +
                 std::to_string(screenWidth) + " pixels wide");
    GameFixture game([language](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setInt("Local", language);
    });
    game.session().setScreenSize(screenWidth, screenHeight);
    game.pastLoading();
    game.controller<Navigation>().NavigationInt = 6;
    game.controller<Navigation>().BoxId = box;
    game.frames(2);
    const Node& list = game.node(kChances);
    // The layout is 720 units across, so 1080 pixels give 1.5 pixels per unit.
    const float pixelsPerUnit = static_cast<float>(screenWidth) / 720.0f;
    const std::vector<Ink> lines = drawnLines(*list.text, list.text->markup, list.layout.rect.w, pixelsPerUnit);
    const std::vector<std::string> expected = entriesOf(list.text->markup);
    ASSERT_EQ(expected.size(), entries);
    ASSERT_EQ(lines.size(), entries);
    for (size_t i = 0; i < entries; ++i) {
        // At 2000 units the entry has room to stay on one line, which gives its unwrapped start
        // and width.
        const std::vector<Ink> alone = drawnLines(*list.text, expected[i], 2000.0f, pixelsPerUnit);
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(lines[i].first, alone[0].first) << "entry " << i << " does not start its line: " << expected[i];
        EXPECT_NEAR(lines[i].width(), alone[0].width(), 1) << "line " << i << " holds more than " << expected[i];
    }
}

TEST(ChanceListLayout, EveryBoxEntryStartsItsOwnLine) {
    for (int language : {1, 2}) {
        expectOneEntryPerLine(language, 1, 720, 1280, 8);
        expectOneEntryPerLine(language, 1, 1080, 2400, 8);
    }
}

TEST(ChanceListLayout, EveryCapsuleEntryStartsItsOwnLine) {
    for (int language : {1, 2}) {
        expectOneEntryPerLine(language, 4, 720, 1280, 7);
        expectOneEntryPerLine(language, 4, 1080, 2400, 7);
    }
}

} // namespace
} // namespace grumb
