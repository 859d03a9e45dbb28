// A picture that hides the whole screen (the start-up splash) spares drawing what lies beneath it,
// and only such a picture does: through anything that lets the screen show, what lies beneath is
// drawn as before.

#include "platform/log.h"
#include "render/scene_renderer.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace grumb {
namespace {

constexpr int kWidth = 72;
constexpr int kHeight = 128;

std::string square(const char* colour, const char* extra = "") {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)") +
           R"(<path fill-rule="evenodd" fill=")" + colour + R"(" d="M0 0H100V100H0Z)" + extra + R"("/></svg>)";
}

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // The red and blue of the pixel at (x, y).
    std::pair<int, int> redBlue(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[2]};
    }
};

Node& pictureNode(Node& parent, const char* name, const char* picture, Rect rect) {
    auto node = std::make_unique<Node>(name);
    node->image = std::make_unique<ImageComponent>();
    node->image->picture = picture;
    node->layout.rect = rect;
    return parent.addChild(std::move(node));
}

TEST(CoverRender, OnlyAWholeOpaquePictureOverTheWholeScreenHidesWhatLiesBeneath) {
    testing::TempFolder assets;
    std::filesystem::create_directory(assets / "pictures");
    assets.write("pictures/red.svg", square("#ff0000"));
    assets.write("pictures/blue.svg", square("#0000ff"));
    assets.write("pictures/blue_with_hole.svg", square("#0000ff", " M40 40H60V60H40Z"));
    const Rect screen{0, 0, 720, 1280};
    struct Case {
        const char* name;
        const char* picture;
        Rect rect;
        float opacity;
        float rotation;
        bool hides;
        int probeX; // a pixel where the screen shows through unless hidden
        int probeY;
    };
    const Case cases[] = {
        {"opaque over the whole screen", "blue", screen, 1.0f, 0.0f, true, kWidth / 2, kHeight / 2},
        {"larger than the screen", "blue", {-50, -50, 820, 1380}, 1.0f, 0.0f, true, 0, 0},
        {"with a hole in the middle", "blue_with_hole", screen, 1.0f, 0.0f, false, kWidth / 2, kHeight / 2},
        {"half see-through", "blue", screen, 0.5f, 0.0f, false, kWidth / 2, kHeight / 2},
        {"a little narrower than the screen", "blue", {0, 0, 700, 1280}, 1.0f, 0.0f, false, kWidth - 1, kHeight / 2},
        // Turned to the left: the screen's top right corner lies a few pixels outside it.
        {"turned", "blue", {-50, -50, 820, 1380}, 1.0f, 10.0f, false, kWidth - 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.canvas = screen;
        pictureNode(scene.root(), "Beneath", "red", screen);
        Node& over = pictureNode(scene.root(), "Over", c.picture, c.rect);
        over.opacity = c.opacity;
        over.rect.rotation = c.rotation;
        Target target;
        std::vector<std::string> lines;
        Log log = Log::capturing(lines); // the folder has no fonts, and no text needs one
        SceneRenderer draw(target.renderer, assets.path(), log);
        draw.render(scene, kWidth, kHeight);
        SDL_RenderFlush(target.renderer);
        EXPECT_EQ(draw.lastCover() == &over, c.hides);
        // Where the screen shows through, the red beneath was drawn.
        const auto [red, blue] = target.redBlue(c.probeX, c.probeY);
        if (c.hides)
            EXPECT_EQ(red, 0) << "blue " << blue;
        else
            EXPECT_GT(red, 100) << "blue " << blue;
    }
}

TEST(CoverRender, TheSplashHidesTheScreensUntilItFades) {
    Target target;
    Log log;
    SceneRenderer draw(target.renderer, GRUMB_TEST_ASSETS_DIR, log);
    testing::GameFixture game([](OfflineServices& s) { testing::namedPlayer(s); });
    game.session().setScreenSize(kWidth, kHeight);
    const Node* splash = game.scene().find("Canvas/Logo/Gos");
    ASSERT_NE(splash, nullptr);
    game.frames(1);
    draw.render(game.scene(), kWidth, kHeight);
    EXPECT_EQ(draw.lastCover(), splash);
    // Rendered every frame, as the window does, until the splash has gone.
    for (int frame = 0; frame < 600 && splash->activeInHierarchy(); ++frame) {
        game.frames(1);
        draw.render(game.scene(), kWidth, kHeight);
        if (splash->opacity < 1.0f) {
            EXPECT_NE(draw.lastCover(), splash) << "a fading splash hides nothing";
        }
    }
    EXPECT_FALSE(splash->activeInHierarchy());
}

} // namespace
} // namespace grumb
