// Nine-slice pictures drawn by the software renderer at the scales real phones give: the parts must
// meet without a line of another colour where the picture is cut.

#include "platform/log.h"
#include "render/nine_slice.h"
#include "render/picture_cache.h"
#include "support/temp_folder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace grumb {
namespace {

// A 100x60 frame: 8 units of red border around a green middle, cut 20 units from each edge, so that
// every cut runs through a single colour.
constexpr const char* kFrame = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 100 60">
<rect x="0" y="0" width="100" height="60" fill="#d02020"/><rect x="8" y="8" width="84" height="44" fill="#20c040"/></svg>)";

struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Color at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

bool near(SDL_Color a, SDL_Color b) {
    return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
}

TEST(NineSliceRender, NoSeamAtAnyScaleOrFractionalPosition) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    testing::TempFolder folder;
    folder.write("frame.svg", kFrame);
    Log log;
    const float slice[4] = {20, 20, 20, 20};
    const SDL_Color red{0xd0, 0x20, 0x20, 255};
    const SDL_Color green{0x20, 0xc0, 0x40, 255};
    const SDL_Color black{0, 0, 0, 255};
    // The scales of 720, 750 and 1080 pixel wide screens on a 720 unit canvas, a button held down
    // and a panel scaling in, each at a fractional position and size.
    for (const float scale : {1.0f, 750.0f / 720.0f, 1.5f, 0.95f, 1.37f, 0.61f}) {
        Canvas canvas;
        ASSERT_NE(canvas.renderer, nullptr);
        PictureCache pictures(canvas.renderer, folder.path(), log);
        SDL_SetRenderDrawColor(canvas.renderer, 0, 0, 0, 255);
        SDL_RenderClear(canvas.renderer);
        const SDL_FRect dst{10.37f, 7.61f, 230.55f * scale, 140.29f * scale};
        drawNineSlice(canvas.renderer, pictures.sliced("frame", scale, slice), dst);
        SDL_RenderFlush(canvas.renderer);

        const float border = 8.0f * scale;
        const int x0 = static_cast<int>(std::lround(dst.x)), x1 = static_cast<int>(std::lround(dst.x + dst.w));
        const int y0 = static_cast<int>(std::lround(dst.y)), y1 = static_cast<int>(std::lround(dst.y + dst.h));
        int wrong = 0;
        for (int y = y0 - 2; y < y1 + 2; ++y) {
            for (int x = x0 - 2; x < x1 + 2; ++x) {
                // Pixels within two of an edge between colours may be a blend; every other one must
                // be exactly the colour the reference frame has there.
                const float dx = std::min(std::abs(x + 0.5f - dst.x), std::abs(x + 0.5f - (dst.x + dst.w)));
                const float dy = std::min(std::abs(y + 0.5f - dst.y), std::abs(y + 0.5f - (dst.y + dst.h)));
                const float ix = std::min(std::abs(x + 0.5f - (x0 + border)), std::abs(x + 0.5f - (x1 - border)));
                const float iy = std::min(std::abs(y + 0.5f - (y0 + border)), std::abs(y + 0.5f - (y1 - border)));
                if (dx < 2 || dy < 2 || ix < 2 || iy < 2) continue;
                const bool outside = x < x0 || x >= x1 || y < y0 || y >= y1;
                const bool inner = x > x0 + border && x < x1 - border && y > y0 + border && y < y1 - border;
                const SDL_Color want = outside ? black : inner ? green : red;
                if (!near(canvas.at(x, y), want) && ++wrong <= 3)
                    ADD_FAILURE() << "scale " << scale << ": pixel " << x << "," << y << " is not the frame's colour";
            }
        }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
}

TEST(NineSliceRender, EdgesMeetOnWholePixelsAndShrinkTogether) {
    int e[4];
    nineSliceEdges(10.4f, 100.3f, 20, 30, e);
    EXPECT_EQ(e[0], 10);
    EXPECT_EQ(e[1], 30);
    EXPECT_EQ(e[2], 81);
    EXPECT_EQ(e[3], 111);
    // Shorter than both borders: they share the span in proportion and still meet.
    nineSliceEdges(0.6f, 24.8f, 20, 30, e);
    EXPECT_EQ(e[1] - e[0] + e[3] - e[2], e[3] - e[0]);
    EXPECT_EQ(e[1], e[2]);
}

} // namespace
} // namespace grumb
