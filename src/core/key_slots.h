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

// The per-tier counts of fighters that can take power points (rareKey of tiers 1..kTierCount).
using TierSlots = std::array<ProfileStore::KeySlot, kTierCount>;

inline TierSlots tierSlots(ProfileStore& store) {
    TierSlots slots;
    for (int tier = 1; tier <= kTierCount; ++tier) slots[static_cast<size_t>(tier - 1)] = store.slot(rareKey(tier));
    return slots;
}

// Their sum, read through the slots.
inline float tierTotal(const ProfileStore& store, const TierSlots& slots) {
    float total = 0.0f;
    for (const ProfileStore::KeySlot& slot : slots) total += store.getFloat(slot);
    return total;
}

} // namespace grumb::keys
