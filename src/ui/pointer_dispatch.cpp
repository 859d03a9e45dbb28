#include "ui/pointer_dispatch.h"

#include "ui/node.h"
#include "ui/scene.h"

#include <vector>

namespace grumb {

namespace {
// Scratch lists reused from press to press (one per nesting depth), so that a tap allocates nothing.
template <typename List> List& scratch(std::vector<List>& lists, size_t depth) {
    constexpr size_t kRoom = 64; // more than a list has siblings or a button bindings, as a rule
    while (lists.size() <= depth) lists.emplace_back().reserve(kRoom);
    return lists[depth];
}

Node* hitTestNode(Node& node, Vec2 point, size_t depth) {
    static thread_local std::vector<std::vector<Node*>> lists;
    if (!node.active) return nullptr;
    if (!node.clipsChildren || node.layout.rect.contains(point)) {
        // Nearest first: the reverse of the drawing order.
        std::vector<Node*>& children = scratch(lists, depth);
        childrenInDrawOrder(node, children);
        for (size_t n = children.size(); n-- > 0;)
            if (Node* hit = hitTestNode(*scratch(lists, depth)[n], point, depth + 1)) return hit;
    }
    const bool takesPresses = (node.image && node.image->raycastTarget) || node.button || node.textInput;
    if (takesPresses && node.layout.rect.contains(point)) return &node;
    return nullptr;
}

// The node or a node above it was shown after the root's activity revision `seenUpTo`.
bool shownAfter(const Node& node, uint64_t seenUpTo) {
    for (const Node* n = &node; n; n = n->parent())
        if (n->shownAt() > seenUpTo) return true;
    return false;
}
} // namespace

Node* hitTest(Node& root, Vec2 point) {
    return hitTestNode(root, point, 0);
}

Node* buttonOf(Node* hit) {
    for (Node* n = hit; n; n = n->parent())
        if (n->button) return n;
    return nullptr;
}

void clickButton(Scene& scene, const Node& button) {
    // Copy: a binding may change the button's own list (or remove the button). The copy goes into a
    // list kept from click to click whose calls and texts keep their room (also when a button with
    // fewer bindings is clicked in between), so a click allocates nothing.
    static thread_local std::vector<CallList> lists;
    static thread_local size_t nesting = 0;
    const size_t depth = nesting++;
    CallList& calls = scratch(lists, depth);
    calls.clear();
    for (const MethodCall& call : button.button->onClick) calls.push(call);
    for (size_t n = 0; n < scratch(lists, depth).size(); ++n) scene.methods().call(scratch(lists, depth)[n]);
    --nesting;
}

Node* PointerDispatcher::press(Scene& scene, Vec2 point, uint64_t seenUpTo) {
    Node* hit = hitTest(scene.root(), point);
    pressed_ = buttonOf(hit);
    if (pressed_ && shownAfter(*pressed_, seenUpTo)) pressed_ = nullptr;
    seenUpTo_ = seenUpTo;
    scene.pressedButton = pressed_;
    scene.pressCancelled = false;
    if (hit && hit->textInput)
        scene.focus(hit);
    else if (hit)
        scene.focus(nullptr);
    return hit;
}

Node* PointerDispatcher::release(Scene& scene, Vec2 point) {
    Node* pressed = pressed_;
    pressed_ = nullptr;
    scene.pressedButton = nullptr;
    const bool cancelled = scene.pressCancelled;
    scene.pressCancelled = false;
    if (!pressed || cancelled) return nullptr;
    Node* over = buttonOf(hitTest(scene.root(), point));
    if (over != pressed || !pressed->activeInHierarchy() || !pressed->button->interactable) return nullptr;
    if (shownAfter(*pressed, seenUpTo_)) return nullptr;
    clickButton(scene, *pressed);
    return pressed;
}

void PointerDispatcher::forget(const Node* node) {
    if (pressed_ == node) pressed_ = nullptr;
}

} // namespace grumb
