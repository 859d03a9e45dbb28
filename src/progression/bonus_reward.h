#pragma once

#include "ui/controller.h"

namespace grumb {

class ControllerContext;

// The bonus-reward panel: `Tips` 1 = token doublers, 2 = gems, with the pending amount in
// `RewarFloaty`, which the main controller credits.
class BonusReward : public Controller {
public:
    explicit BonusReward(ControllerContext& context);
    void update(float dt) override;

    int Tips = 0;
    float RewarFloaty = 0.0f;
};

} // namespace grumb
