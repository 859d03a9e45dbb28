#pragma once

#include "platform/change_ring.h"
#include "platform/profile_store.h"
#include "platform/sqlite_handles.h"
#include "platform/sqlite_profile_lock.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace grumb {

class Log;

// The outcome of opening a profile file.
struct ProfileOpenResult {
    // Null when the profile cannot be used; `error` then says why, naming the file. The game shows
    // the error and exits; nothing on disk was changed.
    std::unique_ptr<StoreBackend> backend;
    std::string error;
    // Things the player must be told although the game goes on (a damaged file kept aside).
    std::vector<std::string> notices;
};

// Opens the SQLite profile at `path`, creating it and its folders when missing. A second open of
// the same profile, in this or another process, is refused while the first backend lives. A
// damaged file is renamed aside (never overwritten or deleted) and a fresh profile takes its place.
ProfileOpenResult openSqliteProfile(const std::filesystem::path& path, Log& log);

// Persists a ProfileStore in one SQLite table. The store writes each frame's changes into a ring of
// preallocated buffers (ChangeRing); a writer thread commits them in order, each run of them as one
// transaction, so a frame never waits on the disk and a killed process loses only what was not yet
// committed. After a commit the writer dozes for a tenth of a second and commits what came meanwhile;
// when nothing came it sleeps until the next frame that hands it changes wakes it. A steady run of
// changes thus costs the frame thread no system call, and an idle game wakes the writer never.
class SqliteStoreBackend final : public StoreBackend {
public:
    ~SqliteStoreBackend() override;
    SqliteStoreBackend(const SqliteStoreBackend&) = delete;
    SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

    // The rows read when the profile was opened, handed over once (a second call returns nothing).
    // Rows of an unknown kind or with a value of the wrong type were skipped with a log line and
    // are left in the file.
    std::vector<std::pair<std::string, StoredValue>> loadAll() override;
    void submit(StoreBatch batch) override;
    ChangeRing* changeRing() override { return &ring_; }
    void wakeWriter() override;
    // Waits until everything submitted is committed, or until a commit attempt made after the call
    // has failed (the error is logged and the writer keeps retrying), so it never hangs on a bad disk.
    void drain() override;
    // Stops the writer after its last attempts; false when changes were given up.
    bool close() override;
    bool saveFailing() const override { return saveFailing_; }
    uint64_t commitCount() const override { return commits_; }
    // How often the writer thread has woken from waiting for work (the benchmarks' battery figure).
    uint64_t writerWakeups() const { return wakeups_.load(std::memory_order_relaxed); }

private:
    friend ProfileOpenResult openSqliteProfile(const std::filesystem::path& path, Log& log);

    SqliteStoreBackend(std::filesystem::path path, Log& log, ProfileLock lock, SqliteConnection db);
    // Compiles the writer's statements; false (and `error` set) when SQLite refuses one.
    bool prepareStatements(std::string& error);
    // Reads the whole table into `loaded_`. A profile that cannot be read is not used at all: a game
    // started on empty values would overwrite the player's progress.
    bool readRows(std::string& error);
    void startWriter();

    void runWriter();
    // Waits (with `lock` held) until there is work or the writer is to stop.
    void waitForWork(std::unique_lock<std::mutex>& lock);
    bool commit(uint64_t ringEnd, const std::vector<StoreBatch>& batches, std::string& error);
    bool applyChange(const StoreChange& change);
    bool applyChange(const FrameChange& change, const FrameBuffer& frame);
    bool upsert(std::string_view key, ValueKind kind, int32_t i, float f, std::string_view text);

    const std::filesystem::path path_;
    Log& log_;
    ProfileLock lock_;
    SqliteConnection db_;
    SqliteStatement begin_, commit_, rollback_, upsert_, erase_, clear_;
    // Guards the connection: the writer commits on it, loadAll reads on it.
    std::mutex dbMutex_;
    std::vector<std::pair<std::string, StoredValue>> loaded_;

    // Guards the queue and the writer's state below.
    std::mutex mutex_;
    std::condition_variable wake_;    // the writer waits here for work, a retry request or stop
    std::condition_variable settled_; // drain waits here for the writer
    std::vector<StoreBatch> queue_;
    // The frames the store hands over; the writer is woken only while it sleeps on `wake_`.
    ChangeRing ring_;
    bool writing_ = false;
    bool stopping_ = false;
    bool retryNow_ = false;
    bool dozeNext_ = false; // the last round committed something: doze before sleeping
    bool changesLost_ = false;
    std::atomic<bool> saveFailing_ = false; // three attempts in a row have failed
    std::atomic<uint64_t> commits_ = 0;
    std::atomic<uint64_t> wakeups_ = 0;
    uint64_t attemptsStarted_ = 0;
    uint64_t lastFailedAttempt_ = 0;
    std::thread writer_;
};

} // namespace grumb
