#include "platform/sqlite_store_backend.h"

#include "base/decimal_parse.h"

#include "platform/log.h"
#include "platform/sqlite_profile_check.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <iterator>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <string_view>
#include <unordered_map>

namespace grumb {

namespace {

using namespace std::chrono_literals;

constexpr auto kFirstRetryDelay = 200ms;
// After a commit the writer dozes this long before it looks for more frames: while a player taps
// away it wakes ten times a second, and a crash loses at most about the last tenth of a second.
constexpr auto kDoze = 100ms;
constexpr size_t kRingChangesCapacity = 512;
constexpr size_t kRingTextCapacity = 4096;
constexpr auto kLongestRetryDelay = 5s;
constexpr auto kRetryDelayWhenStopping = 100ms;
// At exit the writer tries this many times before it reports the changes it could not save.
constexpr int kAttemptsWhenStopping = 3;
// Failed attempts in a row (about 1.4 s) before the player is told that progress is not saved.
constexpr int kAttemptsBeforeTelling = 3;

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS profile (key TEXT PRIMARY KEY, kind TEXT NOT NULL "
                                     "CHECK (kind IN ('int','float','string')), value NOT NULL);";
// Originals of rows the game could not read as stored; the game only ever adds to it.
constexpr const char* kKeptTable = "profile_kept";
constexpr const char* kCreateKeptTable =
    "CREATE TABLE IF NOT EXISTS profile_kept (key, kind, value, reason TEXT, kept_at TEXT);";
// A row of one kind that the game writes as another (an int row of a float key, say) was not read as
// it stands: its original goes to the side table just before the write replaces it. A trigger of this
// connection only (TEMP), so the file's schema stays as documented; the game's own writes keep their
// kind and pass it with one comparison.
constexpr const char* kKeepOnKindChange =
    "CREATE TEMP TRIGGER keep_row_written_as_other_kind BEFORE UPDATE ON main.profile "
    "WHEN old.kind IS NOT new.kind BEGIN "
    "INSERT INTO profile_kept (key, kind, value, reason, kept_at) "
    "SELECT old.key, old.kind, old.value, 'written over as ' || new.kind, datetime('now') "
    "WHERE NOT EXISTS (SELECT 1 FROM profile_kept k WHERE k.key IS old.key AND k.kind IS old.kind AND "
    "k.value IS old.value); END;";

std::string describeValue(const StoredValue& value) {
    switch (value.kind) {
    case ValueKind::Int:
        return std::to_string(value.i);
    case ValueKind::Float:
        return fmt::format("{}", value.f);
    case ValueKind::String:
        return fmt::format("the text '{}'", value.s.substr(0, 40));
    }
    return {};
}

const char* kindText(ValueKind kind) {
    switch (kind) {
    case ValueKind::Int:
        return "int";
    case ValueKind::Float:
        return "float";
    case ValueKind::String:
        return "string";
    }
    return "";
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

const char* describeColumnType(int type) {
    switch (type) {
    case SQLITE_INTEGER:
        return "an integer";
    case SQLITE_FLOAT:
        return "a real number";
    case SQLITE_TEXT:
        return "text";
    case SQLITE_BLOB:
        return "a blob";
    default:
        return "null";
    }
}

// Stored ints are brought into ±this when read, and infinite floats to it: far beyond any count the
// game reaches, and small enough that the game's increments of such values cannot overflow.
constexpr double kLargestStoredNumber = 1e9;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A number written as text ("50000", " 2.5 "); nothing when the text is not wholly one number.
std::optional<double> numberInText(std::string_view text) {
    text = trimmed(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    double number = 0.0;
    if (!parseDecimal(text, number) || std::isnan(number)) return std::nullopt;
    return number;
}

// What a value column holds as a number, if it is one (also text that is plainly a number).
std::optional<double> numberInColumn(sqlite3_stmt* row, int type) {
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_column_double(row, 2);
    if (type == SQLITE_TEXT) return numberInText(columnText(row, 2));
    return std::nullopt;
}

// A row's value as read, with what had to be done to read it.
struct ReadRow {
    StoredValue value;
    std::string problem;  // not readable as its kind: skipped
    std::string adjusted; // read, but not as stored (converted or brought into range)
};

// Reads the value column of a row of the given kind. A value that plainly means one of the kind
// (a number stored as text, a whole real number in an int row) is read as meant.
ReadRow readValue(sqlite3_stmt* row, std::string_view kind) {
    ReadRow read;
    StoredValue& value = read.value;
    const int type = sqlite3_column_type(row, 2);
    if (kind == "int") {
        value.kind = ValueKind::Int;
        const std::optional<double> number = numberInColumn(row, type);
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 whole = sqlite3_column_int64(row, 2);
            const auto limit = static_cast<sqlite3_int64>(kLargestStoredNumber);
            value.i = static_cast<int32_t>(std::clamp<sqlite3_int64>(whole, -limit, limit));
            if (value.i != whole) read.adjusted = fmt::format("its int value {} is out of range", whole);
        } else if (number && std::trunc(*number) == *number) {
            value.i = static_cast<int32_t>(std::clamp(*number, -kLargestStoredNumber, kLargestStoredNumber));
            read.adjusted = fmt::format("an int row holds {} '{}'", describeColumnType(type), columnText(row, 2));
        } else {
            read.problem = fmt::format("an int row holds {}", describeColumnType(type));
        }
    } else if (kind == "float") {
        value.kind = ValueKind::Float;
        const std::optional<double> number = numberInColumn(row, type);
        if (!number) {
            read.problem = fmt::format("a float row holds {}", describeColumnType(type));
        } else {
            // Any finite 32-bit float is kept as it is; an infinity (or a number beyond the
            // 32-bit range, which would become one) is brought to the largest stored number.
            const bool beyondFloats = std::abs(*number) > static_cast<double>(std::numeric_limits<float>::max());
            value.f = beyondFloats ? static_cast<float>(std::copysign(kLargestStoredNumber, *number))
                                   : static_cast<float>(*number);
            if (type == SQLITE_TEXT)
                read.adjusted = fmt::format("a float row holds the text '{}'", columnText(row, 2));
            else if (beyondFloats)
                read.adjusted = fmt::format("its float value {} is out of range", *number);
        }
    } else if (kind == "string") {
        value.kind = ValueKind::String;
        if (type == SQLITE_TEXT || type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            value.s = columnText(row, 2);
        else
            read.problem = fmt::format("a string row holds {}", describeColumnType(type));
        if (read.problem.empty() && type != SQLITE_TEXT)
            read.adjusted = fmt::format("a string row holds {}", describeColumnType(type));
    } else {
        read.problem = fmt::format("unknown kind '{}'", kind);
    }
    return read;
}

// Runs a statement that returns no rows and makes it ready for the next use.
bool stepOnce(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// Folds batches into one with the same end result: the last change of each key wins and a
// clearAll drops everything before it. Keeps memory flat while the disk refuses writes.
StoreBatch mergeBatches(std::vector<StoreBatch>&& batches) {
    StoreBatch merged;
    std::unordered_map<std::string, size_t> positionOfKey;
    for (StoreBatch& batch : batches) {
        if (batch.clearAll) {
            merged.clearAll = true;
            merged.changes.clear();
            positionOfKey.clear();
        }
        for (StoreChange& change : batch.changes) {
            auto [it, inserted] = positionOfKey.try_emplace(change.key, merged.changes.size());
            if (inserted)
                merged.changes.push_back(std::move(change));
            else
                merged.changes[it->second].value = std::move(change.value);
        }
    }
    return merged;
}

std::string cannotBeWritten(const std::string& name, const std::string& reason) {
    return fmt::format("The profile {} cannot be written ({}). Nothing was changed. Make the file and its folder "
                       "writable and make sure the disk has free space, then start again.",
                       name, reason);
}

// Rewrites the header's user version with its own value: a real commit that changes nothing.
bool probeWrite(sqlite3* db, std::string& error) {
    if (sqlite3_db_readonly(db, "main") == 1) {
        error = "the file is read-only";
        return false;
    }
    std::string version;
    if (!querySingleText(db, "PRAGMA user_version", version, error)) return false;
    const std::string rewrite = fmt::format("BEGIN IMMEDIATE; PRAGMA user_version = {}; COMMIT;", std::stol(version));
    if (executeSql(db, rewrite.c_str(), error)) return true;
    std::string ignored;
    if (!sqlite3_get_autocommit(db)) executeSql(db, "ROLLBACK", ignored);
    return false;
}

} // namespace

SqliteStoreBackend::SqliteStoreBackend(std::filesystem::path path, Log& log, ProfileLock lock, SqliteConnection db)
    : path_(std::move(path)), log_(log), lock_(std::move(lock)), db_(std::move(db)),
      ring_(kRingChangesCapacity, kRingTextCapacity) {}

SqliteStoreBackend::~SqliteStoreBackend() {
    close();
}

bool SqliteStoreBackend::close() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        retryNow_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    std::lock_guard lock(mutex_);
    return !changesLost_;
}

bool SqliteStoreBackend::prepareStatements(std::string& error) {
    sqlite3* db = db_.get();
    begin_ = prepareStatement(db, "BEGIN IMMEDIATE", error);
    commit_ = prepareStatement(db, "COMMIT", error);
    rollback_ = prepareStatement(db, "ROLLBACK", error);
    // An update in place (not a replace), so that the trigger that keeps rows of another kind sees it.
    upsert_ = prepareStatement(db,
                               "INSERT INTO profile (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO "
                               "UPDATE SET kind = excluded.kind, value = excluded.value",
                               error);
    erase_ = prepareStatement(db, "DELETE FROM profile WHERE key = ?1", error);
    clear_ = prepareStatement(db, "DELETE FROM profile", error);
    return begin_ && commit_ && rollback_ && upsert_ && erase_ && clear_;
}

bool SqliteStoreBackend::readRows(std::string& error) {
    std::lock_guard dbLock(dbMutex_);
    sqlite3* db = db_.get();
    SqliteStatement select = prepareStatement(db, "SELECT key, kind, value, rowid FROM profile", error);
    if (!select) return false;
    // Rows not read exactly as stored: their originals go to the side table before anything can
    // overwrite them.
    std::vector<std::pair<sqlite3_int64, std::string>> toKeep;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        std::string key(columnText(row, 0));
        ReadRow read = readValue(row, columnText(row, 1));
        if (sqlite3_column_type(row, 0) == SQLITE_NULL) read.problem = "the row has no key";
        const sqlite3_int64 rowid = sqlite3_column_int64(row, 3);
        if (!read.problem.empty()) {
            log_.warning(fmt::format("profile {}: skipped the row with key \"{}\" ({}); a copy is kept in the "
                                     "table {}",
                                     path_.string(), key, read.problem, kKeptTable));
            toKeep.emplace_back(rowid, read.problem);
            continue;
        }
        if (!read.adjusted.empty()) {
            log_.warning(fmt::format("profile {}: key \"{}\": {}; read as {}, the original is kept in the table {}",
                                     path_.string(), key, read.adjusted, describeValue(read.value), kKeptTable));
            toKeep.emplace_back(rowid, read.adjusted);
        }
        loaded_.emplace_back(std::move(key), std::move(read.value));
    }
    if (rc != SQLITE_DONE) {
        error = describeSqliteError(db);
        return false;
    }
    if (toKeep.empty()) return true;

    SqliteStatement keep = prepareStatement(
        db,
        "INSERT INTO profile_kept (key, kind, value, reason, kept_at) SELECT key, kind, value, ?2, datetime('now') "
        "FROM profile p WHERE rowid = ?1 AND NOT EXISTS (SELECT 1 FROM profile_kept k WHERE k.key IS p.key AND "
        "k.kind IS p.kind AND k.value IS p.value)",
        error);
    if (!keep || !executeSql(db, "BEGIN IMMEDIATE", error)) return false;
    for (const auto& [rowid, reason] : toKeep) {
        sqlite3_bind_int64(keep.get(), 1, rowid);
        sqlite3_bind_text(keep.get(), 2, reason.data(), static_cast<int>(reason.size()), SQLITE_STATIC);
        if (!stepOnce(keep.get())) {
            error = describeSqliteError(db);
            executeSql(db, "ROLLBACK", error);
            return false;
        }
    }
    return executeSql(db, "COMMIT", error);
}

void SqliteStoreBackend::startWriter() {
    writer_ = std::thread([this] { runWriter(); });
}

std::vector<std::pair<std::string, StoredValue>> SqliteStoreBackend::loadAll() {
    return std::move(loaded_);
}

void SqliteStoreBackend::submit(StoreBatch batch) {
    if (!batch.clearAll && batch.changes.empty()) return;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(batch));
    }
    wake_.notify_one();
}

void SqliteStoreBackend::wakeWriter() {
    std::lock_guard lock(mutex_);
    wake_.notify_one();
}

void SqliteStoreBackend::drain() {
    std::unique_lock lock(mutex_);
    const uint64_t startedBefore = attemptsStarted_;
    // Skip the writer's back-off: whoever drains wants the result now.
    retryNow_ = true;
    wake_.notify_one();
    settled_.wait(
        lock, [&] { return (queue_.empty() && !ring_.hasWork() && !writing_) || lastFailedAttempt_ > startedBefore; });
}

void SqliteStoreBackend::waitForWork(std::unique_lock<std::mutex>& lock) {
    for (;;) {
        if (stopping_ || !queue_.empty() || ring_.hasWork()) return;
        // A drain that found nothing to wait for; no attempt is due.
        retryNow_ = false;
        // Right after a commit more frames are likely to come: doze for a while without asking the
        // frame thread for a wake-up, then commit what they brought in one go.
        if (dozeNext_) {
            dozeNext_ = false;
            wake_.wait_for(lock, kDoze, [&] { return stopping_ || !queue_.empty() || retryNow_; });
            wakeups_.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        ring_.setWriterAsleep(true);
        while (!stopping_ && queue_.empty() && !ring_.hasWork() && !retryNow_) {
            wake_.wait(lock);
            wakeups_.fetch_add(1, std::memory_order_relaxed);
        }
        ring_.setWriterAsleep(false);
    }
}

void SqliteStoreBackend::runWriter() {
    std::vector<StoreBatch> work;
    std::string lastError;
    int failuresInRow = 0;
    auto retryDelay = std::chrono::milliseconds(kFirstRetryDelay);

    std::unique_lock lock(mutex_);
    for (;;) {
        waitForWork(lock);
        if (queue_.empty() && !ring_.hasWork()) break; // stopping, and everything is saved
        std::move(queue_.begin(), queue_.end(), std::back_inserter(work));
        queue_.clear();
        const uint64_t ringEnd = ring_.end();
        writing_ = true;
        retryNow_ = false;
        const uint64_t attempt = ++attemptsStarted_;
        lock.unlock();

        std::string error;
        bool committed = false;
        {
            std::lock_guard dbLock(dbMutex_);
            committed = commit(ringEnd, work, error);
        }

        lock.lock();
        writing_ = false;
        if (committed) {
            ring_.release(ringEnd);
            dozeNext_ = true;
            if (failuresInRow > 0)
                log_.info(fmt::format("profile {}: changes saved again after {} failed attempts", path_.string(),
                                      failuresInRow));
            failuresInRow = 0;
            saveFailing_ = false;
            ++commits_;
            lastError.clear();
            retryDelay = kFirstRetryDelay;
            work.clear();
            settled_.notify_all();
            continue;
        }

        ++failuresInRow;
        if (failuresInRow >= kAttemptsBeforeTelling) saveFailing_ = true;
        lastFailedAttempt_ = attempt;
        if (error != lastError) {
            log_.error(fmt::format("profile {}: could not save changes ({}); they are kept and saving is retried",
                                   path_.string(), error));
            lastError = error;
        }
        // The ring's frames stay where they are; queued batches are folded into one to keep memory flat.
        if (work.size() > 1) {
            StoreBatch merged = mergeBatches(std::move(work));
            work.clear();
            work.push_back(std::move(merged));
        }
        settled_.notify_all();

        if (stopping_ && failuresInRow >= kAttemptsWhenStopping) {
            size_t lost = 0;
            bool wipeLost = false;
            for (const StoreBatch& batch : work) {
                lost += batch.changes.size();
                wipeLost = wipeLost || batch.clearAll;
            }
            const uint64_t head = ring_.end();
            for (uint64_t n = ring_.begin(); n != head; ++n) {
                lost += ring_.frame(n).changes.size();
                wipeLost = wipeLost || ring_.frame(n).clearAll;
            }
            log_.error(fmt::format("profile {}: {} changes{} could not be saved before exit: {}", path_.string(), lost,
                                   wipeLost ? " and a full wipe" : "", error));
            work.clear();
            ring_.release(head);
            changesLost_ = true;
            break;
        }
        wake_.wait_for(lock, stopping_ ? kRetryDelayWhenStopping : retryDelay, [&] { return retryNow_; });
        retryDelay = std::min(retryDelay * 2, std::chrono::milliseconds(kLongestRetryDelay));
    }
    settled_.notify_all();
}

bool SqliteStoreBackend::commit(uint64_t ringEnd, const std::vector<StoreBatch>& batches, std::string& error) {
    sqlite3* db = db_.get();
    auto fail = [&] {
        if (error.empty()) error = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) stepOnce(rollback_.get());
        return false;
    };
    if (!stepOnce(begin_.get())) return fail();
    for (uint64_t n = ring_.begin(); n != ringEnd; ++n) {
        const FrameBuffer& frame = ring_.frame(n);
        if (frame.clearAll && !stepOnce(clear_.get())) return fail();
        for (const FrameChange& change : frame.changes)
            if (!applyChange(change, frame)) return fail();
    }
    for (const StoreBatch& batch : batches) {
        if (batch.clearAll && !stepOnce(clear_.get())) return fail();
        for (const StoreChange& change : batch.changes)
            if (!applyChange(change)) return fail();
    }
    if (!stepOnce(commit_.get())) return fail();
    return true;
}

bool SqliteStoreBackend::applyChange(const StoreChange& change) {
    if (!change.value) {
        sqlite3_bind_text(erase_.get(), 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
        return stepOnce(erase_.get());
    }
    const StoredValue& value = *change.value;
    return upsert(change.key, value.kind, value.i, value.f, value.s);
}

bool SqliteStoreBackend::applyChange(const FrameChange& change, const FrameBuffer& frame) {
    const std::string_view key = (*frame.keys)[change.key()];
    switch (change.kind()) {
    case ChangeKind::Erase:
        sqlite3_bind_text(erase_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return stepOnce(erase_.get());
    case ChangeKind::Int:
        return upsert(key, ValueKind::Int, change.intValue(), 0.0f, {});
    case ChangeKind::Float:
        return upsert(key, ValueKind::Float, 0, change.floatValue(), {});
    case ChangeKind::String:
        return upsert(key, ValueKind::String, 0, 0.0f, frameText(frame.texts, change));
    }
    return false;
}

bool SqliteStoreBackend::upsert(std::string_view key, ValueKind kind, int32_t i, float f, std::string_view text) {
    sqlite3_stmt* statement = upsert_.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, kindText(kind), -1, SQLITE_STATIC);
    switch (kind) {
    case ValueKind::Int:
        sqlite3_bind_int(statement, 3, i);
        break;
    case ValueKind::Float:
        // SQLite turns NaN into NULL, which the table refuses; keep the last saved value instead of
        // blocking every later change.
        if (std::isnan(f)) {
            log_.error(fmt::format("profile {}: key \"{}\" was not saved: its float value is not a number",
                                   path_.string(), key));
            return true;
        }
        sqlite3_bind_double(statement, 3, static_cast<double>(f));
        break;
    case ValueKind::String:
        sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        break;
    }
    return stepOnce(statement);
}

ProfileOpenResult openSqliteProfile(const std::filesystem::path& path, Log& log) {
    ProfileOpenResult result;
    const std::string name = path.string();

    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            result.error = fmt::format("Cannot create the folder {} for the profile {}: {}",
                                       path.parent_path().string(), name, ec.message());
            return result;
        }
    }

