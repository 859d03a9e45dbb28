// The box burst as the player sees it: frames of a real opening drawn by the software renderer. Light
// builds up and bursts behind the box softly; a layer cut off in a straight line would show as a long
// horizontal or vertical step of brightness around the open lid.

#include "platform/log.h"
#include "render/scene_renderer.h"
#include "support/game_fixture.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace grumb {
namespace {

struct Frame {
    SDL_Surface* surface;
    int brightness(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return p[0] + p[1] + p[2];
    }
};

constexpr int kLit = 150; // the sum of the three channels of the darkest pixel a light layer may lie on

// The longest run of pixels along which the picture steps in brightness by at least `step` (the sum
// of the three channels) in the same direction between two neighbouring lines, within `area`.
int longestStraightEdge(const Frame& f, const SDL_Rect& area, bool horizontal, int step) {
    int longest = 0;
    const int lines = horizontal ? area.h - 1 : area.w - 1;
    const int length = horizontal ? area.w : area.h;
    for (int i = 0; i < lines; ++i) {
        int run = 0;
        int sign = 0;
        for (int j = 0; j < length; ++j) {
            const int x = horizontal ? area.x + j : area.x + i;
            const int y = horizontal ? area.y + i : area.y + j;
            const int a = f.brightness(x, y);
            const int b = horizontal ? f.brightness(x, y + 1) : f.brightness(x + 1, y);
            // Dark outlines (the box's own drawing) are not light: a step counts between lit pixels.
            const int d = std::min(a, b) >= kLit ? b - a : 0;
            const int s = d >= step ? 1 : d <= -step ? -1 : 0;
            run = s != 0 && s == sign ? run + 1 : (s != 0 ? 1 : 0);
            sign = s;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

TEST(BoxBurstRender, NoHardEdgedLayerAroundTheOpenLid) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    constexpr int kWidth = 720, kHeight = 1280;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        Log log;
        SceneRenderer draw(renderer, GRUMB_TEST_ASSETS_DIR, log);
        for (const auto& [offer, box] :
             {std::pair{"StoreBox", "Box1"}, std::pair{"StoreBigBox", "Box2"}, std::pair{"StoreMegaBox", "Box3"}}) {
            testing::GameFixture game([](OfflineServices& s) {
                testing::namedPlayer(s);
                s.store.setFloat("RealJeton", 1000.0f);
                s.store.setFloat("RealStarJeton", 100.0f);
                s.store.setFloat("RealGems", 1000.0f);
            });
            game.session().setScreenSize(kWidth, kHeight);
            game.pastLoading();
            game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
            game.wait(1.0f);
            game.tap(std::string("Canvas/Screens/Магазин/Offers/") + offer + "/Buy");
            game.wait(1.5f);
            game.tap("Canvas/BoxOpening/But");
            bool sawOpenLid = false;
            // The climax and the quarter second around it, every third frame.
            for (int frame = 0; frame < 90; frame += 3) {
                game.frames(3);
                const Node& open = game.node(std::string("Canvas/BoxOpening/") + box + "/Open");
                if (!open.active || !open.parent()->active) continue;
                sawOpenLid = true;
                draw.render(game.scene(), kWidth, kHeight);
                SDL_RenderFlush(renderer);
                // The open box's square in pixels (canvas units are pixels at 720 wide).
                const Rect& r = open.layout.rect;
                const int left = std::max(0, static_cast<int>(r.x) - 40);
                const int right = std::min(kWidth, static_cast<int>(r.x + r.w) + 40);
                const int top = std::max(0, kHeight - static_cast<int>(r.y + r.h) - 40);
                // Above the lid: the top of the picture (clear of the box itself) and the margin above it.
                const SDL_Rect aboveLid{left, top, right - left, static_cast<int>(r.h * 0.08f) + 40};
                const Frame f{surface};
                const int across = longestStraightEdge(f, aboveLid, true, 24);
                const SDL_Rect sides[] = {{left, top, 60, static_cast<int>(r.h * 0.5f)},
                                          {right - 60, top, 60, static_cast<int>(r.h * 0.5f)}};
                int down = 0;
                for (const SDL_Rect& side : sides) down = std::max(down, longestStraightEdge(f, side, false, 24));
                EXPECT_LT(across, 100) << box << " frame " << frame << ": a straight horizontal edge of light";
                EXPECT_LT(down, 50) << box << " frame " << frame << ": a straight vertical edge of light";
            }
            EXPECT_TRUE(sawOpenLid) << box << " opened";
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
} // namespace grumb
