// The picture cache as the game uses it: every screen drawn at phone sizes must keep its texture
// pixels under the budget, and a picture whose drawn size changes every frame must reuse textures.

#include "platform/log.h"
#include "render/picture_cache.h"
#include "render/scene_renderer.h"
#include "support/game_fixture.h"
#include "support/software_canvas.h"
#include "support/temp_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace grumb {
namespace {

// Checks PictureCache by two measures: how many times it rasterises a picture and how many bytes
// its textures take. Three tests call the cache directly with small drawings in a temporary
// folder, and one runs the real game through SceneRenderer under a budget. Budgets are worked out
// at four bytes a pixel. This one drawing serves under several file names, which the cache must
// treat as separate pictures.
constexpr const char* kBall = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<circle cx="50" cy="50" r="45" fill="#3080e0"/></svg>)";

using Canvas = testing::SoftwareCanvas;

TEST(PictureCacheBudget, SizeChangingEveryFrameIsRasterisedABoundedNumberOfTimes) {
    testing::TempFolder folder;
    folder.write("ball.svg", kBall);
    Canvas canvas(64, 64, SDL_PIXELFORMAT_RGBA32);
    Log log;
    PictureCache cache(canvas.renderer, folder.path(), log);
    // A pulse from 100 to 400 pixels and back, one pixel a frame, three times over.
    for (int round = 0; round < 3; ++round)
        for (int frame = 0; frame < 600; ++frame) {
            // Frame 0 asks for 100, frame 300 for the peak of 400 and frame 599 for 101. That
            // makes 1800 requests for 301 different sizes.
            const int size = 100 + (frame < 300 ? frame : 600 - frame);
            ASSERT_NE(cache.get("ball", size, size), nullptr);
        }
    // Two octaves in 1/8 octave steps.
    EXPECT_LE(cache.rasterisations(), 17);
}

TEST(PictureCacheBudget, EveryScreenAtThreeSizesStaysUnderTheBudget) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // 24 MiB, about three full screens of 1080x1920 at four bytes a pixel (8,294,400 bytes each).
    constexpr std::size_t kBudget = 24u << 20;
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{540, 960}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Canvas canvas(w, h, SDL_PIXELFORMAT_RGBA32);
        Log log;
        SceneRenderer draw(canvas.renderer, GRUMB_TEST_ASSETS_DIR, log);
        draw.pictures().setBudgetBytes(kBudget);
        testing::GameFixture game([](OfflineServices& s) { testing::namedPlayer(s); });
        game.session().setScreenSize(w, h);
        game.pastLoading();
        // Advances the game before each drawing and checks the budget after every frame, so a
        // short peak while a screen opens is caught too. A failed ASSERT leaves only this lambda,
        // which must return void for it.
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                game.wait(1.0f / 60.0f);
                draw.render(game.scene(), w, h);
                ASSERT_LE(draw.pictures().bytes(), kBudget);
            }
        };
        frames(5);
        for (const char* screen : {"Store", "Fighters", "Profile", "Pass"}) {
            game.tap(std::string("Canvas/Screens/НачальноеМеню/Menu/") + screen);
            frames(20);
            game.tap("Canvas/КнопкаНазад");
            frames(8);
        }
        // An empty cache would pass every budget check, so this makes sure that pictures were
        // really rasterised.
        EXPECT_GT(draw.pictures().rasterisations(), 0);
    }
}

TEST(PictureCacheBudget, PicturesOffTheOutputGoBeforeThoseOnIt) {
    testing::TempFolder folder;
    folder.write("ball.svg", kBall);
    folder.write("left.svg", kBall);
    folder.write("new.svg", kBall);
    Canvas canvas(64, 64, SDL_PIXELFORMAT_RGBA32);
    Log log;
    PictureCache cache(canvas.renderer, folder.path(), log);
    // Room for three 100x100 textures: two sizes of the picture on the output, one of a screen left.
    cache.setBudgetBytes(3u * 100u * 100u * 4u);
    cache.beginFrame();
    // Drawn in the first frame only; by the time room is needed it has gone unused for ten frames.
    cache.exact("left", 100, 100, true);
    for (int frame = 0; frame < 10; ++frame) {
        cache.beginFrame();
        cache.exact("ball", 100, 100, true);
        cache.exact("ball", 100, 99, false);
    }
    // The three textures now take 40,000 + 40,000 + 39,600 = 119,600 of the 120,000 bytes, so
    // another 100x100 picture cannot fit unless one goes.
    const int before = cache.rasterisations();
    cache.beginFrame();
    // Asked for before either size of the ball in this frame, so the cache must still count as on
    // the output what the previous frame used. If it freed a ball here, one of the next two calls
    // would rasterise again and the count would rise by 2.
    cache.exact("new", 100, 100, true); // makes room
    cache.exact("ball", 100, 100, true);
    cache.exact("ball", 100, 99, false);
    EXPECT_EQ(cache.rasterisations(), before + 1) << "a size on the output was freed before the screen left";
    EXPECT_LE(cache.bytes(), 3u * 100u * 100u * 4u);
}

TEST(PictureCacheBudget, SoftPictureIsRasterisedAtItsShareAndDrawnAtItsSize) {
    testing::TempFolder folder;
    folder.write("glow.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100" )"
                 R"(data-raster-scale="0.5"><circle cx="50" cy="50" r="45" fill="#ffe080"/></svg>)");
    Canvas canvas(64, 64, SDL_PIXELFORMAT_RGBA32);
    Log log;
    auto side = [](SDL_Texture* t) {
        int w = 0;
        int h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return std::pair{w, h};
    };
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "on the worker" : "in the frame");
        PictureCache cache(canvas.renderer, folder.path(), log);
        cache.setAsync(async);
        if (async) {
            // Prepared ahead at the same size and finished before exact() asks, so both rounds of
            // the loop must end with the same single texture.
            cache.prefetch("glow", 301, 151, true, false);
            cache.finishPending();
        }
        const PictureTexture exact = cache.exact("glow", 301, 151, false);
        // Half of 301x151 is 150.5x75.5, and both sides round up to 151x76. The byte check below
        // also shows that no full-sized copy is kept beside it.
        EXPECT_EQ(side(exact.texture), (std::pair{151, 76}));
        EXPECT_EQ(cache.bytes(), 151u * 76u * 4u);
        // Asked for again at its size, the kept half-sized texture serves.
        const int made = cache.rasterisations();
        EXPECT_EQ(cache.exact("glow", 301, 151, false).texture, exact.texture);
        EXPECT_EQ(cache.rasterisations(), made);
    }
    // The temporary cache lives until the end of the full expression, so its texture still exists
    // while side() queries it.
    EXPECT_EQ(side(PictureCache(canvas.renderer, folder.path(), log).stepped("glow", 128, 128).texture),
              (std::pair{64, 64}));
}

} // namespace
} // namespace grumb