    std::string error;
    ProfileLock lock = ProfileLock::acquire(path, error);
    if (!lock.held()) {
        result.error = error;
        return result;
    }

    ProfileFileCheck check = openAndCheckProfile(path);
    if (!check.damage.empty()) {
        check.db.reset();
        MoveAsideResult moved = moveDamagedProfileAside(path);
        if (!moved.error.empty()) {
            result.error = fmt::format("The profile {} is damaged ({}) and could not be kept aside: {}. Nothing else "
                                       "was changed.",
                                       name, check.damage, moved.error);
            return result;
        }
        std::string notice = fmt::format("The profile {} was damaged ({}). It was kept unchanged as {} and a new, "
                                         "empty profile was started.",
                                         name, check.damage, moved.newPath.string());
        log.error(notice);
        result.notices.push_back(std::move(notice));
        // The lock stayed with the file moved aside; take it on the fresh one.
        lock = ProfileLock::acquire(path, error);
        if (!lock.held()) {
            result.error = error;
            return result;
        }
        check = openAndCheckProfile(path);
        if (!check.damage.empty()) check.error = check.damage;
    }
    if (!check.error.empty()) {
        result.error = check.unwritable ? cannotBeWritten(name, check.error)
                                        : fmt::format("Cannot open the profile {}: {}", name, check.error);
        return result;
    }

