#pragma once

#include "core/keys.h"
#include "platform/profile_store.h"

#include <array>

namespace grumb::keys {

// One per-fighter key of every fighter, resolved once to its store slot, in roster order.
using FighterSlots = std::array<ProfileStore::KeySlot, kFighterCount>;

inline FighterSlots fighterSlots(ProfileStore& store, FighterKey key) {
    FighterSlots slots;
    for (const Fighter& f : fighters()) slots[static_cast<size_t>(f.index)] = store.slot(f.key(key));
    return slots;
}

} // namespace grumb::keys
