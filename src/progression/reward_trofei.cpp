#include "progression/reward_trofei.h"

#include "ui/controller_context.h"

namespace grumb {

RewardTrofei::RewardTrofei(ControllerContext&) {}

void RewardTrofei::update(float) {}

} // namespace grumb
