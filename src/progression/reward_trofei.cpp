#include "progression/reward_trofei.h"

#include "core/keys.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "ui/controller_context.h"

namespace grumb {

RewardTrofei::RewardTrofei(ControllerContext& context)
    : LvlReawerd(context.services.store.getFloat(keys::LvlReawerd, 1.0f)), store_(context.services.store) {}

void RewardTrofei::update(float) {
    store_.setFloat(keys::LvlReawerd, LvlReawerd);
}

} // namespace grumb
