// Counters drawn from kept glyphs: they must look as the same number laid out by SDL_ttf does, on
// every style the game's counters use, and a counting number must lay out nothing new.

#include "platform/log.h"
#include "render/text_renderer.h"
#include "support/software_canvas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace grumb {
namespace {

// Compares two ways of drawing a number with TextRenderer: composed from kept glyphs, and laid out
// as ordinary text. The first test draws each number both ways on identical gradient canvases and
// compares the pixels. The second keeps drawing changing numbers for one owner and watches the
// renderer's counters to see that the texture is reused, then checks which texts are left to the
// layout. The numbersComposed and texturesBuilt counters tell which path a draw took, so they are
// read before and after it.
constexpr int kCanvasW = 720;
constexpr int kCanvasH = 360;

// The game's software canvas with a backdrop of changing colours, so that a wrong blend of the
// outline or the fill shows.
struct GradientCanvas : testing::SoftwareCanvas {
    // ARGB8888 packs a pixel as 0xAARRGGBB in a Uint32, which the shifts in clear() and the
    // whole-word read in at() rely on.
    GradientCanvas() : SoftwareCanvas(kCanvasW, kCanvasH, SDL_PIXELFORMAT_ARGB8888) {}
    // Writes straight into the surface, so both canvases start from exactly the same pixels. Red
    // climbs from 0 to 254 across the width, green rises by 7 a row and wraps (row 36 has 252, row
    // 37 has 3), and blue stays at 0x60. The pitch counts bytes, so the row is found through a
    // Uint8 pointer before the cast.
    void clear() {
        for (int y = 0; y < kCanvasH; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < kCanvasW; ++x)
                row[x] = 0xFF000000u | static_cast<Uint32>((x * 255 / kCanvasW) << 16) |
                         static_cast<Uint32>(((y * 7) & 0xFF) << 8) | 0x60u;
        }
    }
    Uint32 at(int x, int y) const {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
    }
};

std::filesystem::path fonts() {
    return std::filesystem::path(GRUMB_TEST_ASSETS_DIR) / "fonts";
}

