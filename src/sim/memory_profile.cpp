/*
 * Lets a game run load and commit its store against a map in memory. Changes go straight into the
 * profile's rows, so a later backend loads what earlier ones left.
 */
#include "sim/memory_profile.h"

namespace grumb::sim {

class MemoryBackend final : public StoreBackend {
public:
    explicit MemoryBackend(MemoryProfile& profile) : profile_(profile) {}

    std::vector<std::pair<std::string, StoredValue>> loadAll() override {
        return {profile_.rows_.begin(), profile_.rows_.end()};
    }
    void submit(StoreBatch batch) override {
        // Clearing comes first so that changes in the same batch survive it.
        if (batch.clearAll) profile_.rows_.clear();
        for (StoreChange& change : batch.changes) {
            if (change.value)
                profile_.rows_[change.key] = std::move(*change.value);
            else
                profile_.rows_.erase(change.key);
        }
    }
    void drain() override {}

private:
    MemoryProfile& profile_;
};

std::unique_ptr<StoreBackend> MemoryProfile::open() {
    return std::make_unique<MemoryBackend>(*this);
}

} // namespace grumb::sim
