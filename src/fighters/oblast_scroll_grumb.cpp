/*
 * Turns the first touch into a drag flag for the list. A press inside the host node is recorded
 * with its position, later frames measure the distance from it, and a release clears both the
 * press and the flag.
 */
#include "fighters/oblast_scroll_grumb.h"

#include "platform/input.h"
#include "platform/services.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/pointer_dispatch.h"
#include "ui/scene.h"

namespace grumb {

OblastScrollGrumb::OblastScrollGrumb(ControllerContext& context)
    : dragThreshold(context.number("dragThreshold", 10.0f)), scene_(context.scene), input_(context.services.input),
      area_(context.host), alarm_(context.scene.makeAlarm()) {
    alarm_.watch(input_.changes());
}

bool OblastScrollGrumb::pressedOnArea(Vec2 point) const {
    for (const Node* n = hitTest(scene_.root(), point); n; n = n->parent())
        if (n == &area_) return true;
    return false;
}

void OblastScrollGrumb::update(float) {
    const TouchPhase phase = input_.firstTouchPhase();
    if (input_.touchCount() == 0 || phase == TouchPhase::Ended) {
        scrol = 0;
        pressedHere_ = false;
        // A touch that is just ending still counts as one, so resting waits until the count is
        // zero.
        if (input_.touchCount() == 0) restOn(alarm_);
        return;
    }
    if (phase == TouchPhase::Began) {
        pressedHere_ = pressedOnArea(input_.pointer());
        pressedAt_ = input_.pointer();
        return;
    }
    // The distance is a straight line from the press: at a threshold of 10, a move of (6, 8) is
    // enough. Moving back does not lower the flag.
    if (pressedHere_ && (input_.pointer() - pressedAt_).length() >= dragThreshold) scrol = 1;
}

} // namespace grumb
