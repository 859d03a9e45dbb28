#pragma once

#include "ui/controller.h"

namespace grumb {

class ControllerContext;
class ProfileStore;

// The reward hub. Reward sources leave coins in `Mani` and lock the panel with `Activ`; the main
// controller credits the coins once `Activ` is back to 0.
class RewardTrofei : public Controller {
public:
    explicit RewardTrofei(ControllerContext& context);
    void update(float dt) override;

    float Mani = 0.0f;
    int Activ = 0;
    // 1 while the trophy road's coin event is on screen.
    int SobytieMani = 0;
    // The source of a pending bonus (doublers or gems): 2 for any source but the trophy road.
    int SobytieBonus = 0;
    // One-based index of the next trophy-road milestone; kept in "LvlReawerd" every frame.
    float LvlReawerd = 1.0f;

private:
    ProfileStore& store_;
};

} // namespace grumb
