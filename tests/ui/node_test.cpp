// The node tree built in code: layout, paths, copies, what a press hits and when a button clicks.

#include "support/placed_rect.h"
#include "ui/node.h"
#include "ui/pointer_dispatch.h"
#include "ui/scene.h"

#include <gtest/gtest.h>

#include <functional>

namespace grumb {
namespace {

// The origin is the bottom-left corner and y grows upwards, so a node at the top has a y near
// 1280.
constexpr Rect kCanvas{0, 0, 720, 1280};

// The position is measured from the parent's centre to the node's centre: size 100x50 moved by
// (10, 20) has its centre at (370, 660) and its corner at (320, 635).
RectTransform centred(Vec2 size, Vec2 position = {}) {
    return placed({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// The parent owns the new node, so the returned reference holds only as long as the node stays
// alive. Siblings are kept in the order they are added, which the hit tests rely on.
Node& add(Node& parent, const std::string& name, const RectTransform& rt = {}) {
    Node& node = parent.addChild(std::make_unique<Node>(name));
    node.rect = rt;
    return node;
}

Node& addImage(Node& parent, const std::string& name, const RectTransform& rt) {
    Node& node = add(parent, name, rt);
    node.image = std::make_unique<ImageComponent>();
    return node;
}

// EXPECT_FLOAT_EQ allows a few units of rounding in the last place, which products of anchors and
// scales may need.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
    EXPECT_FLOAT_EQ(actual.h, expected.h);
}

TEST(NodeLayout, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    struct Case {
        const char* name;
        RectTransform rt;
        Rect expected;
    };
    // The size is the parent's span between the anchors plus the node's own size, and the pivot is
    // the point that the position moves. For the top bar the width is 720 - 260 = 460, centred on
    // x = 360, which gives a left edge of 130. Its pivot is the top edge, at 1280 - 20 = 1260, so
    // the bottom edge is 1260 - 110 = 1150.
    const Case cases[] = {
        {"centred, moved", centred({100, 50}, {10, 20}), {320, 635, 100, 50}},
        {"top-left corner", placed({0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 50}), {5, 1225, 100, 50}},
        {"bottom-right corner", placed({1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100}), {510, 10, 200, 100}},
        {"stretched with a margin", placed({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -40}), {10, 20, 700, 1240}},
        {"stretched, pivot at a corner, moved", placed({0, 0}, {1, 1}, {0, 0}, {30, 40}, {}), {30, 40, 720, 1280}},
        {"top bar", placed({0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-260, 110}), {130, 1150, 460, 110}},
        {"half-height band", placed({0, 0}, {1, 0.5f}, {0.5f, 0}, {}, {0, 100}), {0, 0, 720, 740}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node root("");
        Node& node = add(root, "Node", c.rt);
        layoutTree(root, kCanvas);
        expectRect(node.layout.rect, c.expected);
    }
}

TEST(NodeLayout, PositionAndScaleOfAParentCarryOverToItsChildren) {
    Node root("");
    Node& panel = add(root, "Panel", placed({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 100}, {2, 2}));
    Node& icon = add(panel, "Icon", centred({20, 20}, {10, 5}));
    Node& glow = add(icon, "Glow", placed({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}));
    Node& inset = add(panel, "Inset", placed({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -20}));
    layoutTree(root, kCanvas);

    // The panel's scale doubles its size around its pivot, the centre (460, 640), and doubles the
    // children's offsets and sizes too. The icon's centre is (460 + 2 * 10, 640 + 2 * 5) = (480,
    // 650) and its side 40. The inset takes its margin off before scaling: (200 - 20) * 2 = 360.
    expectRect(panel.layout.rect, {260, 540, 400, 200});
    expectRect(icon.layout.rect, {460, 630, 40, 40});
    expectRect(glow.layout.rect, {460, 630, 40, 40});
    expectRect(inset.layout.rect, {280, 560, 360, 160});
    // Neither the glow nor the icon has a scale of its own, so the factor comes down through two
    // levels.
    EXPECT_EQ(glow.layout.scale, (Vec2{2, 2}));

    // The fields are written directly, and the children follow because layoutTree computes the
    // whole tree again: the icon's centre becomes (360 + 10, 740 + 5).
    panel.rect.position = {0, 100};
    panel.rect.scale = {1, 1};
    layoutTree(root, kCanvas);
    expectRect(icon.layout.rect, {360, 735, 20, 20});
    expectRect(inset.layout.rect, {270, 700, 180, 80});
}

TEST(NodePaths, FindWalksNamesJoinedBySlashesAndPathNamesTheWayBack) {
    Node root("");
    Node& canvas = add(root, "Canvas");
    Node& counters = add(canvas, "Counters");
    Node& plate = add(counters, "Показатель жетонов");
    Node& text = add(plate, "Text");
    // Names need not be unique among siblings. The second node can't be reached by a path, since
    // find stops at the first match.
    Node& secondText = add(plate, "Text");

    EXPECT_EQ(root.find("Canvas/Counters/Показатель жетонов/Text"), &text);
    EXPECT_EQ(counters.find("Показатель жетонов/Text"), &text) << "paths are relative to the node asked";
    EXPECT_NE(root.find("Canvas/Counters/Показатель жетонов/Text"), &secondText) << "the first of equal names wins";
    EXPECT_EQ(root.find("Canvas/Показатель жетонов"), nullptr) << "no skipping levels";
    EXPECT_EQ(root.find("Canvas/Counters/Nothing"), nullptr);
    EXPECT_EQ(root.find("Counters"), nullptr);
    // The root's empty name adds neither a part nor a leading slash, so the result can be handed
    // back to root.find.
    EXPECT_EQ(text.path(), "Canvas/Counters/Показатель жетонов/Text");
    EXPECT_EQ(canvas.path(), "Canvas");
    EXPECT_EQ(root.path(), "");
}

TEST(NodeClone, ACopyIsDeepAndOwnsItsComponentsAndChildren) {
    Node root("");
    Node& canvas = add(root, "Canvas");
    Node& lamp = addImage(canvas, "Lamp", centred({100, 100}, {5, 6}));
    lamp.active = false;
    lamp.button = std::make_unique<ButtonComponent>();
    lamp.button->onClick.push_back({"Lamp.Toggle", true, 3, ""});
    Node& label = add(lamp, "Label");
    label.text = std::make_unique<TextComponent>();
    label.text->set("On");

    std::unique_ptr<Node> copy = lamp.clone();
    // The copy belongs to no tree until addChild takes it, so it can be changed before it is
    // attached.
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->name(), "Lamp");
    EXPECT_FALSE(copy->active);
    EXPECT_EQ(copy->rect.position, (Vec2{5, 6}));
    ASSERT_TRUE(copy->button && copy->image);
    EXPECT_NE(copy->button.get(), lamp.button.get());
    ASSERT_EQ(copy->button->onClick.size(), 1u);
    EXPECT_EQ(copy->button->onClick[0].arg, 3);
    Node* copiedLabel = copy->find("Label");
    ASSERT_TRUE(copiedLabel && copiedLabel->text);
    EXPECT_EQ(copiedLabel->parent(), copy.get());

    // Changing the copy and then reading the original shows that text and picture are not shared,
    // which comparing values alone would miss.
    copiedLabel->text->set("Off");
    copy->image->color = {0, 0, 0, 1};
    EXPECT_EQ(label.text->markup, "On") << "the original keeps its own text";
    EXPECT_EQ(lamp.image->color, Color::white());

    // The canvas now has two children named "Lamp" with equal paths; a find from the root would
    // give the original, which was added first. The copy pointer is empty after the move, so the
    // returned reference is used instead.
    Node& attached = canvas.addChild(std::move(copy));
    EXPECT_EQ(attached.find("Label")->path(), "Canvas/Lamp/Label");
}

// The points are picked by overlap. Over covers 310 to 410 by 590 to 690, Card 260 to 460 by 540
// to 740, and Badge 400 to 440 by 680 to 720. So (440, 640) misses Over but hits Card, and (420,
// 700) clears Over's corner to reach Badge. Ghost spans all three and comes later, so it would win
// if its raycastTarget were still on.
TEST(HitTest, TheTopmostActiveNodeThatTakesPressesWins) {
    Node root("");
    Node& canvas = add(root, "Canvas", placed({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}));
    Node& back = addImage(canvas, "Back", placed({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}));
    Node& card = addImage(canvas, "Card", centred({200, 200}));
    Node& badge = addImage(card, "Badge", centred({40, 40}, {60, 60}));
    Node& over = addImage(canvas, "Over", centred({100, 100}));
    Node& ghost = addImage(canvas, "Ghost", centred({300, 300}));
    ghost.image->raycastTarget = false;
    Node& hidden = addImage(canvas, "Hidden", centred({50, 50}));
    hidden.active = false;
    Node& bareButton = add(canvas, "BareButton", centred({40, 40}, {-300, 0}));
    bareButton.button = std::make_unique<ButtonComponent>();
    Node& caption = add(canvas, "Caption", centred({720, 40}, {0, 500}));
    caption.text = std::make_unique<TextComponent>();
    layoutTree(root, kCanvas);

    const Vec2 centre{360, 640};
    EXPECT_EQ(hitTest(root, centre), &over)
        << "later siblings are drawn on top; hidden and see-through ones are not hit";
    EXPECT_EQ(hitTest(root, {440, 640}), &card);
    EXPECT_EQ(hitTest(root, {420, 700}), &badge) << "a child is above its parent";
    EXPECT_EQ(hitTest(root, {10, 10}), &back);
    EXPECT_EQ(hitTest(root, {60, 640}), &bareButton) << "a button takes presses without a picture";
    EXPECT_EQ(hitTest(root, {360, 1140}), &back) << "a text alone does not take presses";
    EXPECT_EQ(hitTest(root, {-5, -5}), nullptr);

    // No layout is run after these switches: the hit test looks at the active flags as they are
    // now and uses the rectangles from the last layout.
    over.active = false;
    EXPECT_EQ(hitTest(root, centre), &card);
    card.active = false;
    EXPECT_EQ(hitTest(root, {420, 700}), &back) << "an inactive parent hides its children";
    canvas.active = false;
    EXPECT_EQ(hitTest(root, centre), nullptr);
}

// A scene with two buttons that count their clicks, for pressing and releasing one finger.
class ButtonScene {
public:
    // The buttons hold only the names of their methods, so the methods can be registered after
    // them. The closures capture this, so the object must stay where it was built. The layout
    // comes last because centreOf reads rectangles that only it fills in.
    ButtonScene() {
        Node& canvas = add(scene.root(), "Canvas", placed({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}));
        play = &button(canvas, "Play", {0, 0}, "Test.Play");
        // The label covers y 645 to 675, just above the button's centre at 640. A press at the
        // centre of Play therefore lands on the button itself, and one at the centre of the label
        // lands on its child.
        label = &addImage(*play, "Label", centred({80, 30}, {0, 20}));
        other = &button(canvas, "Other", {0, -300}, "Test.Other");
        scene.methods().add("Test.Play", [this] { ++playClicks; });
        scene.methods().add("Test.Other", [this] { ++otherClicks; });
        scene.layout();
    }

    Vec2 centreOf(const Node* node) const { return node->layout.rect.center(); }

    Scene scene;
    PointerDispatcher finger;
    Node* play = nullptr;
    Node* label = nullptr;
    Node* other = nullptr;
    int playClicks = 0;
    int otherClicks = 0;

private:
    static Node& button(Node& parent, const std::string& name, Vec2 position, const std::string& method) {
        Node& node = addImage(parent, name, centred({200, 100}, position));
        node.button = std::make_unique<ButtonComponent>();
        node.button->onClick.push_back({method, false, 0, ""});
        return node;
    }
};

TEST(ButtonClick, AClickNeedsTheReleaseOverThePressedInteractableButton) {
    struct Case {
        const char* name;
        std::function<Vec2(ButtonScene&)> press;
        std::function<void(ButtonScene&)> betweenPressAndRelease;
        std::function<Vec2(ButtonScene&)> release;
        int playClicks;
    };
    // Places are worked out when called, not when the table is built, because each case gets a
    // scene of its own.
    const auto onPlay = [](ButtonScene& s) { return s.centreOf(s.play); };
    const auto onLabel = [](ButtonScene& s) { return s.centreOf(s.label); };
    const auto onOther = [](ButtonScene& s) { return s.centreOf(s.other); };
    const auto nowhere = [](ButtonScene&) { return Vec2{-50, -50}; };
    const auto nothing = [](ButtonScene&) {};
    const Case cases[] = {
        {"press and release on the button", onPlay, nothing, onPlay, 1},
        {"press on a picture inside the button", onLabel, nothing, onPlay, 1},
        {"released over another button", onPlay, nothing, onOther, 0},
        {"released outside everything", onPlay, nothing, nowhere, 0},
        {"pressed elsewhere, released on the button", onOther, nothing, onPlay, 0},
        {"made not interactable while held", onPlay, [](ButtonScene& s) { s.play->button->interactable = false; },
         onPlay, 0},
        {"hidden while held", onPlay, [](ButtonScene& s) { s.play->active = false; }, onPlay, 0},
        {"hidden and shown again while held", onPlay,
         [](ButtonScene& s) {
             // By the time of the release the tree looks just as it did at the press, yet the
             // click must be lost: having been hidden in between is enough to let go of the
             // button.
             s.play->parent()->active = false;
             s.play->parent()->active = true;
             s.scene.layout();
         },
         onPlay, 0},
        {"covered before the press",
         [](ButtonScene& s) {
             // The cover is the last child and fills the canvas, so it takes the press. It has no
             // button, and neither has its parent, so nothing is held when the release comes.
             addImage(*s.play->parent(), "Cover", placed({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}));
             s.scene.layout();
             return s.centreOf(s.play);
         },
         nothing, onPlay, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonScene s;
        // The place is worked out in a statement of its own because this step may add a node. C++
        // leaves the order of function arguments open, so inside the call below the revision might
        // be read before that change.
        const Vec2 at = c.press(s);
        s.finger.press(s.scene, at, s.scene.root().activityRevision());
        c.betweenPressAndRelease(s);
        Node* clicked = s.finger.release(s.scene, c.release(s));
        EXPECT_EQ(s.playClicks, c.playClicks);
        // This holds for the release over Other as well: a button that was not pressed gets no
        // click from a release.
        EXPECT_EQ(s.otherClicks, 0);
        EXPECT_EQ(clicked, c.playClicks ? s.play : nullptr);
        EXPECT_EQ(s.finger.pressedButton(), nullptr) << "the release lets go of the button";
    }
}

TEST(ButtonClick, APanelIgnoresAPressThatArrivedBeforeItAppeared) {
    // The first of two quick taps opens a panel whose button lies under the second tap; the second
    // tap was made before the panel was ever drawn.
    for (const bool arrivedAfter : {false, true}) {
        SCOPED_TRACE(arrivedAfter ? "pressed once the panel was there" : "pressed before the panel appeared");
        ButtonScene s;
        s.play->active = false;
        s.scene.layout();
        // The revision stands for the state of the tree that the person pressing had seen. Taken
        // here, it is older than the switch that shows the button.
        uint64_t seen = s.scene.root().activityRevision();
        s.play->active = true;
        s.scene.layout();
        if (arrivedAfter) seen = s.scene.root().activityRevision();
        // The press finds the button in both rounds, because the hit test works on the present
        // tree. The older revision only keeps the release from counting as a click.
        EXPECT_EQ(s.finger.press(s.scene, s.centreOf(s.play), seen), s.play) << "the press lands on the panel";
        s.finger.release(s.scene, s.centreOf(s.play));
        EXPECT_EQ(s.playClicks, arrivedAfter ? 1 : 0);
    }
}

TEST(ButtonClick, AButtonThatIsNotInteractableNeverClicks) {
    ButtonScene s;
    s.play->button->interactable = false;
    // Without a revision argument the press is not held to an earlier state of the tree, as the
    // click at the end of this test shows.
    s.finger.press(s.scene, s.centreOf(s.play));
    EXPECT_EQ(s.finger.release(s.scene, s.centreOf(s.play)), nullptr);
    EXPECT_EQ(s.playClicks, 0);

    // The same finger and scene are used again, so this also checks that the refused click leaves
    // nothing behind that would block the next one.
    s.play->button->interactable = true;
    s.finger.press(s.scene, s.centreOf(s.play));
    s.finger.release(s.scene, s.centreOf(s.play));
    EXPECT_EQ(s.playClicks, 1);
}

} // namespace
} // namespace grumb
