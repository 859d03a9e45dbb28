#include "ui/node.h"

#include "base/float_bits.h"

#include <algorithm>
#include <cstring>

namespace grumb {

namespace {

template <typename T> std::unique_ptr<T> copyComponent(const std::unique_ptr<T>& source) {
    return source ? std::make_unique<T>(*source) : nullptr;
}

// The pivot of a child inside its parent's local rectangle, relative to the parent's pivot.
Vec2 pivotInParent(const RectTransform& rt, const Rect& parentLocal) {
    const float minX = parentLocal.x + rt.anchorMin.x * parentLocal.w;
    const float minY = parentLocal.y + rt.anchorMin.y * parentLocal.h;
    const float spanX = (rt.anchorMax.x - rt.anchorMin.x) * parentLocal.w;
    const float spanY = (rt.anchorMax.y - rt.anchorMin.y) * parentLocal.h;
    return {minX + spanX * rt.pivot.x + rt.position.x, minY + spanY * rt.pivot.y + rt.position.y};
}

// That pivot, and the child's own rectangle relative to it.
void placeInParent(const RectTransform& rt, const Rect& parentLocal, Vec2& pivotOut, Rect& localOut) {
    pivotOut = pivotInParent(rt, parentLocal);
    const float width = (rt.anchorMax.x - rt.anchorMin.x) * parentLocal.w + rt.size.x;
    const float height = (rt.anchorMax.y - rt.anchorMin.y) * parentLocal.h + rt.size.y;
    localOut = {-rt.pivot.x * width, -rt.pivot.y * height, width, height};
}

// The node's own layout from its rect and its parent's layout.
void placeNode(Node& node, const NodeLayout& parentLayout) {
    placeInParent(node.rect, parentLayout.localRect, node.layout.pivot, node.layout.localRect);
    node.layout.pivot = {parentLayout.pivot.x + node.layout.pivot.x * parentLayout.scale.x,
                         parentLayout.pivot.y + node.layout.pivot.y * parentLayout.scale.y};
    node.layout.scale = {parentLayout.scale.x * node.rect.scale.x, parentLayout.scale.y * node.rect.scale.y};
    const Rect& l = node.layout.localRect;
    node.layout.rect = {node.layout.pivot.x + l.x * node.layout.scale.x,
                        node.layout.pivot.y + l.y * node.layout.scale.y, l.w * node.layout.scale.x,
                        l.h * node.layout.scale.y};
}

bool sameBits(float a, float b) {
    return floatBits(a) == floatBits(b);
}

// Writes `value` into `field` of the node's rect, marking the node only when it is a change.
void setIfChanged(Node& node, float& field, float value) {
    if (sameBits(field, value)) return;
    node.markLayoutDirty();
    field = value;
}

bool sameLayout(const NodeLayout& a, const NodeLayout& b) {
    return std::memcmp(&a, &b, sizeof(NodeLayout)) == 0;
}

// The height a vertical layout's active children take, from its top padding down.
float stackedHeight(const Node& node) {
    const VerticalLayoutComponent& stack = *node.verticalLayout;
    float y = -stack.paddingTop;
    for (const auto& child : node.children())
        if (child->active) y -= child->rect.size.y + stack.spacing;
    return -y;
}
} // namespace

void ActiveFlag::changeTo(bool value) {
    value_ = value;
    const uint64_t revision = owner_.activityChanged();
    if (value) owner_.shownAt_ = revision;
    // Shown again: laid out from what changed while it was hidden. Marked even when already marked,
    // since the nodes above it were laid out meanwhile and no longer know.
    if (value) {
        owner_.layoutDirty_ = true;
        owner_.markAncestorsLayoutDirty();
    }
}

Node::Node(std::string name) : name_(std::move(name)) {}
Node::~Node() = default;

uint64_t Node::activityChanged() {
    forgetActivity();
    return countActivityChange();
}

uint64_t Node::countActivityChange() {
    Node* top = this;
    while (top->parent_) top = top->parent_;
    return ++top->activityRevision_;
}

void Node::rememberActivity() const {
    activeInHierarchy_ = active && (!parent_ || parent_->activeInHierarchy());
    activityKnown_ = true;
}

void Node::forgetActivity() const {
    if (!activityKnown_) return;
    activityKnown_ = false;
    for (const auto& c : children_) c->forgetActivity();
}

Node& Node::addChild(std::unique_ptr<Node> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    Node& added = *children_.back();
    added.shownAt_ = added.activityChanged();
    // Placed in a new parent: laid out again. Marked even when already marked, since the new parents
    // above it may not know yet.
    added.layoutDirty_ = true;
    added.markAncestorsLayoutDirty();
    return added;
}

void Node::removeChild(Node* child) {
    const auto it =
        std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    children_.erase(it);
    countActivityChange();
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    const auto it =
        std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> detached = std::move(*it);
    children_.erase(it);
    detached->parent_ = nullptr;
    detached->activityChanged();
    countActivityChange();
    return detached;
}

Node* Node::child(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        current = current->child(head);
        if (!current) return nullptr;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(current);
}

std::string Node::path() const {
    if (!parent_) return {};
    std::string above = parent_->path();
    return above.empty() ? name_ : above + "/" + name_;
}

std::unique_ptr<Node> Node::clone() const {
    return cloneNamed(name_);
}

std::unique_ptr<Node> Node::cloneNamed(std::string name) const {
    auto copy = std::make_unique<Node>(std::move(name));
    copy->active = active;
    copy->opacity = opacity;
    copy->depth = depth;
    copy->clipsChildren = clipsChildren;
    copy->rect = rect;
    copy->layout = layout;
    copy->image = copyComponent(image);
    copy->text = copyComponent(text);
    copy->button = copyComponent(button);
    copy->slider = copyComponent(slider);
    copy->animation = copyComponent(animation);
    copy->verticalLayout = copyComponent(verticalLayout);
    copy->textInput = copyComponent(textInput);
    copy->scrollArea = copyComponent(scrollArea);
    copy->vertexColours = copyComponent(vertexColours);
    for (const auto& c : children_) copy->addChild(c->clone());
    return copy;
}

Vec2 Node::localPosition() const {
    if (!parent_) return rect.position;
    return pivotInParent(rect, parent_->layout.localRect);
}

void Node::setLocalPosition(Vec2 local) {
    const Vec2 moved = rect.position + (local - localPosition());
    if (sameBits(moved.x, rect.position.x) && sameBits(moved.y, rect.position.y)) return;
    editRect().position = moved;
}

namespace {
// A local position (relative to the parent's pivot) in world units.
Vec2 worldOf(Vec2 local, const NodeLayout& p) {
    const Vec2 canvas{p.pivot.x + local.x * p.scale.x, p.pivot.y + local.y * p.scale.y};
    return canvas * (1.0f / kCanvasUnitsPerWorldUnit);
}

// A world position as a local position of a child of `p`.
Vec2 localOf(Vec2 world, const NodeLayout& p) {
    const Vec2 canvas = world * kCanvasUnitsPerWorldUnit;
    const float sx = p.scale.x != 0.0f ? p.scale.x : 1.0f;
    const float sy = p.scale.y != 0.0f ? p.scale.y : 1.0f;
    return {(canvas.x - p.pivot.x) / sx, (canvas.y - p.pivot.y) / sy};
}
} // namespace

Vec2 Node::worldPosition() const {
    if (!parent_) return layout.pivot * (1.0f / kCanvasUnitsPerWorldUnit);
    return worldOf(localPosition(), parent_->layout);
}

void Node::setWorldPosition(Vec2 world) {
    if (!parent_) return;
    setLocalPosition(localOf(world, parent_->layout));
}

Vec2 Node::moveInWorld(Vec2 step) {
    if (!parent_) return worldPosition();
    const NodeLayout& p = parent_->layout;
    // As setWorldPosition(worldPosition() + step), with the local position worked out once.
    const Vec2 local = pivotInParent(rect, p.localRect);
    const Vec2 world = worldOf(local, p);
    const Vec2 target = localOf({world.x + step.x, world.y + step.y}, p);
    const Vec2 moved = rect.position + (target - local);
    if (!sameBits(moved.x, rect.position.x) || !sameBits(moved.y, rect.position.y)) editRect().position = moved;
    return worldOf(pivotInParent(rect, p.localRect), p);
}

void placeSliderFill(Node& node) {
    if (!node.slider) return;
    if (Node* fill = node.child(node.slider->fillName)) placeSliderFill(node, *fill);
}

void placeSliderFill(const Node& slider, Node& fill) {
    setIfChanged(fill, fill.rect.anchorMin.x, 0.0f);
    setIfChanged(fill, fill.rect.anchorMax.x, slider.slider->normalized());
}

void arrangeVerticalLayout(Node& node) {
    if (!node.verticalLayout) return;
    float y = -node.verticalLayout->paddingTop;
    for (const auto& child : node.children()) {
        if (!child->active) continue;
        RectTransform& r = child->rect;
        setIfChanged(*child, r.anchorMin.y, 1.0f);
        setIfChanged(*child, r.anchorMax.y, 1.0f);
        setIfChanged(*child, r.pivot.y, 1.0f);
        setIfChanged(*child, r.position.y, y);
        y -= r.size.y + node.verticalLayout->spacing;
    }
}

void fitVerticalLayout(Node& node) {
    if (node.verticalLayout && node.verticalLayout->fitContentHeight)
        setIfChanged(node, node.rect.size.y, stackedHeight(node));
}

namespace {
NodeLayout canvasLayout(const Rect& canvas) {
    NodeLayout root;
    root.pivot = canvas.center();
    root.scale = {1.0f, 1.0f};
    root.localRect = {-canvas.w * 0.5f, -canvas.h * 0.5f, canvas.w, canvas.h};
    root.rect = canvas;
    return root;
}
} // namespace

void layoutWholeNode(Node& node, const NodeLayout& parentLayout) {
    // Hidden subtrees are neither drawn nor pressed; they are laid out once they show again.
    if (!node.active) return;
    placeNode(node, parentLayout);
    node.layoutDirty_ = false;
    node.childLayoutDirty_ = false;
    placeSliderFill(node);
    if (node.verticalLayout) {
        arrangeVerticalLayout(node);
        // The height the children take now; the node itself was placed with the one before, and is
        // placed with this one on the next pass (it is marked).
        fitVerticalLayout(node);
    }
    for (const auto& child : node.children()) layoutWholeNode(*child, node.layout);
}

void layoutTree(Node& root, const Rect& canvas) {
    root.layout = canvasLayout(canvas);
    root.childLayoutDirty_ = false;
    for (const auto& child : root.children()) layoutWholeNode(*child, root.layout);
}

void layoutChangedNode(Node& node, const NodeLayout& parentLayout, bool parentMoved) {
    if (!node.active) return; // marked again when it is shown
    bool moved = false;
    if (parentMoved || node.layoutDirty_) {
        node.layoutDirty_ = false;
        if (node.children().empty()) {
            placeNode(node, parentLayout);
            node.childLayoutDirty_ = false;
            return;
        }
        const NodeLayout before = node.layout;
        placeNode(node, parentLayout);
        // Children depend only on this layout and their own rects: an unchanged result leaves them be.
        moved = !sameLayout(before, node.layout);
    } else if (!node.childLayoutDirty_) {
        return;
    }
    node.childLayoutDirty_ = false;
    for (const auto& child : node.children()) layoutChangedNode(*child, node.layout, moved);
}

void updateLayout(Node& root, const Rect& canvas, bool canvasChanged) {
    root.layout = canvasLayout(canvas);
    if (!canvasChanged && !root.childLayoutDirty_) return;
    root.childLayoutDirty_ = false;
    for (const auto& child : root.children()) layoutChangedNode(*child, root.layout, canvasChanged);
}

void Node::setPosition(Vec2 value) {
    setIfChanged(*this, rect.position.x, value.x);
    setIfChanged(*this, rect.position.y, value.y);
}

void Node::setSize(Vec2 value) {
    setIfChanged(*this, rect.size.x, value.x);
    setIfChanged(*this, rect.size.y, value.y);
}

void Node::setScale(Vec2 value) {
    setIfChanged(*this, rect.scale.x, value.x);
    setIfChanged(*this, rect.scale.y, value.y);
}

void Node::markAncestorsLayoutDirty() {
    for (Node* p = parent_; p && !p->childLayoutDirty_; p = p->parent_) p->childLayoutDirty_ = true;
}

void childrenInDrawOrder(const Node& node, std::vector<Node*>& out) {
    out.clear();
    bool layered = false;
    for (const auto& child : node.children()) {
        if (!child->active) continue;
        layered = layered || child->depth != 0.0f;
        out.push_back(child.get());
    }
    if (!layered) return;
    // Deepest first, equal depths in child order. An insertion sort: stable like std::stable_sort but
    // without its temporary buffer, so a press allocates nothing; sibling lists are short.
    for (size_t i = 1; i < out.size(); ++i) {
        Node* const moving = out[i];
        size_t j = i;
        for (; j > 0 && out[j - 1]->depth < moving->depth; --j) out[j] = out[j - 1];
        out[j] = moving;
    }
}

} // namespace grumb
