// The scene lays out only what changed since its last pass. Two copies of one tree take the same
// changes: one is laid out by the scene, the other from scratch every time, and every node must end
// up in the same place, also where a change reaches a node through its parents, its activity, a
// vertical layout, a slider or the canvas.

#include "support/placed_rect.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace grumb {
namespace {

Node& add(Node& parent, const std::string& name, const RectTransform& rt) {
    Node& node = parent.addChild(std::make_unique<Node>(name));
    node.rect = rt;
    return node;
}

// Canvas / Panel (centred) / Card (stretched with a margin) / Badge (top-right corner);
// Canvas / Panel / List (a vertical layout) / Row0..Row2; Canvas / Bar (a slider) / Fill.
void build(Node& root) {
    Node& canvas = add(root, "Canvas", placed({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}));
    Node& panel = add(canvas, "Panel", placed({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {400, 600}));
    Node& card = add(panel, "Card", placed({0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {}, {-20, -20}));
    add(card, "Badge", placed({1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 30}));
    Node& list = add(panel, "List", placed({0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 0}));
    list.verticalLayout = std::make_unique<VerticalLayoutComponent>();
    list.verticalLayout->spacing = 4;
    list.verticalLayout->paddingTop = 6;
    for (int i = 0; i < 3; ++i)
        add(list, "Row" + std::to_string(i), placed({0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 40.0f + 10.0f * i}));
    Node& bar = add(canvas, "Bar", placed({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {300, 20}));
    bar.slider = std::make_unique<SliderComponent>();
    bar.slider->value = 0.25f;
    add(bar, "Fill", placed({0, 0}, {1, 1}, {0, 0.5f}, {}, {}));
}

class TwinTrees : public testing::Test {
protected:
    TwinTrees() {
        build(changed.root());
        build(whole.root());
        frame();
    }

    // One layout of each: the scene's pass of what changed, and the full pass.
    void frame() {
        changed.layout();
        layoutTree(whole.root(), whole.canvas);
    }

    // The same change to both trees.
    void change(const std::function<void(Scene&)>& apply) {
        apply(changed);
        apply(whole);
    }

    // Every active node of both trees, side by side, in the same place (bit for bit).
    void expectSamePlaces() {
        std::function<void(const Node&, const Node&)> compare = [&](const Node& a, const Node& b) {
            if (!a.active) return;
            SCOPED_TRACE(a.path());
            EXPECT_EQ(std::memcmp(&a.layout, &b.layout, sizeof(NodeLayout)), 0)
                << "laid out at " << a.layout.rect.x << "," << a.layout.rect.y << " " << a.layout.rect.w << "x"
                << a.layout.rect.h << ", from scratch at " << b.layout.rect.x << "," << b.layout.rect.y << " "
                << b.layout.rect.w << "x" << b.layout.rect.h;
            for (size_t i = 0; i < a.children().size(); ++i) compare(*a.children()[i], *b.children()[i]);
        };
        compare(changed.root(), whole.root());
    }

    static Node& at(Scene& scene, const char* path) { return *scene.find(path); }

    Scene changed;
    Scene whole;
};

TEST_F(TwinTrees, AParentResizedAfterItsChildMovedPlacesBoth) {
    change([](Scene& s) {
        at(s, "Canvas/Panel/Card").editRect().position = {15, -5};
        at(s, "Canvas/Panel").setSize({500, 700});
    });
    frame();
    expectSamePlaces();
    EXPECT_FLOAT_EQ(at(changed, "Canvas/Panel/Card").layout.rect.w, 480) << "the panel's new width less the margin";
}

TEST_F(TwinTrees, ASubtreeChangedWhileHiddenIsPlacedWhenShownAgain) {
    change([](Scene& s) { at(s, "Canvas/Panel/Card").setActive(false); });
    frame();
    change([](Scene& s) {
        at(s, "Canvas/Panel/Card/Badge").setSize({60, 60});
        at(s, "Canvas/Panel").setPosition({-100, 0});
    });
    frame();
    expectSamePlaces();
    change([](Scene& s) { at(s, "Canvas/Panel/Card").setActive(true); });
    frame();
    expectSamePlaces();
    // Hidden again deeper down, with the parent moving meanwhile.
    change([](Scene& s) { at(s, "Canvas/Panel").setActive(false); });
    frame();
    change([](Scene& s) { at(s, "Canvas").setScale({0.5f, 0.5f}); });
    frame();
    change([](Scene& s) { at(s, "Canvas/Panel").setActive(true); });
    frame();
    expectSamePlaces();
}

TEST_F(TwinTrees, ACanvasResizePlacesEverythingAgain) {
    change([](Scene& s) { s.canvas = {0, 0, 720, 1560}; });
    frame();
    expectSamePlaces();
    change([](Scene& s) { s.canvas = {0, 0, 720, 1280}; });
    frame();
    expectSamePlaces();
}

TEST_F(TwinTrees, VerticalLayoutsFollowTheirRowsSizesAndActivity) {
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        change([step](Scene& s) {
            if (step == 0) at(s, "Canvas/Panel/List/Row0").setSize({0, 90});
            if (step == 1) at(s, "Canvas/Panel/List/Row1").setActive(false);
            if (step == 2) at(s, "Canvas/Panel/List/Row1").setActive(true);
            if (step == 3) at(s, "Canvas/Panel/List").verticalLayout->spacing = 12;
        });
        // The fitted height reaches the list's own rectangle a pass later, as in the full pass.
        frame();
        expectSamePlaces();
        frame();
        expectSamePlaces();
    }
}

TEST_F(TwinTrees, ASliderFillFollowsTheValue) {
    for (float value : {0.75f, 0.0f, 2.0f}) {
        change([value](Scene& s) { at(s, "Canvas/Bar").slider->value = value; });
        frame();
        expectSamePlaces();
    }
    EXPECT_FLOAT_EQ(at(changed, "Canvas/Bar/Fill").layout.rect.w, 300);
}

TEST_F(TwinTrees, AnAnimatedOrMovedCopyAndAReattachedNodeArePlaced) {
    change([](Scene& s) {
        Node& card = at(s, "Canvas/Panel/Card");
        std::unique_ptr<Node> copy = card.clone();
        copy->setPosition({0, 200});
        at(s, "Canvas").addChild(std::move(copy));
        Node& panel = at(s, "Canvas/Panel");
        std::unique_ptr<Node> list = panel.detachChild(panel.child("List"));
        at(s, "Canvas").addChild(std::move(list));
        at(s, "Canvas/Bar").setWorldPosition({1.0f, 2.0f});
    });
    frame();
    expectSamePlaces();
    frame();
    expectSamePlaces();
}

} // namespace
} // namespace grumb
