#pragma once

#include "base/geometry.h"
#include "ui/controller.h"

namespace grumb {

class ControllerContext;
class Input;
class Node;
class Scene;
class WakeAlarm;

// The drag area of the fighter list. `scrol` is 1 from the moment the pointer that went down on the
// area (or on anything inside it, such as a card) has moved past the drag threshold until that
// pointer is released. With no finger down it rests until the input changes.
class OblastScrollGrumb : public Controller {
public:
    explicit OblastScrollGrumb(ControllerContext& context);
    void update(float dt) override;

    int scrol = 0;

    // Movement in canvas units after which a press on the area counts as a drag.
    float dragThreshold = 10.0f;

private:
    bool pressedOnArea(Vec2 point) const;

    Scene& scene_;
    Input& input_;
    Node& area_;
    WakeAlarm& alarm_;
    bool pressedHere_ = false;
    Vec2 pressedAt_;
};

} // namespace grumb
