#include "ui/pointer_dispatch.h"

#include "ui/node.h"
#include "ui/scene.h"

#include <vector>

namespace grumb {

namespace {
Node* hitTestNode(Node& node, Vec2 point) {
    if (!node.active) return nullptr;
    if (!node.clipsChildren || node.layout.rect.contains(point)) {
        // Nearest first: the reverse of the drawing order.
        std::vector<Node*> children;
        childrenInDrawOrder(node, children);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (Node* hit = hitTestNode(**it, point)) return hit;
    }
    const bool takesPresses = (node.image && node.image->raycastTarget) || node.button || node.textInput;
    if (takesPresses && node.layout.rect.contains(point)) return &node;
    return nullptr;
}
} // namespace

Node* hitTest(Node& root, Vec2 point) {
    return hitTestNode(root, point);
}

Node* buttonOf(Node* hit) {
    for (Node* n = hit; n; n = n->parent())
        if (n->button) return n;
    return nullptr;
}

void clickButton(Scene& scene, const Node& button) {
    // Copy: a binding may change the button's own list (or remove the button).
    const std::vector<MethodCall> calls = button.button->onClick;
    for (const MethodCall& call : calls) scene.methods().call(call);
}

Node* PointerDispatcher::press(Scene& scene, Vec2 point) {
    Node* hit = hitTest(scene.root(), point);
    pressed_ = buttonOf(hit);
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
    clickButton(scene, *pressed);
    return pressed;
}

void PointerDispatcher::forget(const Node* node) {
    if (pressed_ == node) pressed_ = nullptr;
}

} // namespace grumb
