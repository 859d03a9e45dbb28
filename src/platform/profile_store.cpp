#include "platform/profile_store.h"

#include "base/float_bits.h"
#include "platform/log.h"

#include <cstring>
#include <fmt/format.h>

namespace grumb {

namespace {

constexpr size_t kDirtyListCapacity = 512;
constexpr size_t kFrameTextCapacity = 4096;
// How often flush and close let a backend with no room catch up before they give up.
constexpr int kHandOverAttempts = 5;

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
    frameChanges_.reserve(kDirtyListCapacity);
    frameTexts_.reserve(kFrameTextCapacity);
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
    if (backend_)
        handOverPending();
    else
        endFrame();
}

void ProfileStore::warnWrongKind(const Slot& slot, ValueKind wanted) const {
    const Entry& entry = slot.second;
    // Controllers read the same keys every frame: say it once per key, not sixty times a second.
    if (!entry.kindWarned) {
        entry.kindWarned = true;
        log_.warning(fmt::format("profile key \"{}\" holds {} but was read as {}; using the fallback", slot.first,
                                 kindName(entry.value.kind), kindName(wanted)));
    }
}

const StoredValue* ProfileStore::find(std::string_view key, ValueKind wanted) const {
    auto it = values_.find(key);
    if (it != values_.end()) return read(*it, wanted);
    ++reads_;
    return nullptr;
}

ProfileStore::KeySlot ProfileStore::slot(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.try_emplace(std::string(key)).first;
    return KeySlot(&*it);
}

const std::string& ProfileStore::getString(KeySlot key) const {
    const StoredValue* value = read(node(key), ValueKind::String);
    return value ? value->s : emptyText_;
}

void ProfileStore::setInt(KeySlot key, int32_t value) {
    if (StoredValue* target =
            beginWrite(node(key), ValueKind::Int, [&](const StoredValue& held) { return held.i == value; }))
        target->i = value;
}

void ProfileStore::setFloat(KeySlot key, float value) {
    auto same = [&](const StoredValue& held) { return floatBits(held.f) == floatBits(value); };
    if (StoredValue* target = beginWrite(node(key), ValueKind::Float, same)) target->f = value;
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
    if (it == values_.end()) it = values_.try_emplace(std::string(key)).first;
    return beginWrite(*it, kind, sameAs);
}

template <typename SameValue> StoredValue* ProfileStore::beginWrite(Slot& slot, ValueKind kind, SameValue sameAs) {
    Entry& entry = slot.second;
    if (entry.live && entry.value.kind == kind && sameAs(entry.value)) return nullptr;
    markDirty(slot);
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
    auto same = [&](const StoredValue& held) { return std::memcmp(&held.f, &value, sizeof value) == 0; };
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
    // The entry stays in the map as a missing one, so a later write revives it without allocating,
    // key slots stay valid and endFrame knows whether to send a delete.
    markDirty(*it);
    it->second.live = false;
    --liveCount_;
}

void ProfileStore::removeAll() {
    // Entries stay as missing ones: key slots resolved earlier keep working.
    for (auto& [key, entry] : values_) {
        entry.live = false;
        entry.dirty = false;
        entry.liveAtFrameStart = false;
    }
    dirty_.clear();
    liveCount_ = 0;
    clearedThisFrame_ = true;
}

std::optional<ValueKind> ProfileStore::kindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.live) return std::nullopt;
    return it->second.value.kind;
}

void ProfileStore::appendChange(const Slot& slot, std::vector<FrameChange>& changes, std::string& texts) {
    const Entry& entry = slot.second;
    FrameChange change;
    change.key = &slot.first;
    if (entry.live) {
        change.kind = entry.value.kind;
        change.i = entry.value.i;
        change.f = entry.value.f;
        if (change.kind == ValueKind::String) {
            change.textStart = static_cast<uint32_t>(texts.size());
            change.textSize = static_cast<uint32_t>(entry.value.s.size());
            texts.append(entry.value.s);
        }
    } else if (entry.liveAtFrameStart) {
        change.erase = true;
    } else {
        return; // created and deleted before the backend heard of it: nothing to delete
    }
    changes.push_back(change);
}

void ProfileStore::endFrame() {
    if (dirty_.empty() && !clearedThisFrame_) return;
    if (!backend_) {
        for (Slot* slot : dirty_) slot->second.dirty = false;
        dirty_.clear();
        clearedThisFrame_ = false;
        return;
    }

    if (FrameBuffer* buffer = backend_->openFrame()) {
        // One pass: each change goes straight into the writer's buffer.
        buffer->clearAll = clearedThisFrame_;
        for (Slot* slot : dirty_) {
            Entry& entry = slot->second;
            entry.dirty = false;
            appendChange(*slot, buffer->changes, buffer->texts);
        }
        dirty_.clear();
        const bool any = clearedThisFrame_ || !buffer->changes.empty();
        clearedThisFrame_ = false;
        if (any) backend_->publishFrame();
        return;
    }

    frameChanges_.clear();
    frameTexts_.clear();
    for (Slot* slot : dirty_) appendChange(*slot, frameChanges_, frameTexts_);
    if (!clearedThisFrame_ && frameChanges_.empty()) {
        for (Slot* slot : dirty_) slot->second.dirty = false;
        dirty_.clear();
        return;
    }
    FrameChanges frame;
    frame.clearAll = clearedThisFrame_;
    frame.changes = frameChanges_.data();
    frame.count = frameChanges_.size();
    frame.texts = frameTexts_;
    // No room with the backend (its writer is behind or the disk refuses writes): keep the changes,
    // they go with the next frame's.
    if (!backend_->submitFrame(frame)) return;
    for (Slot* slot : dirty_) slot->second.dirty = false;
    dirty_.clear();
    clearedThisFrame_ = false;
}

bool StoreBackend::submitFrame(const FrameChanges& frame) {
    StoreBatch batch;
    batch.clearAll = frame.clearAll;
    batch.changes.reserve(frame.count);
    for (size_t n = 0; n < frame.count; ++n) {
        const FrameChange& change = frame.changes[n];
        StoreChange& out = batch.changes.emplace_back();
        out.key = *change.key;
        if (change.erase) continue;
        StoredValue value;
        value.kind = change.kind;
        value.i = change.i;
        value.f = change.f;
        if (change.kind == ValueKind::String) value.s.assign(frame.texts.substr(change.textStart, change.textSize));
        out.value = std::move(value);
    }
    submit(std::move(batch));
    return true;
}

bool ProfileStore::handOverPending() {
    endFrame();
    // The backend had no room: let it catch up (or fail an attempt) and offer the changes again.
    for (int attempt = 0; attempt < kHandOverAttempts && (!dirty_.empty() || clearedThisFrame_); ++attempt) {
        backend_->drain();
        endFrame();
    }
    return dirty_.empty() && !clearedThisFrame_;
}

bool ProfileStore::close() {
    if (!backend_) {
        endFrame();
        return true;
    }
    const bool handedOver = handOverPending();
    const bool saved = backend_->close();
    backend_.reset();
    if (!handedOver) log_.error(fmt::format("profile: {} changes could not be handed over for saving", dirty_.size()));
    return saved && handedOver;
}

void ProfileStore::flush() {
    if (!backend_) return;
    handOverPending();
    backend_->drain();
}

} // namespace grumb
