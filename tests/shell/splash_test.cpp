// The splash through the real scene: the start sound, the progress of the fighters' data from 0 to
// 100 %, the music near the end, the closing animation; and the small presentation effects.
#include "boxes/point_grumb.h"
#include "online/global_time.h"
#include "online/lunarnewyear.h"
#include "shell/gradient1.h"
#include "shell/logo.h"
#include "shell/navigation.h"
#include "shell/optim_sreen.h"
#include "support/game_fixture.h"
#include "ui/node.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace grumb {
namespace {

using testing::GameFixture;

// Watches the game start frame by frame, then checks small visual effects in a loaded game. The
// splash tests compare three things that move together: Logo's LoadProgres, Navigation's Loading
// and the track name the offline audio records. Which track starts depends on the server time
// given to the fixture, so tests that need one or the other choose it there. Tests about the
// running menu call pastLoading first, while the gradient and screen-size rules are mostly checked
// by calling their functions directly.
constexpr const char* kSplash = "Canvas/Logo/Gos";

// A player owning many fighters, so that the candidate list takes a while to build.
void manyFighters(OfflineServices& s) {
    testing::namedPlayer(s);
    int owned = 0;
    // Each key is the tier, an underscore, the number and Activate, as in НачалВоин_1Activate.
    // Three tiers times four numbers mark twelve fighters as owned.
    for (const char* tier : {"НачалВоин", "РедкийВоин", "СверхВоин"})
        for (int n = 1; n <= 4; ++n) {
            s.store.setInt(std::string(tier) + "_" + std::to_string(n) + "Activate", 1);
            ++owned;
        }
    // The value 4 equals the number of fighters set per tier above, so it has to follow if the
    // inner loop's range changes.
    s.store.setFloat("Rare1", 4.0f);
    s.store.setFloat("Rare2", 4.0f);
    s.store.setFloat("Rare3", 4.0f);
}

// Steps through the splash one frame at a time instead of calling pastLoading, which would skip
// what is being measured. The server time lies after the event, so the ordinary track is expected.
TEST(Splash, ProgressRunsFromZeroToAHundredAndTheMusicStartsNearTheEnd) {
    GameFixture game([](OfflineServices& s) {
        manyFighters(s);
        s.http.respond("/Pondelix/TimeGlobal.php", std::string("2021-03-01 12:00:00")); // after the event
    });
    Logo& logo = game.controller<Logo>();
    Navigation& nav = game.controller<Navigation>();
    EXPECT_EQ(game.offline().audio.lastEffect, "start") << "the start sound plays at once";
    game.frames(1);
    EXPECT_TRUE(game.node(kSplash).activeInHierarchy());
    EXPECT_EQ(nav.Loading, 0) << "loading waits for the splash";
    EXPECT_EQ(game.node("Canvas/Logo/Gos/Percent").text->markup, "0%");

    std::vector<int> seen;
    std::string musicAt;
    // The limit of 600 frames ends the loop if the splash never closes; the check after it then
    // fails instead of the test hanging.
    for (int frame = 0; frame < 600 && game.node(kSplash).activeInHierarchy(); ++frame) {
        const int shownBefore = logo.LoadProgres;
        game.frames(1);
        // The bar shows the progress of the frame before (it is set before the progress is updated).
        EXPECT_EQ(game.node("Canvas/Logo/Gos/Bar").slider->value, static_cast<float>(shownBefore));
        // Repeats of the last value are dropped, so seen holds the steps of the bar and its size
        // is the number of distinct stages.
        if (seen.empty() || seen.back() != logo.LoadProgres) seen.push_back(logo.LoadProgres);
        // Remembers the progress at the first frame that has a track; once filled, the string is
        // not written again.
        if (musicAt.empty() && !game.offline().audio.music.empty()) musicAt = std::to_string(logo.LoadProgres);
    }
    EXPECT_FALSE(game.node(kSplash).activeInHierarchy()) << "the closing animation hides the splash";
    EXPECT_EQ(nav.Loading, 1);
    ASSERT_GE(seen.size(), 3u) << "the bar moves in steps as the list fills";
    // Since neighbouring repeats were dropped, sorted here means strictly rising: the bar never
    // falls back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(game.node("Canvas/Logo/Gos/Percent").text->markup, "100%");
    EXPECT_EQ(game.offline().audio.music, "music_main");
    EXPECT_GT(std::stoi(musicAt), 90) << "the music starts once the progress passes 90";
    EXPECT_EQ(logo.id, 1);
}

// No setup callback, so there is no name and the game lands on the name editor; tapping its input
// shows that the splash is out of the way.
TEST(Splash, AFreshGameIsPastTheSplashWithinASecondAndAHalf) {
    GameFixture game;
    game.wait(1.5f);
    EXPECT_FALSE(game.node(kSplash).activeInHierarchy());
    EXPECT_EQ(game.controller<Logo>().LoadProgres, 100);
    EXPECT_EQ(game.run("tap Canvas/Screens/EditorName/Panel/Input"), "");
}

TEST(Splash, TheEventMusicPlaysWhileTheEventRuns) {
    // The fixture's server tells 2021-02-17 09:59:30, within the event.
    GameFixture game(manyFighters);
    // Waits for the track itself and not for a fixed time, because the music depends on how far
    // the fighters' data has got.
    game.framesUntil([&] { return !game.offline().audio.music.empty(); }, "the music to start");
    EXPECT_EQ(game.controller<Lunarnewyear>().lunyearOpen, 1);
    EXPECT_EQ(game.offline().audio.music, "music_event");
}

TEST(Splash, TheMusicStartsOnceAndTheDevelopmentBuildPlaysNoStartSound) {
    GameFixture dev([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.system.developmentBuild = true;
    });
    dev.pastLoading();
    EXPECT_EQ(dev.offline().audio.effectsPlayed, 0);
    EXPECT_EQ(dev.offline().audio.musicVolume, 0.0f) << "the music source stays silent";
    // The recorded name is wiped so that a second start of the same track would show up; without
    // this it would look like the first one.
    dev.offline().audio.music.clear();
    dev.wait(2.0f);
    EXPECT_TRUE(dev.offline().audio.music.empty()) << "started once per run";
}

TEST(Effects, AHeldButtonIsDrawnSmallerUntilReleased) {
    GameFixture game(testing::namedPlayer);
    game.pastLoading();
    const std::string store = "Canvas/Screens/НачальноеМеню/Menu/Store";
    for (const char* path : {"Canvas/Screens/НачальноеМеню/Menu/Store", "Canvas/Screens/НачальноеМеню/SettingsButton"})
        EXPECT_EQ(game.node(path).button->pressScale, 0.95f) << path;
    // Press and release are separate commands here, because a tap would be over before
    // pressedButton could be read.
    ASSERT_EQ(game.run("press " + store), "");
    game.frames(3);
    EXPECT_EQ(game.scene().pressedButton, &game.node(store));
    ASSERT_EQ(game.run("release"), "");
    game.frames(1);
    EXPECT_EQ(game.scene().pressedButton, nullptr);
    // The release completes the press, so the button's own action has run as well.
    EXPECT_EQ(game.controller<Navigation>().NavigationInt, 7);
}

TEST(Effects, SpiralsTurnAndDecorationsDriftOffAndAreRemoved) {
    GameFixture game(testing::namedPlayer);
    game.pastLoading();
    const Node& spiral = game.node("Canvas/Screens/НачальноеМеню/TapArea/Spiral");
    const float before = spiral.rect.rotation;
    game.wait(1.0f);
    // The absolute value leaves the direction of the turn open.
    EXPECT_NEAR(std::abs(spiral.rect.rotation - before), 21.0f, 0.5f) << "30 × 0.7 degrees a second";

    Node& layer = game.node("Canvas/Decorations");
    // Counts what the layer holds before the first wave, which also gives the index of that wave's
    // first node.
    const size_t templateOnly = layer.children().size();
    game.wait(11.0f);
    EXPECT_EQ(layer.children().size(), templateOnly + 12) << "a wave of twelve every 11 seconds";
    // A raw pointer into a node the layer owns. It is used within the next second and not
    // afterwards, since the long run below removes old decorations.
    const Node* first = layer.children()[templateOnly].get(); // the wave's first, far from the edges
    const Vec2 start = first->worldPosition();
    game.wait(1.0f);
    EXPECT_NEAR(first->worldPosition().x - start.x, 0.15f, 0.01f);
    EXPECT_NEAR(first->worldPosition().y - start.y, 0.27f, 0.01f);
    EXPECT_EQ(first->image->picture, "smill_lunar") << "the event background has its own decoration";
    // Over a long stretch the waves keep coming and the old ones leave: the layer stays bounded.
    size_t most = 0;
    // Thirty waits of 11 s bring about thirty waves, or 360 nodes if none were removed; the limit
    // allows fewer than 96 beyond the template.
    for (int i = 0; i < 30; ++i) {
        game.wait(11.0f);
        most = std::max(most, layer.children().size());
    }
    EXPECT_LT(most, templateOnly + 12 * 8);
}

TEST(Effects, AGradientGivesTheLowEndTheEndColourAndTheHighEndTheStartColour) {
    const Rgba8 start{255, 200, 100, 255};
    const Rgba8 end{0, 20, 40, 128};
    const std::vector<Vec2> rectangle = {{0, 0}, {10, 0}, {10, 4}, {0, 4}};
    // One colour per vertex, in the order of the vertices: the two at y = 0 get the end colour,
    // the two at y = 4 the start colour.
    EXPECT_EQ(gradientColours(rectangle, GradientType::Vertical, 0.0f, start, end),
              (std::vector<Rgba8>{end, end, start, start}));
    EXPECT_EQ(gradientColours(rectangle, GradientType::Horizontal, 0.0f, start, end),
              (std::vector<Rgba8>{end, start, start, end}));
    // Half way along, truncated per channel; an offset shifts the blend towards the low end.
    const std::vector<Vec2> line = {{0, 0}, {1, 0}, {2, 0}};
    const auto middle = gradientColours(line, GradientType::Horizontal, 0.0f, start, end);
    // At x = 1 of 0 to 2 the blend is one half: red 127.5 becomes 127 and alpha 191.5 becomes 191.
    EXPECT_EQ(middle[1], (Rgba8{127, 110, 70, 191}));
    // The offset is subtracted from the position: 0.5 - 0.5 gives 0, the end colour, and 0.5 + 0.5
    // gives 1, the start colour.
    EXPECT_EQ(gradientColours(line, GradientType::Horizontal, 0.5f, start, end)[1], end);
    EXPECT_EQ(gradientColours(line, GradientType::Horizontal, -0.5f, start, end)[1], start);
    EXPECT_EQ(gradientColours({{3, 3}, {3, 3}}, GradientType::Vertical, 0.0f, start, end),
              (std::vector<Rgba8>{end, end}))
        << "a flat mesh takes the end colour";
    EXPECT_TRUE(gradientColours({}, GradientType::Vertical, 0.0f, start, end).empty());

    GameFixture game(testing::namedPlayer);
    game.frames(1);
    const Node& title = game.node("Canvas/NaimenText/NaimenNavigator");
    // Asserted, since the next line dereferences it.
    ASSERT_TRUE(title.vertexColours) << "the scene puts a gradient on the screen titles";
    const Color foot = title.vertexColours->corners[0];
    EXPECT_EQ(foot, (Color{1.0f, 217.0f / 255.0f, 138.0f / 255.0f, 1.0f})) << "the foot: the end colour #ffd98a";
}

// Width and height must match together: 720x1280 shares its width with set B, and 1080x1600 takes
// its width from A and its height from B, yet both give None.
TEST(Effects, ScreenCorrectionsApplyOnlyToTheirScreenSizes) {
    EXPECT_EQ(Optim_Sreen::setFor(1080, 1920), Optim_Sreen::Set::A);
    EXPECT_EQ(Optim_Sreen::setFor(720, 1600), Optim_Sreen::Set::B);
    EXPECT_EQ(Optim_Sreen::setFor(720, 1280), Optim_Sreen::Set::None);
    EXPECT_EQ(Optim_Sreen::setFor(1080, 1600), Optim_Sreen::Set::None);
    for (const auto& [w, h, scale] : {std::tuple{720, 1600, 0.9f}, std::tuple{1080, 1920, 1.0f}}) {
        // The init captures copy the values, as structured bindings cannot be captured by name
        // portably before C++20.
        GameFixture game([w = w, h = h](OfflineServices& s) {
            testing::namedPlayer(s);
            s.system.screenWidth = w;
            s.system.screenHeight = h;
        });
        game.pastLoading();
        game.controller<Navigation>().NavigationInt = 3;
        game.frames(2);
        EXPECT_EQ(game.node("Canvas/Screens/Icon/Panel/Grid").rect.scale.x, scale) << w << "x" << h;
    }
}

} // namespace
} // namespace grumb
