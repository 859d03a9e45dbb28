#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace grumb {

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
    // Block until everything submitted so far is on disk (used at exit and in tests).
    virtual void drain() = 0;
    // Stops persisting (nothing may be submitted after it); true when everything submitted was saved.
    virtual bool close() {
        drain();
        return true;
    }
    // True while saving keeps failing (the player is to be told); cheap, called every frame.
    virtual bool saveFailing() const { return false; }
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

    // Hand this frame's changes to the backend (one batch). Cheap when nothing changed.
    void endFrame();
    // Wait until every change handed over so far is persisted.
    void flush();
    // Hands over the last changes and stops persisting; false when some could not be saved.
    bool close();
    // True while the backend keeps failing to save.
    bool saveFailing() const { return backend_ && backend_->saveFailing(); }

private:
    // One key's value plus the bookkeeping that lets a steady frame run without allocating.
    struct Entry {
        StoredValue value;
        bool live = false;               // false: deleted this frame; erased by endFrame
        bool dirty = false;              // listed in dirty_ since the last endFrame
        bool liveAtFrameStart = false;   // whether the backend holds the key (decides if a delete is sent)
        mutable bool kindWarned = false; // a wrong-kind read of this key was logged already
    };
    using EntryMap = std::unordered_map<std::string, Entry, StoreKeyHash, std::equal_to<>>;
    using Slot = EntryMap::value_type;

    const StoredValue* find(std::string_view key, ValueKind wanted) const;
    // The entry to write `kind` into, or null when it already holds `sameAs` (nothing to do).
    template <typename SameValue> StoredValue* beginWrite(std::string_view key, ValueKind kind, SameValue sameAs);
    void markDirty(Slot& slot);

    Log& log_;
    std::unique_ptr<StoreBackend> backend_;
    EntryMap values_;
    size_t liveCount_ = 0;
    // Entries changed since the last endFrame, in first-touch order. Map nodes never move, so the
    // pointers stay valid until endFrame erases deleted entries.
    std::vector<Slot*> dirty_;
    bool clearedThisFrame_ = false;
    const std::string emptyText_;
};

} // namespace grumb
