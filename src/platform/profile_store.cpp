#include "platform/profile_store.h"

#include "platform/log.h"

#include <bit>
#include <fmt/format.h>

namespace grumb {

namespace {

constexpr size_t kDirtyListCapacity = 512;

const char* kindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::Int:
        return "an int";
    case ValueKind::Float:
        return "a float";
    case ValueKind::String:
        return "a string";
    }
    return "an unknown kind";
}

} // namespace

ProfileStore::ProfileStore(Log& log) : ProfileStore(log, nullptr) {}

ProfileStore::ProfileStore(Log& log, std::unique_ptr<StoreBackend> backend) : log_(log), backend_(std::move(backend)) {
    dirty_.reserve(kDirtyListCapacity);
    if (!backend_) return;
    auto rows = backend_->loadAll();
    values_.reserve(rows.size());
    for (auto& [key, value] : rows) {
        auto [it, inserted] = values_.try_emplace(std::move(key));
        it->second.value = std::move(value);
        it->second.live = true;
        if (inserted) ++liveCount_;
    }
}

// Changes made after the last endFrame are handed over too, so nothing written is dropped.
ProfileStore::~ProfileStore() {
    endFrame();
}

const StoredValue* ProfileStore::find(std::string_view key, ValueKind wanted) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.live) return nullptr;
    const Entry& entry = it->second;
    if (entry.value.kind == wanted) return &entry.value;
    // Controllers read the same keys every frame: say it once per key, not sixty times a second.
    if (!entry.kindWarned) {
        entry.kindWarned = true;
        log_.warning(fmt::format("profile key \"{}\" holds {} but was read as {}; using the fallback", key,
                                 kindName(entry.value.kind), kindName(wanted)));
    }
    return nullptr;
}

int32_t ProfileStore::getInt(std::string_view key, int32_t fallback) const {
    const StoredValue* value = find(key, ValueKind::Int);
    return value ? value->i : fallback;
}

float ProfileStore::getFloat(std::string_view key, float fallback) const {
    const StoredValue* value = find(key, ValueKind::Float);
    return value ? value->f : fallback;
}

const std::string& ProfileStore::getString(std::string_view key) const {
    const StoredValue* value = find(key, ValueKind::String);
    return value ? value->s : emptyText_;
}

std::string ProfileStore::getString(std::string_view key, std::string_view fallback) const {
    const StoredValue* value = find(key, ValueKind::String);
    return value ? value->s : std::string(fallback);
}

void ProfileStore::markDirty(Slot& slot) {
    Entry& entry = slot.second;
    if (entry.dirty) return;
    entry.dirty = true;
    entry.liveAtFrameStart = entry.live;
    dirty_.push_back(&slot);
}

template <typename SameValue>
StoredValue* ProfileStore::beginWrite(std::string_view key, ValueKind kind, SameValue sameAs) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.try_emplace(std::string(key)).first;
    } else if (it->second.live && it->second.value.kind == kind && sameAs(it->second.value)) {
        return nullptr;
    }
    Entry& entry = it->second;
    markDirty(*it);
    if (!entry.live) {
        entry.live = true;
        ++liveCount_;
    }
    // Only the field of the current kind is ever set, so values compare equal by kind and content.
    StoredValue& value = entry.value;
    if (value.kind != kind) {
        value.kind = kind;
        value.i = 0;
        value.f = 0.0f;
        value.s.clear();
    }
    return &value;
}

void ProfileStore::setInt(std::string_view key, int32_t value) {
    if (StoredValue* target = beginWrite(key, ValueKind::Int, [&](const StoredValue& held) { return held.i == value; }))
        target->i = value;
}

void ProfileStore::setFloat(std::string_view key, float value) {
    // Compare bits: a NaN rewritten every frame is the same value, and -0 differs from +0 on disk.
    auto same = [&](const StoredValue& held) {
        return std::bit_cast<uint32_t>(held.f) == std::bit_cast<uint32_t>(value);
    };
    if (StoredValue* target = beginWrite(key, ValueKind::Float, same)) target->f = value;
}

void ProfileStore::setString(std::string_view key, std::string_view value) {
    if (StoredValue* target =
            beginWrite(key, ValueKind::String, [&](const StoredValue& held) { return held.s == value; }))
        target->s.assign(value);
}

bool ProfileStore::has(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.live;
}

void ProfileStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.live) return;
    // The entry stays in the map as a deleted marker until endFrame, so a write later in this frame
    // revives it without allocating and endFrame knows whether to send a delete.
    markDirty(*it);
    it->second.live = false;
    --liveCount_;
}

void ProfileStore::removeAll() {
    dirty_.clear();
    values_.clear();
    liveCount_ = 0;
    clearedThisFrame_ = true;
}

std::optional<ValueKind> ProfileStore::kindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.live) return std::nullopt;
    return it->second.value.kind;
}

void ProfileStore::endFrame() {
    if (dirty_.empty() && !clearedThisFrame_) return;

    StoreBatch batch;
    batch.clearAll = clearedThisFrame_;
    if (backend_) batch.changes.reserve(dirty_.size());
    for (Slot* slot : dirty_) {
        Entry& entry = slot->second;
        entry.dirty = false;
        if (entry.live) {
            if (backend_) batch.changes.push_back({slot->first, entry.value});
            continue;
        }
        // A key created and deleted within the frame never reached the backend: nothing to delete.
        if (backend_ && entry.liveAtFrameStart) batch.changes.push_back({slot->first, std::nullopt});
        if (auto it = values_.find(slot->first); it != values_.end()) values_.erase(it);
    }
    dirty_.clear();
    clearedThisFrame_ = false;

    if (backend_ && (batch.clearAll || !batch.changes.empty())) backend_->submit(std::move(batch));
}

bool ProfileStore::close() {
    endFrame();
    if (!backend_) return true;
    const bool saved = backend_->close();
    backend_.reset();
    return saved;
}

void ProfileStore::flush() {
    if (backend_) backend_->drain();
}

} // namespace grumb
