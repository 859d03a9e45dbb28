// Every screen at the three portrait sizes we ship for: its buttons are on the canvas, big enough to
// hit with a finger, and none hides another.
#include "shell/navigation.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace grumb {
namespace {

using testing::GameFixture;

void collectButtons(Node& node, std::vector<Node*>& out) {
    if (!node.active) return;
    if (node.button) out.push_back(&node);
    for (const auto& child : node.children()) collectButtons(*child, out);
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
            std::vector<Node*> buttons;
            collectButtons(game.scene().root(), buttons);
            EXPECT_FALSE(buttons.empty()) << "every screen offers a way on";
            for (Node* b : buttons) {
                const Rect& r = b->layout.rect;
                EXPECT_TRUE(inside(r, canvas)) << b->path() << " leaves the screen";
                EXPECT_GE(std::min(r.w, r.h), 44.0f) << b->path() << " is too small to tap";
            }
            for (size_t i = 0; i < buttons.size(); ++i) {
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    if (isAncestor(buttons[i], buttons[j]) || isAncestor(buttons[j], buttons[i])) continue;
                    EXPECT_FALSE(overlap(buttons[i]->layout.rect, buttons[j]->layout.rect))
                        << buttons[i]->path() << " overlaps " << buttons[j]->path();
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
    std::vector<Node*> buttons;
    collectButtons(overlay, buttons);
    EXPECT_FALSE(buttons.empty());
    const Rect canvas = game.scene().canvas;
    for (Node* b : buttons) {
        EXPECT_TRUE(inside(b->layout.rect, canvas)) << b->path() << " leaves the screen";
        EXPECT_GE(std::min(b->layout.rect.w, b->layout.rect.h), 44.0f) << b->path() << " is too small to tap";
    }
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            if (isAncestor(buttons[i], buttons[j]) || isAncestor(buttons[j], buttons[i])) continue;
            EXPECT_FALSE(overlap(buttons[i]->layout.rect, buttons[j]->layout.rect))
                << buttons[i]->path() << " overlaps " << buttons[j]->path();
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
