#pragma once

#include "platform/frame_changes.h"
#include "platform/key_names.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace grumb {

class ChangeRing;
class Log;

enum class ValueKind { Int, Float, String };

// One stored value with the kind it was written with.
struct StoredValue {
    ValueKind kind = ValueKind::Int;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;

    bool operator==(const StoredValue&) const = default;
};

// One change of a frame: a value written, or (when `value` is empty) a key deleted.
struct StoreChange {
    std::string key;
    std::optional<StoredValue> value;
};

// A batch of changes that the writer commits as one unit. `clearAll` means every key was deleted
// before the listed changes were applied.
struct StoreBatch {
    bool clearAll = false;
    std::vector<StoreChange> changes;
};

// Where a ProfileStore keeps its values between runs. The SQLite backend commits each batch as one
// transaction on its own thread; the store never waits for it during a frame.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // Every key and value found at open time.
    virtual std::vector<std::pair<std::string, StoredValue>> loadAll() = 0;
    // Queue one frame's changes. Must return quickly; the work happens elsewhere.
    virtual void submit(StoreBatch batch) = 0;
    // The frame thread's way in: copy the frame's changes into the backend's own buffers. False
    // when there is no room now; the store then keeps the changes and offers them again with the
    // next frame's. This default builds a StoreBatch and always takes it.
    virtual bool submitFrame(const FrameChanges& frame);
    // The quickest way in: a ring the store writes each frame's changes into itself, with
    // wakeWriter() called when publishing finds the writer asleep. Null when the backend has none
    // (the store then uses submitFrame).
    virtual ChangeRing* changeRing() { return nullptr; }
    virtual void wakeWriter() {}
    // Block until everything submitted so far is on disk (used at exit and in tests).
    virtual void drain() = 0;
    // Stops persisting (nothing may be submitted after it); true when everything submitted was saved.
    virtual bool close() {
        drain();
        return true;
    }
    // True while saving keeps failing (the player is to be told); cheap, called every frame.
    virtual bool saveFailing() const { return false; }
    // How many commits have reached the disk so far; the web build copies the file to the browser's
    // storage after each. Cheap, called every frame.
    virtual uint64_t commitCount() const { return 0; }
};

// Heterogeneous lookup so that reads with a string_view key allocate nothing.
struct StoreKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// The persistent key-value store that holds all progress. Reads and writes are served from memory;
// changes are collected per frame and handed to the backend by `endFrame()`.
class ProfileStore {
public:
    // A store with no backend: nothing persists (tests, tools).
    explicit ProfileStore(Log& log);
    // A store that loads from and persists to `backend`.
    ProfileStore(Log& log, std::unique_ptr<StoreBackend> backend);
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // A key resolved once to its entry: reads and writes through it do not hash. Valid for the
    // store's lifetime, also across deletion and removeAll (the entry then reads as missing).
    class KeySlot {
    public:
        KeySlot() = default;
        explicit operator bool() const { return node_ != nullptr; }

    private:
        friend class ProfileStore;
        explicit KeySlot(void* node) : node_(node) {}
        void* node_ = nullptr;
    };
    KeySlot slot(std::string_view key);

    int32_t getInt(KeySlot key, int32_t fallback = 0) const;
    float getFloat(KeySlot key, float fallback = 0.0f) const;
    const std::string& getString(KeySlot key) const;
    void setInt(KeySlot key, int32_t value);
    void setFloat(KeySlot key, float value);
    bool has(KeySlot key) const;

    // Keys a controller watches together, so that it can tell whether any of them changed without
    // reading them all (an unlock check over sixty icon flags, the income rates of 45 fighters). A
    // key may be in several of the 32 groups a store has.
    using WatchGroup = uint8_t;
    static constexpr WatchGroup kWatchGroups = 32;
    // A new group; asking for more than kWatchGroups throws, as that is a fault of the code, not of a
    // profile.
    WatchGroup watchGroup();
    void watch(KeySlot key, WatchGroup group);
    // Counts every change of a key of the group: a write of another value, a delete, a wipe.
    const uint64_t& changes(WatchGroup group) const { return groupChanges_[group]; }
    // Counts a change in every group, as a wipe does: the benchmarks' way to measure a frame in which
    // every watcher reads all its keys.
    void touchWatchGroups();

