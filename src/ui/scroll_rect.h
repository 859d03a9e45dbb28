#pragma once

#include "base/geometry.h"
#include "ui/controller.h"

namespace grumb {

class ControllerContext;
class Input;
class Node;
struct ScrollAreaComponent;

// Drags the content of a vertical scroll area with the finger, lets it glide on after release (its
// speed falls by the area's deceleration rate each second; 0 stops at once) and springs it back
// inside its bounds over the area's elasticity time. A drag past the threshold cancels the press,
// so that lifting the finger over a button does not click it. Content y is its anchored position:
// 0 shows its top, larger values show what lies further down.
class ScrollRect : public Controller {
public:
    explicit ScrollRect(ControllerContext& context);
    void update(float dt) override;

    // The largest position that keeps the content's bottom inside the view.
    float maxPosition() const;
    float position() const;
    void setPosition(float y);
    // Moves the content by a distance in canvas units, as an automatic scroll does.
    void moveBy(float dy);
    bool dragging() const { return tracking_; }

    Node* Content;
    ScrollAreaComponent* area = nullptr;
    float dragThreshold = 12.0f;

private:
    void glide(float dt);

    Scene& scene_;
    Input& input_;
    bool tracking_ = false;
    bool moved_ = false;
    Vec2 pressedAt_;
    float lastY_ = 0.0f;
};

} // namespace grumb
