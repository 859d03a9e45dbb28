#pragma once

#include "platform/profile_store.h"

#include <map>
#include <memory>
#include <string>

namespace grumb::sim {

// A player's profile kept in memory between runs of the game: each run opens a store over it, and
// every committed frame lands in it, as the profile file would hold it after the run.
class MemoryProfile {
public:
    std::unique_ptr<StoreBackend> open();
    const std::map<std::string, StoredValue>& rows() const { return rows_; }
    // Writes a row before any run opens the profile (a profile made by hand).
    void set(const std::string& key, StoredValue value) { rows_[key] = std::move(value); }

private:
    friend class MemoryBackend;
    std::map<std::string, StoredValue> rows_;
};

} // namespace grumb::sim
