#pragma once

#include "ui/components.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

// Where a node ended up in the last layout pass, in canvas units of the root.
struct NodeLayout {
    Vec2 pivot;             // the node's pivot point
    Vec2 scale{1.0f, 1.0f}; // accumulated scale
    Rect localRect;         // the node's own rectangle relative to its pivot, unscaled
    Rect rect;              // the rectangle on the canvas
};

class Node;

// A node's own active flag. It reads and assigns like a bool; an assignment that changes it tells the
// node, so that the cached activity of everything below and the layout follow.
class ActiveFlag {
public:
    explicit ActiveFlag(Node& owner) : owner_(owner) {}
    ActiveFlag(const ActiveFlag&) = delete;
    ActiveFlag& operator=(const ActiveFlag& other) { return *this = other.value_; }
    ActiveFlag& operator=(bool value) {
        if (value != value_) changeTo(value);
        return *this;
    }
    operator bool() const { return value_; }

private:
    void changeTo(bool value);

    Node& owner_;
    bool value_ = true;
};

// One element of the retained UI tree: a name, children, an active flag, a rectangle and optional
// components. Paths are child names joined by '/'.
class Node {
public:
    explicit Node(std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

    Node& addChild(std::unique_ptr<Node> child);
    // Removes and destroys a child (a run-time copy that has done its work).
    // Takes a child out of the tree without destroying it; null when it is not a child.
    std::unique_ptr<Node> detachChild(Node* child);
    void removeChild(Node* child);
    // The first direct child with this name.
    Node* child(std::string_view name) const;
    // Descendant by relative path "a/b/c"; nullptr when missing.
    Node* find(std::string_view path) const;
    // Full path from the root's children down, e.g. "Canvas/Top/Coins".
    std::string path() const;
    // A deep copy, components included, without parent.
    std::unique_ptr<Node> clone() const;
    // The same copy under another name (a template's part copied into a numbered row).
    std::unique_ptr<Node> cloneNamed(std::string name) const;

    ActiveFlag active{*this};
    // This node and every ancestor active. Cached: the cache is dropped for a whole subtree when an
    // active flag above changes or the subtree moves, so asking every frame costs a load.
    bool activeInHierarchy() const {
        if (!activityKnown_) rememberActivity();
        return activeInHierarchy_;
    }
    // Counts changes of activity anywhere below this node (an active flag changed, a subtree added or
    // removed). The scene watches its root's to know when the set of running controllers may differ.
    uint64_t activityRevision() const { return activityRevision_; }
    // The root's activity revision just after this node was last shown (its flag turned on or it was
    // attached), so that input can tell whether an element was on screen before a finger went down.
    uint64_t shownAt() const { return shownAt_; }
    // Multiplies the alpha of this node and everything below it (fading whole groups).
    float opacity = 1.0f;
    void setActive(bool value) { active = value; }
    // How far behind its siblings the node is: siblings are drawn from the deepest to the nearest
    // (equal depths in child order), and taps reach the nearest first.
    float depth = 0.0f;
    // Children are drawn and take taps only inside this node's rectangle.
    bool clipsChildren = false;

    // Where the node sits in its parent. Read it freely; change the placement (anchors, pivot,
    // position, size, scale) through editRect() so that the scene's next layout pass lays the node
    // out again. Rotation and turn only change how the node is drawn and may be written directly.
    // layoutTree() lays out everything and so also sees direct writes.
    RectTransform rect;
    NodeLayout layout;
    // The rect, for a change of the node's placement: marks the node for the next layout pass.
    RectTransform& editRect() {
        markLayoutDirty();
        return rect;
    }
    // Placement changes that mark the node only when they change something (bit for bit).
    void setPosition(Vec2 value);
    void setSize(Vec2 value);
    void setScale(Vec2 value);
    // The node's rectangle is to be computed again by the next pass, and with it its subtree's.
    void markLayoutDirty() {
        if (layoutDirty_) return;
        layoutDirty_ = true;
        markAncestorsLayoutDirty();
    }

    std::unique_ptr<ImageComponent> image;
    std::unique_ptr<TextComponent> text;
    std::unique_ptr<ButtonComponent> button;
    std::unique_ptr<SliderComponent> slider;
    std::unique_ptr<AnimationPlayerComponent> animation;
    std::unique_ptr<VerticalLayoutComponent> verticalLayout;
    std::unique_ptr<TextInputComponent> textInput;
    std::unique_ptr<ScrollAreaComponent> scrollArea;
    std::unique_ptr<VertexColours> vertexColours;

    // Set by the scene when a controller lives on this node (for activity checks).
    bool hostsController = false;

    // The pivot's position in world units, from the parent's last layout and this node's current rect.
    Vec2 worldPosition() const;
    // Moves the node so that its pivot lands on a world position.
    void setWorldPosition(Vec2 world);
    // setWorldPosition(worldPosition() + step) in one go; returns the new worldPosition().
    Vec2 moveInWorld(Vec2 step);
    // The pivot's offset from the parent's pivot, in canvas units (the "local position").
    Vec2 localPosition() const;
    void setLocalPosition(Vec2 local);

private:
    friend class ActiveFlag;
    friend void layoutTree(Node& root, const Rect& canvas);
    friend void updateLayout(Node& root, const Rect& canvas, bool canvasChanged);
    friend void layoutChangedNode(Node& node, const NodeLayout& parentLayout, bool parentMoved);
    friend void layoutWholeNode(Node& node, const NodeLayout& parentLayout);
    void markAncestorsLayoutDirty();
    // An active flag here changed or this subtree moved: drop the cached activity below and count the
    // change at the root. Returns the root's new revision.
    uint64_t activityChanged();
    // A subtree below was added or removed: count it at the root. Returns the root's new revision.
    uint64_t countActivityChange();
    void rememberActivity() const;
    void forgetActivity() const;

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    // The cached activeInHierarchy. Known only where the parent's is known too, so forgetting stops
    // at the first node below that is not known.
    mutable bool activityKnown_ = false;
    mutable bool activeInHierarchy_ = false;
    uint64_t activityRevision_ = 0;
    uint64_t shownAt_ = 0;
    // This node's rectangle must be computed again (its rect, its parent or its activity changed).
    bool layoutDirty_ = true;
    // Some node below has layoutDirty_ set. Kept up to date above every dirty node, except above
    // hidden nodes, which are marked again when they are shown.
    bool childLayoutDirty_ = false;
};

// The active children of `node` in the order they are drawn (deepest first, then child order).
// `out` is cleared first; it is a parameter so that a caller drawing every frame can reuse it.
void childrenInDrawOrder(const Node& node, std::vector<Node*>& out);

// Computes the rectangle of every active node below `root`, which spans `canvas`. Hidden subtrees
// keep their last layout until they are shown again.
void layoutTree(Node& root, const Rect& canvas);

// The same result for the nodes marked since the last pass (see Node::markLayoutDirty): only the
// subtrees whose placement, parent or activity changed are laid out again. `canvasChanged` lays out
// everything below the root. The sliders' fills and the vertical layouts' children are placed by
// placeSliderFill and arrangeVerticalLayout before the pass, and a vertical layout's fitted height by
// fitVerticalLayout after it, as the full pass does in its course.
void updateLayout(Node& root, const Rect& canvas, bool canvasChanged);
void placeSliderFill(Node& slider);
// The same with the fill child already found (the scene keeps it while the tree does not change).
void placeSliderFill(const Node& slider, Node& fill);
void arrangeVerticalLayout(Node& stack);
void fitVerticalLayout(Node& stack);

} // namespace grumb
