#include "fighters/profil_station.h"

#include "platform/profile_store.h"
#include "platform/services.h"
#include "ui/controller_context.h"

namespace grumb {

namespace {
constexpr float kFirstLevelNeed = 26.0f; // experience for the first player level
constexpr float kNeedGrowth = 4.0f;      // each level needs this much more
} // namespace

ProfilStation::ProfilStation(ControllerContext& context) : store_(context.services.store) {
    for (int slot = 0; slot < keys::kStatisticsCount; ++slot)
        StatiProgres[static_cast<size_t>(slot)] = store_.getFloat(keys::statisticsKey(slot));
}

void ProfilStation::update(float) {
    if (!store_.has(keys::PlayerExperience)) store_.setFloat(keys::PlayerExperienceMax, kFirstLevelNeed);
    if (!store_.has(keys::PlayerLevel)) store_.setFloat(keys::PlayerLevel, 1.0f);
    // At most one level per frame; the surplus experience is kept.
    const float experience = store_.getFloat(keys::PlayerExperience);
    const float need = store_.getFloat(keys::PlayerExperienceMax);
    if (store_.has(keys::PlayerExperience) && experience >= need) {
        store_.setFloat(keys::PlayerExperience, experience - need);
        store_.setFloat(keys::PlayerExperienceMax, need + kNeedGrowth);
        store_.setFloat(keys::PlayerLevel, store_.getFloat(keys::PlayerLevel) + 1.0f);
    }
}

void ProfilStation::lateUpdate() {
    for (int slot = 0; slot < keys::kStatisticsCount; ++slot)
        store_.setFloat(keys::statisticsKey(slot), StatiProgres[static_cast<size_t>(slot)]);
}

} // namespace grumb
