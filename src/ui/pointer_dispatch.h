#pragma once

#include "base/geometry.h"

namespace grumb {

class Node;
class Scene;

// The topmost active node under a canvas point that takes presses (an image or a button).
Node* hitTest(Node& root, Vec2 point);
// The button a press on `hit` belongs to: the node itself or its nearest ancestor with a button.
Node* buttonOf(Node* hit);

// Calls a button's bindings, as a completed press does.
void clickButton(Scene& scene, const Node& button);

// Turns one finger's press and release into button clicks: a release over the button that was
// pressed calls its bindings, if it is still interactable.
class PointerDispatcher {
public:
    // Returns the node that took the press (may be nullptr).
    Node* press(Scene& scene, Vec2 point);
    // Returns the button that was clicked, if any.
    Node* release(Scene& scene, Vec2 point);
    Node* pressedButton() const { return pressed_; }
    // Forgets nodes that are about to be removed.
    void forget(const Node* node);

private:
    Node* pressed_ = nullptr;
};

} // namespace grumb
