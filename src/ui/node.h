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

    bool active = true;
    bool activeInHierarchy() const;
    // Multiplies the alpha of this node and everything below it (fading whole groups).
    float opacity = 1.0f;
    void setActive(bool value) { active = value; }
    // How far behind its siblings the node is: siblings are drawn from the deepest to the nearest
    // (equal depths in child order), and taps reach the nearest first.
    float depth = 0.0f;
    // Children are drawn and take taps only inside this node's rectangle.
    bool clipsChildren = false;

    RectTransform rect;
    NodeLayout layout;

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
    // The pivot's offset from the parent's pivot, in canvas units (the "local position").
    Vec2 localPosition() const;
    void setLocalPosition(Vec2 local);

private:
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
};

// The active children of `node` in the order they are drawn (deepest first, then child order).
// `out` is cleared first; it is a parameter so that a caller drawing every frame can reuse it.
void childrenInDrawOrder(const Node& node, std::vector<Node*>& out);

// Computes the rectangle of every active node below `root`, which spans `canvas`. Hidden subtrees
// keep their last layout until they are shown again.
void layoutTree(Node& root, const Rect& canvas);

} // namespace grumb
