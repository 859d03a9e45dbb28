// The software renderer's own composition loops must draw what SDL's software renderer draws: the
// backdrop is composed by them and the rest of the frame by SDL, and the window's frame is compared
// with the headless one pixel for pixel.

#include "render/picture_raster.h"
#include "render/pixel_loops.h"
#include "support/software_canvas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace grumb {
namespace {

// Draws the same thing twice, once through SDL's renderer onto a canvas and once through
// copyPixels or blendFill into a plain vector, and compares the two channel by channel. Both sides
// start from the same noise, so a difference can come just from the drawing. A second test needs
// no SDL drawing: it paints far past a small clip and looks for changed pixels outside it. All
// buffers share one size, with rows of kW * 4 bytes.
constexpr int kW = 96;
constexpr int kH = 48;

// Pixels of every alpha, fully clear and fully opaque ones among them, from a fixed seed.
std::vector<Uint32> noise(std::uint32_t seed) {
    std::vector<Uint32> out(static_cast<size_t>(kW) * kH);
    for (size_t i = 0; i < out.size(); ++i) {
        // Unsigned arithmetic wraps at 32 bits, which keeps the sequence the same on every
        // platform, so a failure can be repeated.
        seed = seed * 1664525u + 1013904223u;
        Uint32 alpha = seed >> 24;
        if (i % 7 == 0) alpha = 255;
        // Comes after the opaque rule and wins where both apply: pixels 0 and 77 end up clear, not
        // opaque.
        if (i % 11 == 0) alpha = 0;
        out[i] = alpha << 24 | ((seed >> 4) & 0xffffffu);
    }
    return out;
}

// Compares byte by byte, alpha included, so the order of the channels does not matter: 0x10
// against 0x0e in one of them gives 2. The casts to int keep a negative difference from wrapping
// before abs sees it.
int largestDifference(const Uint32* a, const Uint32* b, size_t count) {
    int most = 0;
    for (size_t i = 0; i < count; ++i)
        for (int shift = 0; shift < 32; shift += 8)
            most = std::max(
                most, std::abs(static_cast<int>((a[i] >> shift) & 0xffu) - static_cast<int>((b[i] >> shift) & 0xffu)));
    return most;
}

TEST(PixelLoops, CopiesAndFillsComeOutAsSdlsSoftwareRendererDrawsThem) {
    testing::SoftwareCanvas canvas(kW, kH);
    ASSERT_NE(canvas.renderer, nullptr);
    const std::vector<Uint32> texels = noise(7);
    const std::vector<Uint32> beneath = noise(99);
    SDL_Texture* texture = SDL_CreateTexture(canvas.renderer, kTexturePixelFormat, SDL_TEXTUREACCESS_STREAMING, kW, kH);
    ASSERT_NE(texture, nullptr);
    SDL_UpdateTexture(texture, nullptr, texels.data(), kW * 4);
    // The loops may only read through this view: the cast takes the const off texels merely to fit
    // the pointer type.
    const PixelView from{reinterpret_cast<Uint8*>(const_cast<Uint32*>(texels.data())), kW * 4, kW, kH};
    const SDL_Rect all{0, 0, kW, kH};
    // Puts the noise back on the canvas before each draw, or a blend would land on the previous
    // case's result. Copying in one block relies on the surface's rows having no padding between
    // them.
    auto start = [&] {
        std::memcpy(canvas.surface->pixels, beneath.data(), beneath.size() * 4);
        return beneath;
    };
    struct Case {
        const char* name;
        CopyStyle style;
        SDL_Rect dst;
        int tolerance; // SDL rounds an unmodulated blend its own way on other CPUs
    };
    // The last case shifts the copy 13 pixels left and 9 down: canvas column 0 shows texel column
    // 13, while columns 83 to 95 and rows 0 to 8 must keep what was beneath.
    const Case cases[] = {
        {"blended", {255, 255, 255, 255, true}, {0, 0, kW, kH}, 2},
        {"blended, faded", {255, 255, 255, 140, true}, {0, 0, kW, kH}, 0},
        {"blended, tinted and faded", {200, 90, 40, 99, true}, {0, 0, kW, kH}, 0},
        {"copied", {255, 255, 255, 255, false}, {0, 0, kW, kH}, 0},
        {"copied, faded", {255, 255, 255, 120, false}, {0, 0, kW, kH}, 0},
        {"copied over the edge", {255, 255, 255, 255, false}, {-13, 9, kW, kH}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        SDL_SetTextureColorMod(texture, c.style.r, c.style.g, c.style.b);
        SDL_SetTextureAlphaMod(texture, c.style.a);
        SDL_SetTextureBlendMode(texture, c.style.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderCopy(canvas.renderer, texture, nullptr, &c.dst);
        // SDL may queue its draws, so the surface's pixels can be compared only after a flush.
        SDL_RenderFlush(canvas.renderer);
        std::vector<Uint32> own = beneath;
        // The first rectangle is the clip on the output, the second the part of the source to
        // take.
        copyPixels({reinterpret_cast<Uint8*>(own.data()), kW * 4, kW, kH}, all, from, all, c.dst, c.style);
        EXPECT_LE(largestDifference(static_cast<const Uint32*>(canvas.surface->pixels), own.data(), own.size()),
                  c.tolerance);
    }
    // A stretch samples the texel SDL's unfiltered stretch samples (copied, so that no blend rounds).
    {
        SCOPED_TRACE("stretched");
        start();
        // Sets every modifier again so that this block does not depend on which case came last in
        // the table.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        const SDL_Rect part{5, 3, 41, 29};
        // 41 columns spread over 90 and 29 rows over 44 are uneven ratios, so texels repeat an
        // irregular number of times. Neighbouring noise texels differ, which makes a sample taken
        // one texel off show up.
        const SDL_Rect stretched{2, 1, 90, 44};
        SDL_RenderCopy(canvas.renderer, texture, &part, &stretched);
        SDL_RenderFlush(canvas.renderer);
        std::vector<Uint32> own = beneath;
        copyPixels({reinterpret_cast<Uint8*>(own.data()), kW * 4, kW, kH}, all, from, part, stretched,
                   CopyStyle{255, 255, 255, 255, false});
        EXPECT_EQ(largestDifference(static_cast<const Uint32*>(canvas.surface->pixels), own.data(), own.size()), 0);
    }
    // A middling alpha, a fully opaque one and the faintest that still blends; each must match SDL
    // exactly, rounding included.
    for (const SDL_Color shade : {SDL_Color{10, 20, 30, 140}, SDL_Color{200, 0, 90, 255}, SDL_Color{1, 2, 3, 1}}) {
        SCOPED_TRACE("fill " + std::to_string(shade.a));
        start();
        SDL_SetRenderDrawBlendMode(canvas.renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(canvas.renderer, shade.r, shade.g, shade.b, shade.a);
        SDL_RenderFillRect(canvas.renderer, nullptr);
        SDL_RenderFlush(canvas.renderer);
        std::vector<Uint32> own = beneath;
        blendFill({reinterpret_cast<Uint8*>(own.data()), kW * 4, kW, kH}, all, all, shade);
        EXPECT_EQ(largestDifference(static_cast<const Uint32*>(canvas.surface->pixels), own.data(), own.size()), 0);
    }
    SDL_DestroyTexture(texture);
}

TEST(PixelLoops, DrawsOnlyInsideTheClip) {
    std::vector<Uint32> canvas(static_cast<size_t>(kW) * kH, 0xff000000u);
    const std::vector<Uint32> texels(static_cast<size_t>(kW) * kH, 0xffffffffu);
    const PixelView out{reinterpret_cast<Uint8*>(canvas.data()), kW * 4, kW, kH};
    const PixelView from{reinterpret_cast<Uint8*>(const_cast<Uint32*>(texels.data())), kW * 4, kW, kH};
    // Covers columns 10 to 29 and rows 5 to 11.
    const SDL_Rect clip{10, 5, 20, 7};
    // The target runs from -40 to 159 both ways and so covers the whole 96 by 48 canvas: nothing
    // but the clip can hold the copy back.
    copyPixels(out, clip, from, {0, 0, kW, kH}, {-40, -40, 200, 200}, CopyStyle{});
    // Red over the white copy keeps the red channel at full, so pixels inside the clip cannot fall
    // back to the black they are compared with.
    blendFill(out, clip, {0, 0, kW, kH}, SDL_Color{255, 0, 0, 128});
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const SDL_Point p{x, y};
            // SDL_PointInRect leaves out the right and bottom edges, so column 30 and row 12
            // already count as outside.
            const bool inside = SDL_PointInRect(&p, &clip) == SDL_TRUE;
            EXPECT_EQ(canvas[static_cast<size_t>(y) * kW + x] != 0xff000000u, inside) << x << "," << y;
        }
}

} // namespace
} // namespace grumb
