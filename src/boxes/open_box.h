#pragma once

#include "ui/controller.h"

namespace grumb {

class ControllerContext;

// The box-opening controller. `OpBox` above 0 means an opening is running; `Gold` holds coins that
// the main controller credits once no box is open.
class OpenBox : public Controller {
public:
    explicit OpenBox(ControllerContext& context);
    void update(float dt) override;

    int OpBox = 0;
    int Taps = 0;
    float Gold = 0.0f;
    // Fighters picked so far to receive this opening's power points.
    int SkokGrumbVpal = 0;
    // The rolled reward kind: 0 none, 1 power points, 2..7 a new fighter of that tier, 8 a star reward.
    int TipLutta = 0;
};

} // namespace grumb
