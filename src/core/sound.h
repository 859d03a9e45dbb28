#pragma once

#include <string_view>

namespace grumb {

struct Services;

// Plays a sound effect unless the player switched effects off ("SongSfx" = 1) or this is the
// development build, which keeps music and effects silent.
void playEffect(Services& services, std::string_view clip, float volume = 1.0f);

// Whether music may play: the player's "Song" setting, and never in the development build.
bool musicAllowed(Services& services);

} // namespace grumb
