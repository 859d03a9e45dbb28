// Every screen at the three portrait sizes we ship for: its buttons are on the canvas, big enough to
// hit with a finger, and none hides another.
#include "shell/navigation.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace grumb {
namespace {

using testing::GameFixture;

// A button as the player meets it: the part of it that a clipping ancestor (a scrolled list) lets show.
struct Shown {
    Node* node;
    Rect rect;
    bool clipped; // partly cut off by its list's edge
};

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Buttons of active nodes. Parts of a scrolled list outside its view, buttons with no tap area (a
// claimed slot) and buttons parked wholly off the canvas (a bar slid away) cannot be tapped; they are
// left out.
void collectButtons(Node& node, const Rect& clip, const Rect& canvas, std::vector<Shown>& out) {
    if (!node.active) return;
    const Rect view = node.clipsChildren ? intersect(clip, node.layout.rect) : clip;
    if (node.button) {
        const Rect& r = node.layout.rect;
        const Rect visible = intersect(r, clip);
        const bool parked = intersect(r, canvas).w <= 0.0f || intersect(r, canvas).h <= 0.0f;
        if (r.w > 0.0f && r.h > 0.0f && visible.w > 0.0f && visible.h > 0.0f && !parked)
            out.push_back({&node, visible, visible.w < r.w || visible.h < r.h});
    }
    for (const auto& child : node.children()) collectButtons(*child, view, canvas, out);
}

bool inside(const Rect& inner, const Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool isAncestor(const Node* a, const Node* b) {
    for (const Node* n = b->parent(); n; n = n->parent())
        if (n == a) return true;
    return false;
}

TEST(ScreenLayout, EveryScreenFitsEveryPortraitSize) {
    const std::pair<int, int> sizes[] = {{720, 1280}, {1080, 2400}, {750, 1334}};
    for (const auto& [width, height] : sizes) {
        GameFixture game(testing::namedPlayer);
        game.session().setScreenSize(width, height);
        game.pastLoading();
        const Rect canvas = game.scene().canvas;
        for (int screen = 0; screen < Navigation::kScreenCount; ++screen) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " screen " + std::to_string(screen));
            game.controller<Navigation>().NavigationInt = screen;
            game.frames(2);
            std::vector<Shown> buttons;
            const Rect everything{-1e6f, -1e6f, 2e6f, 2e6f};
            collectButtons(game.scene().root(), everything, canvas, buttons);
            EXPECT_FALSE(buttons.empty()) << "every screen offers a way on";
            for (const Shown& b : buttons) {
                EXPECT_TRUE(inside(b.rect, canvas)) << b.node->path() << " leaves the screen";
                if (!b.clipped) {
                    EXPECT_GE(std::min(b.rect.w, b.rect.h), 44.0f) << b.node->path() << " is too small to tap";
                }
            }
            for (size_t i = 0; i < buttons.size(); ++i) {
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    Node* a = buttons[i].node;
                    Node* c = buttons[j].node;
                    if (isAncestor(a, c) || isAncestor(c, a)) continue;
                    EXPECT_FALSE(overlap(buttons[i].rect, buttons[j].rect)) << a->path() << " overlaps " << c->path();
                }
            }
        }
    }
}

// The buttons of one overlay (a panel drawn over the screens) meet the same rules among themselves.
void checkOverlay(GameFixture& game, const std::string& path) {
    SCOPED_TRACE(path);
    Node& overlay = game.node(path);
    ASSERT_TRUE(overlay.activeInHierarchy());
    std::vector<Shown> buttons;
    const Rect canvas = game.scene().canvas;
    const Rect everything{-1e6f, -1e6f, 2e6f, 2e6f};
    collectButtons(overlay, everything, canvas, buttons);
    EXPECT_FALSE(buttons.empty());
    for (const Shown& b : buttons) {
        EXPECT_TRUE(inside(b.rect, canvas)) << b.node->path() << " leaves the screen";
        EXPECT_GE(std::min(b.rect.w, b.rect.h), 44.0f) << b.node->path() << " is too small to tap";
    }
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            Node* a = buttons[i].node;
            Node* c = buttons[j].node;
            if (isAncestor(a, c) || isAncestor(c, a)) continue;
            EXPECT_FALSE(overlap(buttons[i].rect, buttons[j].rect)) << a->path() << " overlaps " << c->path();
        }
}

TEST(ScreenLayout, TheSettingsAndEventPanelsFitEveryPortraitSize) {
    const std::pair<int, int> sizes[] = {{720, 1280}, {1080, 2400}, {750, 1334}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        GameFixture game(testing::namedPlayer); // the fixture's time is within the event
        game.session().setScreenSize(width, height);
        game.pastLoading();
        game.tap("Canvas/Screens/НачальноеМеню/SettingsButton");
        game.wait(0.6f);
        checkOverlay(game, "Canvas/Setings/Panel");
        game.tap("Canvas/Setings/Panel/Language/Choose");
        game.frames(1);
        checkOverlay(game, "Canvas/Setings/Panel/LanguagePanel");
        game.tap("Canvas/Setings/Panel/LanguagePanel/English");
        game.tap("Canvas/Setings/Panel/Policy/Open");
        game.frames(1);
        checkOverlay(game, "Canvas/Setings/Panel/Politic");
        game.tap("Canvas/Setings/Panel/Politic/Close");
        game.tap("Canvas/Setings/Panel/Close");
        game.wait(0.6f);
        game.tap("Canvas/Screens/НачальноеМеню/LunarButton");
        game.frames(1);
        checkOverlay(game, "Canvas/Лунный новый год/Panel/Slide");
    }
}

} // namespace
} // namespace grumb
