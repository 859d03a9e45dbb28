#pragma once

#include "base/geometry.h"
#include "fighters/carousel_layout.h"
#include "ui/controller.h"

namespace grumb {

class ControllerContext;
class Input;
class Node;
class OblastScrollGrumb;
class WakeAlarm;

// Converts pointer positions in canvas units into the world units of the fighter list. Its scale sets
// how far a finger moves for a given turn of the list.
struct ListCamera {
    float canvasUnitsPerWorldUnit = kCanvasUnitsPerWorldUnit;
    Vec2 toWorld(Vec2 canvas) const { return canvas * (1.0f / canvasUnitsPerWorldUnit); }
};

// Turns the fighter list about its vertical axis with a horizontal drag that started on the drag
// area: -40 degrees per world unit the pointer moved since it went down, with no inertia, snapping or
// limit. Then places the cards around the ring for the new angle. With no finger down it rests until
// the input, the turn, the drag area's height or the tree's activity changes.
class ScrollGrumbl : public Controller {
public:
    explicit ScrollGrumbl(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The list's turn angle in degrees (kept on the list node's rectangle).
    float angle() const;

    static constexpr float kDegreesPerWorldUnit = -40.0f;

    ListCamera cam;
    OblastScrollGrumb* ob = nullptr;
    CarouselShape shape;

private:
    Vec2 starRot;
    float Rot1 = 0.0f;
    Input& input_;
    Node& list_;
    bool developmentBuild_;
    WakeAlarm& alarm_;
};

} // namespace grumb
