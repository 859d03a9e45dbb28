#include "platform/profile_store.h"

#include "base/float_bits.h"
#include "platform/change_ring.h"
#include "platform/log.h"

#include <bit>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>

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
    ring_ = backend_->changeRing();
    auto rows = backend_->loadAll();
    values_.reserve(rows.size());
    for (auto& [key, value] : rows) {
        Entry& loaded = entry(key).second;
        if (!loaded.live) ++liveCount_;
        loaded.value = std::move(value);
        loaded.live = true;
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
        log_.warning(fmt::format("profile key \"{}\" holds {} but was read as {}; using the fallback (the stored "
                                 "row is copied to profile_kept before it is written over)",
                                 slot.first, kindName(entry.value.kind), kindName(wanted)));
    }
}

const StoredValue* ProfileStore::find(std::string_view key, ValueKind wanted) const {
    auto it = values_.find(key);
    if (it != values_.end()) return read(*it, wanted);
    ++reads_;
    return nullptr;
}

ProfileStore::Slot& ProfileStore::entry(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        uint32_t id = 0;
        const std::string_view text = keyNames_.add(key, id);
        it = values_.try_emplace(text).first;
        it->second.id = id;
    }
    return *it;
}

ProfileStore::KeySlot ProfileStore::slot(std::string_view key) {
    return KeySlot(&entry(key));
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
    // The frame's first change: have the lines it will be handed over in fetched meanwhile.
    if (dirty_.empty() && ring_) ring_->prepare(lastFrameChanges_);
    dirty_.push_back(&slot);
}

template <typename SameValue>
StoredValue* ProfileStore::beginWrite(std::string_view key, ValueKind kind, SameValue sameAs) {
    return beginWrite(entry(key), kind, sameAs);
}

void ProfileStore::noteChange(const Entry& entry) {
    for (uint32_t groups = entry.watchers; groups != 0; groups &= groups - 1)
        ++groupChanges_[static_cast<size_t>(std::countr_zero(groups))];
}

ProfileStore::WatchGroup ProfileStore::watchGroup() {
    if (groupsMade_ == kWatchGroups) throw std::logic_error("ProfileStore: every watch group is taken");
    return groupsMade_++;
}

void ProfileStore::watch(KeySlot key, WatchGroup group) {
    if (key && group < groupsMade_) node(key).second.watchers |= 1u << group;
}

void ProfileStore::touchWatchGroups() {
    for (uint64_t& count : groupChanges_) ++count;
}

template <typename SameValue> StoredValue* ProfileStore::beginWrite(Slot& slot, ValueKind kind, SameValue sameAs) {
    Entry& entry = slot.second;
    if (entry.live && entry.value.kind == kind && sameAs(entry.value)) return nullptr;
    if (entry.watchers) noteChange(entry);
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
    if (it->second.watchers) noteChange(it->second);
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
    touchWatchGroups(); // every watched key may have gone
}

std::optional<ValueKind> ProfileStore::kindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.live) return std::nullopt;
    return it->second.value.kind;
}

void ProfileStore::appendChange(const Entry& entry, std::vector<FrameChange>& changes, std::string& texts) {
    if (!entry.live) {
        // Deleted: a delete goes out only if the backend holds the key, not for one made and
        // deleted since the last hand-over.
        if (entry.liveAtFrameStart) changes.emplace_back(entry.id, ChangeKind::Erase, 0);
        return;
    }
    switch (entry.value.kind) {
    case ValueKind::Int:
        changes.emplace_back(entry.id, ChangeKind::Int, static_cast<uint32_t>(entry.value.i));
        break;
    case ValueKind::Float:
        changes.emplace_back(entry.id, ChangeKind::Float, floatBits(entry.value.f));
        break;
    case ValueKind::String:
        changes.emplace_back(entry.id, ChangeKind::String, appendFrameText(texts, entry.value.s));
        break;
    }
}

void ProfileStore::endFrame() {
    if (dirty_.empty() && !clearedThisFrame_) return;
    if (!backend_) {
        for (Slot* slot : dirty_) slot->second.dirty = false;
        dirty_.clear();
        clearedThisFrame_ = false;
        return;
    }

    if (ring_) {
        // One pass: each change goes straight into the writer's buffer, whose lines markDirty asked
        // for. No room (the writer is behind or the disk refuses writes): keep the changes, they go
        // with the next frame's.
        FrameBuffer* buffer = ring_->open();
        if (!buffer) return;
        buffer->clearAll = clearedThisFrame_;
        buffer->keys = &keyNames_;
        for (Slot* slot : dirty_) {
            Entry& entry = slot->second;
            entry.dirty = false;
            appendChange(entry, buffer->changes, buffer->texts);
        }
        dirty_.clear();
        lastFrameChanges_ = buffer->changes.size();
        const bool any = clearedThisFrame_ || !buffer->changes.empty();
        clearedThisFrame_ = false;
        if (any && ring_->publish()) backend_->wakeWriter();
        return;
    }

    frameChanges_.clear();
    frameTexts_.clear();
    for (Slot* slot : dirty_) appendChange(slot->second, frameChanges_, frameTexts_);
    if (!clearedThisFrame_ && frameChanges_.empty()) {
        for (Slot* slot : dirty_) slot->second.dirty = false;
        dirty_.clear();
        return;
    }
    FrameChanges frame;
    frame.clearAll = clearedThisFrame_;
    frame.keys = &keyNames_;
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
        out.key = (*frame.keys)[change.key()];
        StoredValue value;
        switch (change.kind()) {
        case ChangeKind::Erase:
            continue;
        case ChangeKind::Int:
            value.kind = ValueKind::Int;
            value.i = change.intValue();
            break;
        case ChangeKind::Float:
            value.kind = ValueKind::Float;
            value.f = change.floatValue();
            break;
        case ChangeKind::String:
            value.kind = ValueKind::String;
            value.s = frameText(frame.texts, change);
            break;
        }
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
    ring_ = nullptr;
    if (!handedOver) log_.error(fmt::format("profile: {} changes could not be handed over for saving", dirty_.size()));
    return saved && handedOver;
}

void ProfileStore::flush() {
    if (!backend_) return;
    handOverPending();
    backend_->drain();
}

} // namespace grumb