    sqlite3* db = check.db.get();
    std::string journalMode;
    if (!querySingleText(db, "PRAGMA journal_mode=WAL", journalMode, error) || journalMode != "wal") {
        result.error = isWriteFailureCode(sqlite3_errcode(db))
                           ? cannotBeWritten(name, error)
                           : fmt::format("Cannot switch the profile {} to write-ahead logging: {}", name,
                                         error.empty() ? "journal mode stays " + journalMode : error);
        return result;
    }
    // In WAL mode NORMAL is safe against a killed process; only a power cut may lose the last commits.
    if (!executeSql(db, "PRAGMA synchronous=NORMAL", error) || !executeSql(db, kCreateTable, error) ||
        !executeSql(db, kCreateKeptTable, error) || !executeSql(db, kKeepOnKindChange, error)) {
        result.error = isWriteFailureCode(sqlite3_errcode(db))
                           ? cannotBeWritten(name, error)
                           : fmt::format("Cannot set up the profile {}: {}", name, error);
        return result;
    }
    // A file that opens but cannot take a commit (read-only file or folder in WAL mode, a full
    // disk) would let the game play on and save nothing: try one real commit now.
    if (!probeWrite(db, error)) {
        result.error = cannotBeWritten(name, error);
        return result;
    }

    std::unique_ptr<SqliteStoreBackend> backend(
        new SqliteStoreBackend(path, log, std::move(lock), std::move(check.db)));
    if (!backend->prepareStatements(error) || !backend->readRows(error)) {
        result.error = fmt::format("Cannot read the profile {}: {}", name, error);
        return result;
    }
    backend->startWriter();
    result.backend = std::move(backend);
    return result;
}

} // namespace grumb
