#include "progression/bonus_reward.h"

#include "ui/controller_context.h"

namespace grumb {

BonusReward::BonusReward(ControllerContext&) {}

void BonusReward::update(float) {}

} // namespace grumb
