// The window's touch input: SDL finger events go through the same WindowInput the window uses, into
// the real scene, so that the one-finger rule of purchases is tested as a touch screen drives it.

#include "app/window_input.h"
#include "base/portrait_frame.h"
#include "boxes/open_box.h"
#include "shell/navigation.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

using testing::GameFixture;

constexpr const char* kBuyStarToken = "Canvas/Screens/Магазин/Offers/StoreStarToken/Buy";
constexpr const char* kBuyBox = "Canvas/Screens/Магазин/Offers/StoreBox/Buy";

// A window as large as the canvas (720 by its height, one pixel a canvas unit).
class TouchScreen {
public:
    explicit TouchScreen(GameFixture& game) : game_(game), input_(game.session()) {
        const Rect& canvas = game.scene().canvas;
        width_ = static_cast<int>(canvas.w);
        height_ = static_cast<int>(canvas.h);
        input_.setSizes(width_, height_, width_, height_, PixelRect{0, 0, width_, height_});
    }

    void down(SDL_FingerID finger, const std::string& path) { send(SDL_FINGERDOWN, finger, centerOf(path)); }
    void up(SDL_FingerID finger, const std::string& path) { send(SDL_FINGERUP, finger, centerOf(path)); }
    void move(SDL_FingerID finger, Vec2 to) { send(SDL_FINGERMOTION, finger, to); }

private:
    Vec2 centerOf(const std::string& path) { return game_.node(path).layout.rect.center(); }

    void send(Uint32 type, SDL_FingerID finger, Vec2 canvasPoint) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        // Finger positions are fractions of the window, y pointing down.
        e.tfinger.x = canvasPoint.x / static_cast<float>(width_);
        e.tfinger.y = 1.0f - canvasPoint.y / static_cast<float>(height_);
        ASSERT_TRUE(input_.handle(e));
    }

    GameFixture& game_;
    WindowInput input_;
    int width_ = 0;
    int height_ = 0;
};

// Tokens to spend; the passive income adds a fraction while the test runs, hence the near comparisons.
GameFixture::Prepare withTokens(float tokens) {
    return [tokens](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setFloat("RealJeton", tokens);
    };
}

void openStore(GameFixture& game) {
    game.pastLoading();
    game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
    game.frames(1);
}

TEST(TouchScreen, OneFingerBuysAndASecondFingerOnTheScreenStopsThePurchase) {
    {
        GameFixture game(withTokens(500));
        openStore(game);
        TouchScreen screen(game);
        screen.down(7, kBuyStarToken);
        game.frames(1);
        screen.up(7, kBuyStarToken);
        game.frames(1);
        EXPECT_NEAR(game.store().getFloat("RealJeton"), 250.0f, 1.0f) << "one finger buys";
        EXPECT_EQ(game.store().getFloat("RealStarJeton"), 1.0f);
    }
    {
        GameFixture game(withTokens(500));
        openStore(game);
        TouchScreen screen(game);
        screen.down(7, kBuyStarToken);
        game.frames(1);
        screen.down(8, kBuyBox); // a second finger, on another offer
        game.frames(1);
        screen.up(7, kBuyStarToken);
        game.frames(1);
        screen.up(8, kBuyBox);
        game.frames(1);
        EXPECT_NEAR(game.store().getFloat("RealJeton"), 500.0f, 1.0f) << "two fingers buy nothing";
        EXPECT_EQ(game.store().getFloat("RealStarJeton"), 0.0f);
        EXPECT_EQ(game.controller<OpenBox>().OpBox, 0) << "the second finger pressed no button";
    }
    {
        // Both fingers down and up within one frame: still two fingers at the release.
        GameFixture game(withTokens(500));
        openStore(game);
        TouchScreen screen(game);
        screen.down(1, kBuyStarToken);
        screen.down(2, kBuyStarToken);
        screen.up(1, kBuyStarToken);
        screen.up(2, kBuyStarToken);
        game.frames(1);
        EXPECT_NEAR(game.store().getFloat("RealJeton"), 500.0f, 1.0f);
        EXPECT_EQ(game.store().getFloat("RealStarJeton"), 0.0f);
    }
}

TEST(TouchScreen, OnlyTheFirstFingerPressesAndLiftingTheOtherAllowsThePurchase) {
    GameFixture game(withTokens(500));
    openStore(game);
    TouchScreen screen(game);
    screen.down(3, kBuyBox);
    game.frames(1);
    screen.down(4, kBuyStarToken); // pressed by a second finger: not a press
    screen.move(4, {0, 0});
    game.frames(1);
    screen.up(4, kBuyStarToken);
    game.frames(1);
    screen.up(3, kBuyBox);
    game.frames(1);
    EXPECT_EQ(game.store().getFloat("RealStarJeton"), 0.0f) << "the second finger bought nothing";
    EXPECT_EQ(game.controller<OpenBox>().OpBox, 1) << "the first finger, alone again at its release, bought the box";
    EXPECT_NEAR(game.store().getFloat("RealJeton"), 400.0f, 1.0f);
    EXPECT_EQ(game.offline().input.touchCount(), 0) << "no finger is left on the screen";
}

TEST(PortraitFrame, WideOutputsGetACentredNineBySixteenFrameAndPhonesTheirWholeOutput) {
    struct Case {
        int width, height;
        PixelRect frame;
    };
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},
        {1080, 2400, {0, 0, 1080, 2400}},
        {750, 1334, {0, 0, 750, 1334}},
        {1920, 1080, {656, 0, 608, 1080}},
        {1200, 700, {403, 0, 394, 700}},
        {480, 800, {15, 0, 450, 800}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(portraitFrame(c.width, c.height), c.frame) << c.width << "x" << c.height;
}

// In a landscape window the game keeps its portrait layout in the frame, and a click lands on what
// the frame shows there; a click in a bar beside it hits nothing.
TEST(PortraitFrame, ClicksInALandscapeWindowLandOnTheFramesElements) {
    GameFixture game(withTokens(500));
    const PixelRect frame = portraitFrame(1920, 1080);
    game.session().setScreenSize(frame.w, frame.h);
    game.pastLoading();
    WindowInput input(game.session());
    input.setSizes(1920, 1080, 1920, 1080, frame);
    auto click = [&](Vec2 canvasPoint) {
        const float scale = static_cast<float>(frame.w) / game.scene().canvas.w;
        SDL_Event e{};
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = frame.x + static_cast<int>(canvasPoint.x * scale);
        e.button.y = frame.y + static_cast<int>((game.scene().canvas.h - canvasPoint.y) * scale);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            e.type = type;
            ASSERT_TRUE(input.handle(e));
            game.frames(1);
        }
    };
    EXPECT_NEAR(game.scene().canvas.h, 1280.0f, 2.0f) << "the canvas keeps its portrait height";
    click({-200.0f, 640.0f}); // in the left bar
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 0);
    click(game.node("Canvas/Screens/НачальноеМеню/Menu/Store").layout.rect.center());
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 7) << "the store button was clicked";
}

} // namespace
} // namespace grumb
