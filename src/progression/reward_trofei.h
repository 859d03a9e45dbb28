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
    // Power-point event: 1 while the picker is to show for a pending amount of points.
    int SobytiePoit = 0;
    // Doubler or gem event from a source other than the road: 2.
    int SobytieBonus = 0;
    // Where pending power points come from: 1 the capsule, 2 the daily rewards, 0 the trophy road.
    int Capsul = 0;
    // One-based index of the next trophy-road milestone; kept in "LvlReawerd" every frame.
    float LvlReawerd = 1.0f;

private:
    ProfileStore& store_;
};

} // namespace grumb
