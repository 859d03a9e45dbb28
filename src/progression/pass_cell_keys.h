#pragma once

#include "platform/profile_store.h"

#include <cstdint>
#include <string_view>

namespace grumb {

// The pass keys every reward cell reads each frame (season, level, the two cursors, the season's
// paid flag), read once for all 72 cells and again only after one of them changed. The cells' own
// claim states are watched in the same group, so a cell can tell from one number whether anything
// it reads has changed since its last look.
class PassCellKeys {
public:
    explicit PassCellKeys(ProfileStore& store);
    PassCellKeys(const PassCellKeys&) = delete;
    PassCellKeys& operator=(const PassCellKeys&) = delete;

    // Reads the values again when a watched key changed since the last call; cheap otherwise.
    void refresh();
    // Changes of any watched key so far.
    const uint64_t& changes() const { return store_.changes(group_); }
    // A cell's own key, resolved and watched.
    ProfileStore::KeySlot watched(std::string_view key);

    int season() const { return season_; }
    int level() const { return level_; }
    int freeAnims() const { return freeAnims_; }
    int passAnims() const { return passAnims_; }
    // The current season's paid flag.
    int gold() const { return gold_; }
    void setFreeAnims(int value) { store_.setInt(freeAnimsSlot_, value); }
    void setPassAnims(int value) { store_.setInt(passAnimsSlot_, value); }

private:
    ProfileStore& store_;
    ProfileStore::WatchGroup group_;
    ProfileStore::KeySlot seasonSlot_, levelSlot_, freeAnimsSlot_, passAnimsSlot_, goldSlot_;
    int goldSeason_ = -1;
    bool read_ = false;
    uint64_t seen_ = 0;
    int season_ = 0, level_ = 0, freeAnims_ = 0, passAnims_ = 0, gold_ = 0;
};

} // namespace grumb
