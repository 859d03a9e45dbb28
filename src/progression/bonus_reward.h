#pragma once

#include "ui/controller.h"

#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class RewardTrofei;
struct ButtonComponent;
struct ImageComponent;
struct Services;
struct TextComponent;

// The bonus panel of the reward hub: `Tips` 1 presents token doublers, 2 gems, with the amount in
// `RewarFloaty`, which the main controller credits once the panel is closed. Its button ends the
// reward and, for a trophy-road reward, advances the road.
class BonusReward : public Controller {
public:
    explicit BonusReward(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The panel's button.
    void Botreward();
    // The panel's sound: doublers or gems; called by the panel's entrance.
    void pusk();

    RewardTrofei* Reward = nullptr;
    float Tips = 0.0f;
    float RewarFloaty = 0.0f;
    ImageComponent* Icon;
    ButtonComponent* But;
    TextComponent* RewardTxt;
    std::vector<std::string> Clips;

private:
    Services& services_;
    // Pictures of the kinds: token doublers, gems.
    std::vector<std::string> Kinds;
    // The amount text, composed only when the kind or the amount changes.
    float shownTips_ = -1.0f;
    float shownAmount_ = -1.0f;
    std::string amountText_;
};

} // namespace grumb
