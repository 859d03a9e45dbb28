#pragma once

#include "runtime/offline_services.h"

namespace grumb::testing {

// A player who has come far: all 45 fighters at level 10 and rank 34, billions of tokens, a long name,
// the road near its end, the pass bought and at level 69, doublers held. Mirrors the gallery's late
// profile (tools/gallery/make_profiles.py).
void lateGamePlayer(OfflineServices& services);

} // namespace grumb::testing
