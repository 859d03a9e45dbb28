// Texts are kept like pictures: once the fighter list has turned round, its cards' names and numbers
// are drawn from sizes already rendered, whatever scale a card passes through.

#include "platform/log.h"
#include "render/scene_renderer.h"
#include "render/text_renderer.h"
#include "support/game_fixture.h"
#include "support/software_canvas.h"
#include "ui/node.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace grumb {
namespace {

TEST(TextCache, ATurningListRendersNoTextOnceEveryCardHasBeenAtTheFront) {
    constexpr int kW = 360;
    constexpr int kH = 640;
    testing::SoftwareCanvas canvas(kW, kH);
    Log log;
    SceneRenderer draw(canvas.renderer, GRUMB_TEST_ASSETS_DIR, log);
    testing::GameFixture game([](OfflineServices& s) { testing::namedPlayer(s); });
    game.session().setScreenSize(kW, kH);
    game.pastLoading();
    game.tap("Canvas/Screens/НачальноеМеню/Menu/Fighters");
    auto frame = [&] {
        game.frames(1);
        draw.render(game.scene(), kW, kH);
    };
    for (int i = 0; i < 30; ++i) frame();
    const Vec2 start = game.node("Canvas/Screens/ScrollGrumbers/DragArea").layout.rect.center();
    // A finger drags the list one way and back, with a frame's pause between moves now and then.
    auto dragRound = [&] {
        for (const float way : {-14.0f, 14.0f, -14.0f, 14.0f}) {
            game.session().pointerDown(start);
            for (int i = 1; i <= 24; ++i) {
                game.session().pointerMove({start.x + way * static_cast<float>(i), start.y});
                frame();
                if (i % 8 == 0) frame();
            }
            game.session().pointerUp({start.x + way * 24.0f, start.y});
            for (int i = 0; i < 40; ++i) frame();
        }
    };
    dragRound();
    const uint64_t afterFirst = draw.texts().texturesBuilt();
    EXPECT_GT(afterFirst, 0u);
    dragRound();
    EXPECT_EQ(draw.texts().texturesBuilt(), afterFirst) << "texts rendered again on the second turn";
}

// The text renderer alone on a small canvas, with the game's fonts, drawing 30-point texts.
class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(texts.ready());
        style.fontSize = 30;
    }

    testing::SoftwareCanvas canvas{400, 200};
    Log log;
    TextRenderer texts{canvas.renderer, std::filesystem::path(GRUMB_TEST_ASSETS_DIR) / "fonts", log};
    TextComponent style;
};

TEST_F(TextRendererTest, AScaledTextDrawsFromTheLargestSizeItReached) {
    const char owner = 0;
    auto drawAt = [&](float scale) {
        texts.draw(&owner, style, "Grumb 123", SDL_FRect{10, 10, 300 * scale, 60 * scale}, scale, 1.0f);
        texts.endFrame();
    };
    drawAt(1.0f);
    const uint64_t still = texts.texturesBuilt();
    // A pop animation: up to 1.3 and back down, then again.
    for (int step = 1; step <= 12; ++step) drawAt(1.0f + 0.025f * static_cast<float>(step));
    const uint64_t grown = texts.texturesBuilt();
    EXPECT_LE(grown - still, 6u) << "a new size on every sixteenth at most";
    for (int round = 0; round < 3; ++round) {
        for (int step = 11; step >= 0; --step) drawAt(1.0f + 0.025f * static_cast<float>(step) + 0.001f);
        for (int step = 1; step <= 12; ++step) drawAt(1.0f + 0.025f * static_cast<float>(step));
    }
    EXPECT_EQ(texts.texturesBuilt(), grown);
    // Held still at a new scale, it is laid out at exactly that scale once.
    drawAt(1.1f);
    drawAt(1.1f);
    EXPECT_EQ(texts.texturesBuilt(), grown + 1);
    for (int frame = 0; frame < 5; ++frame) drawAt(1.1f);
    EXPECT_EQ(texts.texturesBuilt(), grown + 1);
}

TEST_F(TextRendererTest, ATextPoppingInIsLaidOutAtItsRestingSizeOnce) {
    const char owner = 0;
    auto drawAt = [&](float scale) {
        texts.draw(&owner, style, "+250", SDL_FRect{10, 10, 300 * scale, 60 * scale}, scale, 1.0f, 1.0f, nullptr,
                   scale != 1.0f, 1.0f);
        texts.endFrame();
    };
    // An amount growing from a tenth of its size to its own over half a second, then at rest: laid
    // out when first seen and once at its resting size, which it then keeps.
    for (int step = 1; step <= 30; ++step) drawAt(static_cast<float>(step) / 30.0f);
    EXPECT_LE(texts.texturesBuilt(), 2u) << "laid out again as it grew";
    const uint64_t grown = texts.texturesBuilt();
    for (int frame = 0; frame < 10; ++frame) drawAt(1.0f);
    EXPECT_EQ(texts.texturesBuilt(), grown) << "laid out again at rest";
}

TEST_F(TextRendererTest, FontSizesIdleForAWhileAreClosedAndOpenedAgainWhenNeeded) {
    const char label = 0;
    const char popping = 0;
    auto frame = [&](const std::string& labelText, float popScale) {
        texts.draw(&label, style, labelText, SDL_FRect{10, 10, 300, 60}, 1.0f, 1.0f);
        if (popScale > 0.0f)
            texts.draw(&popping, style, "+5", SDL_FRect{10, 100, 80 * popScale, 60 * popScale}, popScale, 1.0f);
        texts.endFrame();
    };
    // A label pops through a few sizes beside a steady one, then the screen stays still a minute.
    for (int step = 0; step < 8; ++step) frame("Coins 10", 1.0f + 0.1f * static_cast<float>(step));
    EXPECT_GE(texts.openFonts(), 4);
    // Drawn from their textures for a while, the texts need no font.
    for (int i = 0; i < static_cast<int>(TextRenderer::kFontIdleFrames + 2 * TextRenderer::kSweepFrames); ++i)
        frame("Coins 10", 0.0f);
    EXPECT_EQ(texts.openFonts(), 0);
    // A new text opens its size again and draws.
    const uint64_t built = texts.texturesBuilt();
    canvas.clear();
    frame("Coins 11", 0.0f);
    EXPECT_EQ(texts.texturesBuilt(), built + 1);
    EXPECT_EQ(texts.openFonts(), 1);
    const std::vector<Uint8> pixels = canvas.pixels();
    int inked = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) inked += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
    EXPECT_GT(inked, 100) << "the text drawn with its font opened again";
}

TEST_F(TextRendererTest, APopsBounceKeepsItsRestingTextureForWhenItSettles) {
    const char owner = 0;
    auto drawAt = [&](float scale) {
        texts.draw(&owner, style, "Prism Knight", SDL_FRect{10, 10, 300 * scale, 60 * scale}, scale, 1.0f, 1.0f,
                   nullptr, scale != 1.0f, 1.0f);
        texts.endFrame();
    };
    // A name growing to its size, bouncing a little past it and settling, as a reveal's does.
    for (int step = 1; step <= 20; ++step) drawAt(static_cast<float>(step) / 20.0f);
    for (const float scale : {1.03f, 1.06f, 1.05f, 1.02f}) drawAt(scale);
    const uint64_t bounced = texts.texturesBuilt();
    for (int frame = 0; frame < 10; ++frame) drawAt(1.0f);
    EXPECT_EQ(texts.texturesBuilt(), bounced) << "laid out again when it settled";
}

} // namespace
} // namespace grumb
