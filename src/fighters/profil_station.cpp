#include "fighters/profil_station.h"

#include "platform/profile_store.h"
#include "platform/services.h"
#include "ui/controller_context.h"

namespace grumb {

ProfilStation::ProfilStation(ControllerContext& context) : store_(context.services.store) {
    for (int slot = 0; slot < keys::kStatisticsCount; ++slot)
        StatiProgres[static_cast<size_t>(slot)] = store_.getFloat(keys::statisticsKey(slot));
}

void ProfilStation::update(float) {
    for (int slot = 0; slot < keys::kStatisticsCount; ++slot)
        store_.setFloat(keys::statisticsKey(slot), StatiProgres[static_cast<size_t>(slot)]);
}

} // namespace grumb
