/*
 * Turns the first touch into movement of the content node, frame by frame. While a press that
 * began inside the host is held, update follows the finger and keeps a running speed in the scroll
 * area; in other frames glide takes that speed over, or pulls the content back when it lies past
 * an edge.
 */
#include "ui/scroll_rect.h"

#include "platform/input.h"
#include "platform/services.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <algorithm>
#include <cmath>

namespace grumb {

namespace {
// Beyond the bounds a drag moves the content only this much of the finger's way.
constexpr float kRubberBand = 0.5f;
// Speeds below this (canvas units a second) end a glide.
constexpr float kRestSpeed = 4.0f;
} // namespace

ScrollRect::ScrollRect(ControllerContext& context)
    : Content(&context.node("Content")), dragThreshold(context.number("DragThreshold", 12.0f)), scene_(context.scene),
      input_(context.services.input) {
    area = context.host.scrollArea.get();
    if (!area) context.error("host \"" + context.host.path() + "\" has no \"scroll\" component");
}

// Content 1500 high in a view of 600 gives 900; content shorter than the view gives 0, so both
// edges coincide.
float ScrollRect::maxPosition() const {
    const float view = host ? host->layout.rect.h : 0.0f;
    return std::max(0.0f, Content->rect.size.y - view);
}

float ScrollRect::position() const {
    return Content->rect.position.y;
}

void ScrollRect::setPosition(float y) {
    Content->editRect().position.y = y;
}

void ScrollRect::moveBy(float dy) {
    Content->editRect().position.y += dy;
}

void ScrollRect::update(float dt) {
    if (!area) return;
    const bool touching = input_.touchCount() > 0 && input_.firstTouchPhase() != TouchPhase::Ended;
    // The bounds are tested only when the touch begins, so a drag may leave the host and still
    // scroll.
    if (touching && input_.firstTouchPhase() == TouchPhase::Began && host->layout.rect.contains(input_.pointer())) {
        tracking_ = true;
        moved_ = false;
        pressedAt_ = input_.pointer();
        lastY_ = pressedAt_.y;
        area->velocity = {};
    }
    if (tracking_ && !touching) tracking_ = false;
    area->dragging = tracking_;
    if (!tracking_) {
        glide(dt);
        return;
    }
    const Vec2 at = input_.pointer();
    // Until the threshold is crossed lastY_ stays at the press point, so the first move includes
    // the whole distance travelled so far.
    if (!moved_ && (at - pressedAt_).length() >= dragThreshold) {
        moved_ = true;
        scene_.pressCancelled = true;
    }
    if (!moved_) return;
    float delta = at.y - lastY_;
    lastY_ = at.y;
    const float y = position();
    if (y < 0.0f || y > maxPosition()) delta *= kRubberBand;
    moveBy(delta);
    // Averaging with the old speed smooths jitter, and a finger held still halves it each frame,
    // so a late release barely glides.
    if (dt > 0.0f) area->velocity.y = area->velocity.y * 0.5f + (delta / dt) * 0.5f;
}

void ScrollRect::glide(float dt) {
    const float y = position();
    const float top = 0.0f;
    const float bottom = maxPosition();
    if (y < top || y > bottom) {
        // Spring back inside over the elasticity time; 0 snaps at once.
        const float edge = y < top ? top : bottom;
        area->velocity = {};
        if (area->elasticity <= 0.0f) {
            setPosition(edge);
            return;
        }
        // Exponential decay makes the result independent of frame length: after one elasticity
        // time about 5% (e^-3) of the overshoot is left.
        const float next = edge + (y - edge) * std::exp(-dt * 3.0f / area->elasticity);
        setPosition(std::fabs(next - edge) < 0.5f ? edge : next);
        return;
    }
    if (area->deceleration <= 0.0f) {
        area->velocity = {};
        return;
    }
    // With a rate of 0.25, a speed of 1000 falls to 500 after half a second.
    area->velocity.y *= std::pow(area->deceleration, dt);
    if (std::fabs(area->velocity.y) < kRestSpeed) {
        area->velocity = {};
        return;
    }
    moveBy(area->velocity.y * dt);
}

} // namespace grumb
