#pragma once

#include "ui/controller.h"

#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class RewardTrofei;
struct ButtonComponent;
struct Services;
struct TextComponent;

// The coin panel of the reward hub: shows the pending coins while a coin reward is presented. Its
// button ends the reward (the main controller then credits the coins) and, for a trophy-road reward,
// advances the road.
class Mani : public Controller {
public:
    explicit Mani(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The panel's button.
    void RewardMonet();
    // The panel's sound; called by the panel's entrance.
    void pusk();

    TextComponent* ManiTxt;
    RewardTrofei* reward = nullptr;
    ButtonComponent* But;
    std::vector<std::string> Clips;

private:
    Services& services_;
    float shownAmount_ = -1.0f;
};

} // namespace grumb
