// Pictures made beside the frame: a frame that needs a new size draws one the cache has and never
// waits for the rasteriser; pictures a box opening is about to reveal are asked for ahead, so that an
// opening after the first rasterises nothing inside a frame, and a box being bought has its opening's
// pictures made before the opening shows them.

#include "boxes/open_box.h"
#include "platform/log.h"
#include "render/picture_cache.h"
#include "render/scene_renderer.h"
#include "support/game_fixture.h"
#include "support/software_canvas.h"
#include "support/temp_folder.h"
#include "ui/node.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace grumb {
namespace {

constexpr const char* kBall = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<circle cx="50" cy="50" r="45" fill="#3080e0"/></svg>)";

using Canvas = testing::SoftwareCanvas;

int widthOf(SDL_Texture* texture) {
    int w = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, nullptr);
    return w;
}

// A picture cache with its worker on, over a folder holding one ball picture.
class BallWorker : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("ball.svg", kBall);
        cache.setAsync(true);
    }

    testing::TempFolder folder;
    Canvas canvas{64, 64};
    Log log;
    PictureCache cache{canvas.renderer, folder.path(), log};
};

TEST_F(BallWorker, AGlowFadingThroughOpacitiesIsDrawnFromAKeptOneMeanwhile) {
    const PictureTexture first = cache.exact("ball", 100, 100, true, 200);
    ASSERT_NE(first.texture, nullptr);
    EXPECT_EQ(cache.frameRasterisations(), 1);
    // Every frame a new steady opacity, above and below the kept one: none rasterises in the frame;
    // a kept opacity of the size stands in.
    for (int frame = 0; frame < 30; ++frame) {
        cache.beginFrame();
        const Uint8 alpha = static_cast<Uint8>(60 + frame * 6);
        const PictureTexture drawn = cache.exact("ball", 100, 100, true, alpha);
        ASSERT_NE(drawn.texture, nullptr) << "opacity " << int(alpha);
        EXPECT_EQ(widthOf(drawn.texture), 100) << "opacity " << int(alpha);
    }
    EXPECT_EQ(cache.frameRasterisations(), 1);
    cache.finishPending();
}

TEST_F(BallWorker, ANewSizeIsDrawnFromAKeptOneUntilTheWorkerHasMadeIt) {
    // Never drawn before: nothing can stand in, so the first frame makes it.
    const PictureTexture first = cache.exact("ball", 100, 100, true);
    EXPECT_EQ(widthOf(first.texture), 100);
    EXPECT_EQ(cache.frameRasterisations(), 1);

    // Frames asking for 240 and 60 pixels over and over draw the 100 pixel texture meanwhile.
    for (int frame = 0; frame < 20; ++frame) {
        cache.beginFrame();
        EXPECT_EQ(cache.exact("ball", 240, 240, true).texture, first.texture);
        EXPECT_EQ(cache.stepped("ball", 60, 60).texture, first.texture);
    }
    EXPECT_EQ(cache.frameRasterisations(), 1);
    // One size of a picture is made at a time: the second is asked for once the first is kept.
    for (int round = 0; round < 3 && cache.pending() > 0; ++round) {
        cache.finishPending();
        cache.exact("ball", 240, 240, true);
        cache.stepped("ball", 60, 60);
    }
    EXPECT_EQ(cache.pending(), 0);
    EXPECT_NEAR(widthOf(cache.exact("ball", 240, 240, true).texture), 240, 1);
    EXPECT_LE(widthOf(cache.stepped("ball", 60, 60).texture), 66);
    EXPECT_EQ(cache.frameRasterisations(), 1);
    EXPECT_EQ(cache.rasterisations(), 3);
}

// The real game at 720x1280, drawn with the worker on, for a player who can afford every box.
class OpeningPictures : public ::testing::Test {
protected:
    static constexpr int kWidth = 720, kHeight = 1280;

    void SetUp() override {
        ASSERT_NE(canvas.renderer, nullptr);
        draw.pictures().setAsync(true);
        game.session().setScreenSize(kWidth, kHeight);
        game.pastLoading();
    }

    // One frame of logic, then the worker finishes between frames, as it has time to while a frame
    // is shown: what a frame then still rasterises was not asked for ahead.
    void frame() {
        game.frames(1);
        draw.pictures().finishPending();
        draw.render(game.scene(), kWidth, kHeight);
    }

    Canvas canvas{kWidth, kHeight};
    Log log;
    SceneRenderer draw{canvas.renderer, GRUMB_TEST_ASSETS_DIR, log};
    testing::GameFixture game{[](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setFloat("RealJeton", 1000.0f);
        s.store.setFloat("RealGems", 1000.0f);
    }};
};

TEST_F(OpeningPictures, AnOpeningAfterTheFirstRasterisesNothingInsideAFrame) {
    const OpenBox& box = game.controller<OpenBox>();
    auto open = [&] {
        // From the main screen the first time, from the store it came back to the second.
        game.run("tap Canvas/Screens/НачальноеМеню/Menu/Store");
        for (int i = 0; i < 60; ++i) frame();
        game.tap("Canvas/Screens/Магазин/Offers/StoreBox/Buy");
        // A tap on every frame, taken or not, until the opening ends.
        for (int i = 0; i < 3000 && (i < 10 || box.OpBox != 0); ++i) {
            game.run("tap Canvas/BoxOpening/But");
            frame();
        }
        ASSERT_EQ(box.OpBox, 0) << "the opening did not end";
        for (int i = 0; i < 60; ++i) frame();
    };
    for (int i = 0; i < 30; ++i) frame();
    open();
    const int before = draw.pictures().frameRasterisations();
    open();
    EXPECT_EQ(draw.pictures().frameRasterisations(), before);
}

TEST_F(OpeningPictures, ABoxBeingBoughtHasItsOpeningsPicturesMadeBeforeTheOpeningShowsThem) {
    const OpenBox& box = game.controller<OpenBox>();
    game.run("tap Canvas/Screens/НачальноеМеню/Menu/Store");
    for (int i = 0; i < 60; ++i) frame();
    // Each box once, the first time its opening is drawn: nothing of it is kept yet (the store's
    // offer shows the box far smaller).
    for (const auto& [offer, model] : {std::pair{"StoreBox", "Box1"}, std::pair{"StoreMegaBox", "Box3"}}) {
        SCOPED_TRACE(offer);
        // A finger rests on the buy button for a few frames, as a tap does, and lifts.
        game.run(std::string("press Canvas/Screens/Магазин/Offers/") + offer + "/Buy");
        for (int i = 0; i < 3; ++i) frame();
        game.run("release");
        const int standIns = draw.pictures().standIns();
        const int inFrame = draw.pictures().frameRasterisations();
        // The closed box on its rays, until it starts to bounce: every picture at its own size.
        const Node& closed = game.node(std::string("Canvas/BoxOpening/") + model + "/Closed");
        for (int i = 0; i < 15; ++i) {
            frame();
            EXPECT_TRUE(closed.activeInHierarchy()) << "frame " << i;
        }
        EXPECT_EQ(draw.pictures().standIns(), standIns) << "a picture was drawn from another size or left out";
        EXPECT_EQ(draw.pictures().frameRasterisations(), inFrame) << "a picture was rasterised in the frame";
        for (int i = 0; i < 3000 && box.OpBox != 0; ++i) {
            game.run("tap Canvas/BoxOpening/But");
            frame();
        }
        ASSERT_EQ(box.OpBox, 0) << "the opening did not end";
        for (int i = 0; i < 60; ++i) frame();
    }
}

} // namespace
} // namespace grumb
