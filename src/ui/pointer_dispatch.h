#pragma once

#include "base/geometry.h"

#include <cstdint>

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
// pressed calls its bindings, if it is still interactable. A button that appeared after the finger
// went down (it, or a panel it sits on, was shown after the press arrived, or again while it was
// held) takes nothing from that press: the player cannot have seen it.
class PointerDispatcher {
public:
    // `seenUpTo` is the root's activity revision when the press arrived; elements shown later ignore
    // it. Returns the node that took the press (may be nullptr).
    Node* press(Scene& scene, Vec2 point, uint64_t seenUpTo = UINT64_MAX);
    // Returns the button that was clicked, if any.
    Node* release(Scene& scene, Vec2 point);
    Node* pressedButton() const { return pressed_; }
    // Forgets nodes that are about to be removed.
    void forget(const Node* node);

private:
    Node* pressed_ = nullptr;
    uint64_t seenUpTo_ = UINT64_MAX;
};

} // namespace grumb
