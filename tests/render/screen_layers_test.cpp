// Every screen and overlay of a young and a late-game player at every tour size, walked in drawing
// order: an open overlay (a raycast shade over most of the screen) has nothing of another layer drawn
// over it, and no picture is cut by the edge of the screen unless it lies inside a scrolling view or
// is a background meant to bleed off it. An overlay inside a screen (the pass's purchase panels, the
// star pass) is a layer of its own: not even the back button may be drawn over it.

#include "support/game_fixture.h"
#include "support/screen_tour.h"
#include "ui/node.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grumb {
namespace {

// The layer a node belongs to: a screen under Canvas/Screens, or another child of the canvas.
std::string layerOf(const Node& node) {
    // From the node up to the scene's root: ..., the canvas's child, "Canvas", the root.
    std::vector<const Node*> chain;
    for (const Node* n = &node; n; n = n->parent()) chain.push_back(n);
    if (chain.size() < 3) return node.name();
    const Node* canvasChild = chain[chain.size() - 3];
    if (canvasChild->name() == "Screens" && chain.size() >= 4) return "Screens/" + chain[chain.size() - 4]->name();
    return canvasChild->name();
}

// A shade inside a screen's own group (not the screen's backdrop) opens an overlay of that screen.
bool opensInScreenOverlay(const Node& shade) {
    const Node* group = shade.parent();
    return group && group->parent() && group->parent()->parent() && group->parent()->parent()->name() == "Screens";
}

bool isInside(const Node& node, const Node& group) {
    for (const Node* n = &node; n; n = n->parent())
        if (n == &group) return true;
    return false;
}

float effectiveOpacity(const Node& node) {
    float o = 1.0f;
    for (const Node* n = &node; n; n = n->parent()) o *= n->opacity;
    return o;
}

bool draws(const Node& node) {
    if (effectiveOpacity(node) <= 0.02f) return false;
    if (node.image) return !node.image->picture.empty() ? node.image->color.a > 0.02f : node.image->color.a > 0.02f;
    return node.text && !node.text->markup.empty() && node.text->color.a > 0.02f;
}

bool inScrollView(const Node& node) {
    for (const Node* n = node.parent(); n; n = n->parent())
        if (n->clipsChildren) return true;
    return false;
}

float overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0.0f;
}

// The active nodes in drawing order (a parent before its children, siblings in order).
void drawingOrder(const Node& node, std::vector<const Node*>& out) {
    if (!node.active) return;
    out.push_back(&node);
    for (const auto& child : node.children()) drawingOrder(*child, out);
}

void checkLayers(const Scene& scene, const std::string& where) {
    std::vector<const Node*> order;
    drawingOrder(scene.root(), order);
    const Rect& canvas = scene.canvas;
    const float canvasArea = canvas.w * canvas.h;
    for (size_t i = 0; i < order.size(); ++i) {
        const Node& shade = *order[i];
        const bool inScreen = layerOf(shade).rfind("Screens/", 0) == 0;
        const bool isShade = shade.image && shade.image->raycastTarget && draws(shade) && shade.image->color.a > 0.2f &&
                             overlap(shade.layout.rect, canvas) >= 0.9f * canvasArea &&
                             (!inScreen || opensInScreenOverlay(shade)) && layerOf(shade) != "Background";
        if (!isShade) continue;
        const std::string layer = layerOf(shade);
        for (size_t j = i + 1; j < order.size(); ++j) {
            const Node& over = *order[j];
            const bool sameLayer = inScreen ? isInside(over, *shade.parent()) : layerOf(over) == layer;
            if (sameLayer || !draws(over)) continue;
            if (overlap(over.layout.rect, shade.layout.rect) <= 0.0f) continue;
            ADD_FAILURE() << where << ": " << over.path() << " is drawn over the open " << shade.path();
        }
    }
    for (const Node* node : order) {
        if (!node->image || !draws(*node) || inScrollView(*node)) continue;
        const Rect& r = node->layout.rect;
        // A background or a shade as large as the screen bleeds off it by design; a picture wholly off
        // the screen waits there to slide in.
        if (r.w >= canvas.w * 0.95f || r.h >= canvas.h * 0.95f || overlap(r, canvas) <= 0.0f) continue;
        const bool inside = r.x >= canvas.x - 1 && r.y >= canvas.y - 1 && r.x + r.w <= canvas.x + canvas.w + 1 &&
                            r.y + r.h <= canvas.y + canvas.h + 1;
        EXPECT_TRUE(inside) << where << ": " << node->path() << " is cut by the screen's edge: " << r.x << ".."
                            << r.x + r.w << " x " << r.y << ".." << r.y + r.h;
    }
}

TEST(ScreenLayers, OverlaysHideWhatLiesUnderThemAndNoPictureIsCutByTheScreensEdge) {
    // The layers do not depend on the language: one is enough.
    testing::walkTour({"ru"}, [](testing::GameFixture& game, const testing::TourStop& stop) {
        checkLayers(game.scene(), stop.where);
    });
}

// The check itself: a title bar shown over the open purchase panel of the pass, as the back button
// was, is reported.
TEST(ScreenLayers, ALayerDrawnOverAScreensOwnOverlayIsReported) {
    testing::GameFixture game([](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setFloat("RealGems", 1000.0f);
    });
    game.pastLoading();
    game.tap("Canvas/Screens/НачальноеМеню/Menu/Pass");
    game.wait(1.0f);
    game.tap("Canvas/Screens/GrumbPass/Tracks/Activate");
    game.wait(1.0f);
    checkLayers(game.scene(), "the pass purchase");
    game.node("Canvas/NaimenText").setActive(true);
    game.node("Canvas/NaimenText/NaimenNavigator").text->set("");
    layoutTree(game.scene().root(), game.scene().canvas);
    EXPECT_NONFATAL_FAILURE(checkLayers(game.scene(), "planted"),
                            "Canvas/NaimenText is drawn over the open Canvas/Screens/GrumbPass/PanelBuyGp/Shade");
}

} // namespace
} // namespace grumb
