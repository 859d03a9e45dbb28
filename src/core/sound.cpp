/*
 * Decides whether sound may play: the development build is silent, and any non-zero value of the
 * stored setting turns effects or music off, so 0 means on.
 */
#include "core/sound.h"

#include "core/keys.h"
#include "platform/audio.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "platform/system_info.h"

namespace grumb {

void playEffect(Services& services, std::string_view clip, float volume) {
    if (services.system.developmentBuild || services.store.getInt(keys::SongSfx) != 0) return;
    services.audio.playEffect(clip, volume);
}

bool musicAllowed(Services& services) {
    return !services.system.developmentBuild && services.store.getInt(keys::Song) == 0;
}

} // namespace grumb
