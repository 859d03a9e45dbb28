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
};

} // namespace grumb
