#include "ui/node.h"

#include <algorithm>

namespace grumb {

namespace {

template <typename T> std::unique_ptr<T> copyComponent(const std::unique_ptr<T>& source) {
    return source ? std::make_unique<T>(*source) : nullptr;
}

// The pivot of a child inside its parent's local rectangle (relative to the parent's pivot), and the
// child's own rectangle relative to its pivot.
void placeInParent(const RectTransform& rt, const Rect& parentLocal, Vec2& pivotOut, Rect& localOut) {
    const float minX = parentLocal.x + rt.anchorMin.x * parentLocal.w;
    const float minY = parentLocal.y + rt.anchorMin.y * parentLocal.h;
    const float spanX = (rt.anchorMax.x - rt.anchorMin.x) * parentLocal.w;
    const float spanY = (rt.anchorMax.y - rt.anchorMin.y) * parentLocal.h;
    const float width = spanX + rt.size.x;
    const float height = spanY + rt.size.y;
    pivotOut = {minX + spanX * rt.pivot.x + rt.position.x, minY + spanY * rt.pivot.y + rt.position.y};
    localOut = {-rt.pivot.x * width, -rt.pivot.y * height, width, height};
}

void layoutNode(Node& node, const NodeLayout& parentLayout) {
    // Hidden subtrees are neither drawn nor pressed; they are laid out once they show again.
    if (!node.active) return;
    placeInParent(node.rect, parentLayout.localRect, node.layout.pivot, node.layout.localRect);
    node.layout.pivot = {parentLayout.pivot.x + node.layout.pivot.x * parentLayout.scale.x,
                         parentLayout.pivot.y + node.layout.pivot.y * parentLayout.scale.y};
    node.layout.scale = {parentLayout.scale.x * node.rect.scale.x, parentLayout.scale.y * node.rect.scale.y};
    const Rect& l = node.layout.localRect;
    node.layout.rect = {node.layout.pivot.x + l.x * node.layout.scale.x,
                        node.layout.pivot.y + l.y * node.layout.scale.y, l.w * node.layout.scale.x,
                        l.h * node.layout.scale.y};
    if (node.slider) {
        if (Node* fill = node.child(node.slider->fillName)) {
            fill->rect.anchorMin.x = 0.0f;
            fill->rect.anchorMax.x = node.slider->normalized();
        }
    }
    if (node.verticalLayout) {
        float y = -node.verticalLayout->paddingTop;
        for (const auto& child : node.children()) {
            if (!child->active) continue;
            child->rect.anchorMin.y = child->rect.anchorMax.y = 1.0f;
            child->rect.pivot.y = 1.0f;
            child->rect.position.y = y;
            y -= child->rect.size.y + node.verticalLayout->spacing;
        }
        if (node.verticalLayout->fitContentHeight) node.rect.size.y = -y;
    }
    for (const auto& child : node.children()) layoutNode(*child, node.layout);
}

} // namespace

void ActiveFlag::changeTo(bool value) {
    value_ = value;
    owner_.activityChanged();
}

Node::Node(std::string name) : name_(std::move(name)) {}
Node::~Node() = default;

void Node::activityChanged() {
    forgetActivity();
    countActivityChange();
}

void Node::countActivityChange() {
    Node* top = this;
    while (top->parent_) top = top->parent_;
    ++top->activityRevision_;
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
    children_.back()->activityChanged();
    return *children_.back();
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
    Vec2 pivot;
    Rect local;
    placeInParent(rect, parent_->layout.localRect, pivot, local);
    return pivot;
}

void Node::setLocalPosition(Vec2 local) {
    rect.position = rect.position + (local - localPosition());
}

Vec2 Node::worldPosition() const {
    if (!parent_) return layout.pivot * (1.0f / kCanvasUnitsPerWorldUnit);
    const Vec2 local = localPosition();
    const NodeLayout& p = parent_->layout;
    const Vec2 canvas{p.pivot.x + local.x * p.scale.x, p.pivot.y + local.y * p.scale.y};
    return canvas * (1.0f / kCanvasUnitsPerWorldUnit);
}

void Node::setWorldPosition(Vec2 world) {
    if (!parent_) return;
    const NodeLayout& p = parent_->layout;
    const Vec2 canvas = world * kCanvasUnitsPerWorldUnit;
    const float sx = p.scale.x != 0.0f ? p.scale.x : 1.0f;
    const float sy = p.scale.y != 0.0f ? p.scale.y : 1.0f;
    setLocalPosition({(canvas.x - p.pivot.x) / sx, (canvas.y - p.pivot.y) / sy});
}

void layoutTree(Node& root, const Rect& canvas) {
    root.layout.pivot = canvas.center();
    root.layout.scale = {1.0f, 1.0f};
    root.layout.localRect = {-canvas.w * 0.5f, -canvas.h * 0.5f, canvas.w, canvas.h};
    root.layout.rect = canvas;
    for (const auto& child : root.children()) layoutNode(*child, root.layout);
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