// The largest gap in a single byte of the two pixels, alpha included, not their sum: 0xFF102030
// against 0xFF132031 gives 3.
int channelDifference(Uint32 a, Uint32 b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// Rounds each channel to the nearest byte, so {1, 0.85, 0.2, 1} becomes #ffd933ff. The clamp keeps
// every channel to two digits, so the text takes 9 characters and its terminator and fits the
// buffer.
std::string hexColour(const Color& c) {
    char text[16];
    const auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    return text;
}

TEST(NumberGlyphs, CountersLookAsTheLaidOutTextOnEveryCounterStyle) {
    GradientCanvas composedCanvas;
    GradientCanvas laidOutCanvas;
    ASSERT_NE(composedCanvas.renderer, nullptr);
    Log log;
    TextRenderer composed(composedCanvas.renderer, fonts(), log);
    TextRenderer laidOut(laidOutCanvas.renderer, fonts(), log);
    ASSERT_TRUE(composed.ready());

    struct Style {
        float fontSize;
        float pixelsPerUnit;
        bool bold;
        bool outline;
        Color color;
    };
    const Style styles[] = {
        {36, 1.0f, true, true, Color::white()},          // the counters over pictures
        {36, 1.5f, true, true, {1.0f, 0.85f, 0.2f, 1}},  // a 1080-wide screen
        {24, 1.0f, false, false, {0.2f, 0.9f, 0.4f, 1}}, // plain text on a panel
        {64, 1.0f, true, true, {1, 1, 1, 0.8f}},         // a translucent amount
        {90, 1.0f, false, true, {0.9f, 0.3f, 0.3f, 1}},  // a reveal's amount, large
        {14, 1.0f, true, false, Color::white()},         // the smallest labels
    };
    // Besides digits, these cover the signs a counter may hold, including the E of an exponent. A
    // letter elsewhere, as in the x12 of the next test, sends the text to the layout.
    const char* numbers[] = {"0", "7", "1234567", "12/30", "1.234568E+07", "-45%", "+150", "10:59", "3,5"};
    for (const Style& style : styles) {
        for (const char* number : numbers) {
            SCOPED_TRACE(std::string(number) + " at " + std::to_string(style.fontSize) + " x " +
                         std::to_string(style.pixelsPerUnit) + (style.outline ? ", outlined" : "") +
                         (style.bold ? ", bold" : ""));
            TextComponent text;
            text.fontSize = style.fontSize;
            text.bold = style.bold;
            text.outline = style.outline;
            text.color = style.color;
            // The same number in a tag of the element's own colour takes the normal layout and draws
            // the same run.
            const std::string tagged = "<COLOR=" + hexColour(style.color) + ">" + number + "</COLOR>";
            const SDL_FRect box{10, 10, 700, 300};
            composedCanvas.clear();
            laidOutCanvas.clear();
            // Taken before each draw because the count runs on over all styles and numbers.
            // Successive numbers differ under the same owner, so each draw has to add exactly one
            // composition.
            const uint64_t before = composed.numbersComposed();
            composed.draw(&style, text, number, box, style.pixelsPerUnit, 1.0f);
            laidOut.draw(&style, text, tagged, box, style.pixelsPerUnit, 1.0f);
            EXPECT_EQ(composed.numbersComposed(), before + 1) << "drawn from kept glyphs";
            int differing = 0;
            int worst = 0;
            for (int y = 0; y < kCanvasH; ++y)
                for (int x = 0; x < kCanvasW; ++x) {
                    const Uint32 a = composedCanvas.at(x, y);
                    const Uint32 b = laidOutCanvas.at(x, y);
                    const int d = channelDifference(a, b);
                    worst = std::max(worst, d);
                    if (d > 3) ++differing;
                }
            // The same pixels, but for the rounding of SDL's blend of the outline and the fill.
            EXPECT_EQ(differing, 0) << "worst difference " << worst;
        }
    }
}

TEST(NumberGlyphs, ACountingNumberKeepsItsTextureAndOtherTextsTakeTheLayout) {
    GradientCanvas canvas;
    Log log;
    TextRenderer texts(canvas.renderer, fonts(), log);
    TextComponent text;
    text.fontSize = 40;
    text.outline = true;
    const SDL_FRect box{0, 0, 400, 80};
    int owner = 0;
    // Goes 0, 7, 14 and on to 294, so the number has grown from one digit to three before the kept
    // bytes are noted. The second loop stays within three digits, from 300 to 999, and must fit in
    // what is already there.
    for (int n = 0; n <= 300; n += 7) texts.draw(&owner, text, std::to_string(n), box, 1.0f, 1.0f);
    const std::size_t bytes = texts.keptBytes();
    const uint64_t built = texts.texturesBuilt();
    for (int n = 300; n < 1000; n += 3) texts.draw(&owner, text, std::to_string(n), box, 1.0f, 1.0f);
    EXPECT_EQ(texts.keptBytes(), bytes) << "the number's texture is reused";
    // The renderer is new and has drawn only numbers so far, so equal totals mean that no draw
    // fell back to the layout. This has to be checked before the cases below, which build textures
    // without composing.
    EXPECT_EQ(texts.numbersComposed(), texts.texturesBuilt()) << "every number composed from kept glyphs";
    // The build count rises although the bytes stay the same: it counts each time a texture is
    // filled, not only new memory.
    EXPECT_GT(texts.texturesBuilt(), built);

    struct Case {
        const char* what;
        std::string markup;
        float boxW;
    };
    const Case laidOut[] = {
        {"a word", "x12", 400},
        {"a number with a space", "12 345", 400},
        {"markup", "<size=20>12</size>", 400},
        {"a number too wide for its box, which shrinks", "123456789012", 60},
        {"Cyrillic", "12 шт", 400},
    };
    for (const Case& c : laidOut) {
        SCOPED_TRACE(c.what);
        const uint64_t composedBefore = texts.numbersComposed();
        const uint64_t builtBefore = texts.texturesBuilt();
        int other = 0;
        texts.draw(&other, text, c.markup, {0, 0, c.boxW, 80}, 1.0f, 1.0f);
        EXPECT_EQ(texts.numbersComposed(), composedBefore);
        EXPECT_EQ(texts.texturesBuilt(), builtBefore + 1);
    }
}

} // namespace
} // namespace grumb