    int32_t getInt(std::string_view key, int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    // Returns a reference valid until the key is next written or deleted.
    const std::string& getString(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view fallback) const;

    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool has(std::string_view key) const;
    void remove(std::string_view key);
    void removeAll();

    // The kind a key was written with, if it exists.
    std::optional<ValueKind> kindOf(std::string_view key) const;
    size_t size() const { return liveCount_; }
    // Reads served since the store was made (for the benchmarks' per-frame figures).
    uint64_t readCount() const { return reads_; }
    // Keys changed but not yet handed over: the backend had no room at the last endFrame.
    size_t changesWaiting() const { return dirty_.size(); }

    // Hand this frame's changes to the backend (one batch). Cheap when nothing changed. When the
    // backend has no room the changes stay here and go with the next frame's.
    void endFrame();
    // Wait until every change handed over so far is persisted.
    void flush();
    // Hands over the last changes and stops persisting; false when some could not be saved.
    bool close();
    // True while the backend keeps failing to save.
    bool saveFailing() const { return backend_ && backend_->saveFailing(); }
    uint64_t commitCount() const { return backend_ ? backend_->commitCount() : 0; }

private:
    // One key's value plus the bookkeeping that lets a steady frame run without allocating.
    // What a write touches comes first, next to the value's kind and number, so that it shares
    // their cache line.
    struct Entry {
        uint32_t id = 0;                 // the key's id in keyNames_, which is what the backend is handed
        bool live = false;               // false: missing (deleted, wiped, or only resolved to a slot)
        bool dirty = false;              // listed in dirty_ since the last endFrame
        bool liveAtFrameStart = false;   // whether the backend holds the key (decides if a delete is sent)
        mutable bool kindWarned = false; // a wrong-kind read of this key was logged already
        uint32_t watchers = 0;           // the watch groups the key is in, one bit each
        StoredValue value;
    };
    // Keyed by views of the texts in keyNames_.
    using EntryMap = std::unordered_map<std::string_view, Entry, StoreKeyHash, std::equal_to<>>;
    using Slot = EntryMap::value_type;

    const StoredValue* find(std::string_view key, ValueKind wanted) const;
    // Inline (below): controllers read hundreds of keys a frame through slots.
    const StoredValue* read(const Slot& slot, ValueKind wanted) const;
    // A key read as a kind it does not hold: said once per key.
    void warnWrongKind(const Slot& slot, ValueKind wanted) const;
    template <typename SameValue> StoredValue* beginWrite(Slot& slot, ValueKind kind, SameValue sameAs);
    static Slot& node(KeySlot key) { return *static_cast<Slot*>(key.node_); }
    // The entry of `key`, made (missing) when there is none yet.
    Slot& entry(std::string_view key);
    // The entry to write `kind` into, or null when it already holds `sameAs` (nothing to do).
    template <typename SameValue> StoredValue* beginWrite(std::string_view key, ValueKind kind, SameValue sameAs);
    void markDirty(Slot& slot);
    // Counts a change of the entry for each group watching it.
    void noteChange(const Entry& entry);
    static void appendChange(const Entry& entry, std::vector<FrameChange>& changes, std::string& texts);
    // endFrame, then while the backend has no room: wait for it and try again (a few times).
    bool handOverPending();

    Log& log_;
    // Before backend_, so that the backend's writer stops before the key texts it reads go away.
    KeyNames keyNames_;
    EntryMap values_;
    std::unique_ptr<StoreBackend> backend_;
    ChangeRing* ring_ = nullptr; // the backend's, when it has one
    size_t liveCount_ = 0;
    mutable uint64_t reads_ = 0;
    std::array<uint64_t, kWatchGroups> groupChanges_{};
    WatchGroup groupsMade_ = 0;
    // Entries changed since the last hand-over, in first-touch order. Map nodes never move and are
    // never erased (a deleted key stays as a missing entry), so these pointers and key slots stay
    // valid for the store's lifetime.
    std::vector<Slot*> dirty_;
    bool clearedThisFrame_ = false;
    // How many changes the last frame handed to the ring: what the next one likely brings.
    size_t lastFrameChanges_ = 0;
    // The hand-over buffers, reused every frame.
    std::vector<FrameChange> frameChanges_;
    std::string frameTexts_;
    const std::string emptyText_;
};

inline const StoredValue* ProfileStore::read(const Slot& slot, ValueKind wanted) const {
    ++reads_;
    const Entry& entry = slot.second;
    if (!entry.live) return nullptr;
    if (entry.value.kind == wanted) return &entry.value;
    warnWrongKind(slot, wanted);
    return nullptr;
}

inline int32_t ProfileStore::getInt(KeySlot key, int32_t fallback) const {
    const StoredValue* value = read(node(key), ValueKind::Int);
    return value ? value->i : fallback;
}

inline float ProfileStore::getFloat(KeySlot key, float fallback) const {
    const StoredValue* value = read(node(key), ValueKind::Float);
    return value ? value->f : fallback;
}

inline bool ProfileStore::has(KeySlot key) const {
    return node(key).second.live;
}

} // namespace grumb
