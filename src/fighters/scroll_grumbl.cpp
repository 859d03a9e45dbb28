/*
 * Turns the fighter list with the finger and lays its cards out for the current angle. A press
 * records the pointer and the angle; while OblastScrollGrumb reports a drag, update derives the
 * new angle from those two and then arranges the list. The angle itself is kept in the host node's
 * rect.turn, which angle() returns.
 */
#include "fighters/scroll_grumbl.h"

#include "fighters/oblast_scroll_grumb.h"
#include "platform/input.h"
#include "platform/services.h"
#include "platform/system_info.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

namespace grumb {

ScrollGrumbl::ScrollGrumbl(ControllerContext& context)
    : input_(context.services.input), list_(context.host), developmentBuild_(context.services.system.developmentBuild),
      alarm_(context.scene.makeAlarm()) {
    alarm_.watch(input_.changes());
    // The cards are arranged in update, so a turn made elsewhere or a new height of the parent
    // area has to end the rest.
    alarm_.watch(list_.rect.turn);
    if (const Node* area = list_.parent()) alarm_.watch(area->layout.rect.h);
    cam.canvasUnitsPerWorldUnit = context.number("cameraCanvasUnitsPerWorldUnit", cam.canvasUnitsPerWorldUnit);
    shape.radius = context.number("radius", shape.radius);
    shape.columnDegrees = context.number("columnDegrees", shape.columnDegrees);
    shape.rows = context.integer("rows", shape.rows);
    shape.rowSpacing = context.number("rowSpacing", shape.rowSpacing);
    shape.viewDistance = context.number("viewDistance", shape.viewDistance);
    shape.hiddenBeyondDegrees = context.number("hiddenBeyondDegrees", shape.hiddenBeyondDegrees);
    shape.maxGrowth = context.number("maxGrowth", shape.maxGrowth);
    if (shape.maxGrowth < 1.0f) context.error("value maxGrowth: must be at least 1");
    if (cam.canvasUnitsPerWorldUnit <= 0.0f) {
        context.error("value cameraCanvasUnitsPerWorldUnit: must be above 0");
        // The error is reported, and the scale is replaced as well so that update converts the
        // pointer with the default one.
        cam.canvasUnitsPerWorldUnit = kCanvasUnitsPerWorldUnit;
    }
}

void ScrollGrumbl::link(Scene& scene, std::vector<std::string>& errors) {
    ob = scene.require<OblastScrollGrumb>(errors, *this);
}

float ScrollGrumbl::angle() const {
    return list_.rect.turn;
}

void ScrollGrumbl::update(float) {
    const TouchPhase phase = input_.firstTouchPhase();
    const bool held = input_.touchCount() > 0 && (phase == TouchPhase::Moved || phase == TouchPhase::Stationary);
    if (input_.touchCount() > 0 && phase == TouchPhase::Began) {
        starRot = cam.toWorld(input_.pointer());
        Rot1 = list_.rect.turn;
    } else if (held && (input_.touchCount() == 1 || developmentBuild_) && ob->scrol == 1) {
        const float x = cam.toWorld(input_.pointer()).x;
        // Measured from the press and not from the last frame, so bringing the pointer back
        // restores the angle Rot1. The distance covered before the drag threshold was reached
        // counts as well.
        list_.rect.turn = Rot1 + (x - starRot.x) * kDegreesPerWorldUnit;
    }
    // The rows use the height of the drag area they turn in.
    const Node* area = list_.parent();
    arrangeCarousel(list_, shape, area ? area->layout.rect.h : 0.0f);
    if (input_.touchCount() == 0) restOn(alarm_);
}

} // namespace grumb
