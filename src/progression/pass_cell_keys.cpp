/*
 * Caches the pass values the cells share. Each watched key feeds one change counter, and refresh()
 * reads the store again only when that counter differs from the number it last saved.
 */
#include "progression/pass_cell_keys.h"

#include "core/keys.h"

namespace grumb {

// store_ and group_ are declared ahead of the slots, so both are ready when watched() runs in
// these initializers.
PassCellKeys::PassCellKeys(ProfileStore& store)
    : store_(store), group_(store.watchGroup()), seasonSlot_(watched(keys::LvlGrumbPass)),
      levelSlot_(watched(keys::LvlRewardPass)), freeAnimsSlot_(watched(keys::FreeAnims)),
      passAnimsSlot_(watched(keys::PassAnims)) {}

ProfileStore::KeySlot PassCellKeys::watched(std::string_view key) {
    const ProfileStore::KeySlot slot = store_.slot(key);
    store_.watch(slot, group_);
    return slot;
}

void PassCellKeys::refresh() {
    if (read_ && changes() == seen_) return;
    season_ = store_.getInt(seasonSlot_);
    // Only a new season makes a key text (the season's paid flag).
    if (season_ != goldSeason_) {
        goldSeason_ = season_;
        goldSlot_ = watched(keys::passGoldKey(season_));
    }
    level_ = store_.getInt(levelSlot_);
    freeAnims_ = store_.getInt(freeAnimsSlot_);
    passAnims_ = store_.getInt(passAnimsSlot_);
    gold_ = store_.getInt(goldSlot_);
    read_ = true;
    seen_ = changes();
}

} // namespace grumb
