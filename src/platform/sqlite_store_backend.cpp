#include "platform/sqlite_store_backend.h"

#include "platform/log.h"
#include "platform/sqlite_profile_check.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <iterator>
#include <limits>
#include <sqlite3.h>
#include <string_view>
#include <unordered_map>

namespace grumb {

namespace {

using namespace std::chrono_literals;

constexpr auto kFirstRetryDelay = 200ms;
constexpr auto kLongestRetryDelay = 5s;
constexpr auto kRetryDelayWhenStopping = 100ms;
// At exit the writer tries this many times before it reports the changes it could not save.
constexpr int kAttemptsWhenStopping = 3;

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS profile (key TEXT PRIMARY KEY, kind TEXT NOT NULL "
                                     "CHECK (kind IN ('int','float','string')), value NOT NULL);";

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

// Reads the value column of a row of the given kind; empty `problem` when it fits the kind.
StoredValue readValue(sqlite3_stmt* row, std::string_view kind, std::string& problem) {
    StoredValue value;
    const int type = sqlite3_column_type(row, 2);
    if (kind == "int") {
        value.kind = ValueKind::Int;
        sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (type != SQLITE_INTEGER)
            problem = fmt::format("an int row holds {}", describeColumnType(type));
        else if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            problem = fmt::format("its int value {} does not fit 32 bits", number);
        else
            value.i = static_cast<int32_t>(number);
    } else if (kind == "float") {
        // A whole number typed in by hand (value = 5) is a fine float too.
        value.kind = ValueKind::Float;
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
            problem = fmt::format("a float row holds {}", describeColumnType(type));
        else
            value.f = static_cast<float>(sqlite3_column_double(row, 2));
    } else if (kind == "string") {
        value.kind = ValueKind::String;
        if (type != SQLITE_TEXT)
            problem = fmt::format("a string row holds {}", describeColumnType(type));
        else
            value.s = columnText(row, 2);
    } else {
        problem = fmt::format("unknown kind '{}'", kind);
    }
    return value;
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

} // namespace

SqliteStoreBackend::SqliteStoreBackend(std::filesystem::path path, Log& log, ProfileLock lock, SqliteConnection db)
    : path_(std::move(path)), log_(log), lock_(std::move(lock)), db_(std::move(db)) {}

SqliteStoreBackend::~SqliteStoreBackend() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        retryNow_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

bool SqliteStoreBackend::prepareStatements(std::string& error) {
    sqlite3* db = db_.get();
    begin_ = prepareStatement(db, "BEGIN IMMEDIATE", error);
    commit_ = prepareStatement(db, "COMMIT", error);
    rollback_ = prepareStatement(db, "ROLLBACK", error);
    upsert_ = prepareStatement(db, "INSERT OR REPLACE INTO profile (key, kind, value) VALUES (?1, ?2, ?3)", error);
    erase_ = prepareStatement(db, "DELETE FROM profile WHERE key = ?1", error);
    clear_ = prepareStatement(db, "DELETE FROM profile", error);
    return begin_ && commit_ && rollback_ && upsert_ && erase_ && clear_;
}

bool SqliteStoreBackend::readRows(std::string& error) {
    std::lock_guard dbLock(dbMutex_);
    SqliteStatement select = prepareStatement(db_.get(), "SELECT key, kind, value FROM profile", error);
    if (!select) return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        std::string key(columnText(row, 0));
        std::string problem;
        StoredValue value = readValue(row, columnText(row, 1), problem);
        if (sqlite3_column_type(row, 0) == SQLITE_NULL) problem = "the row has no key";
        if (!problem.empty()) {
            log_.warning(fmt::format("profile {}: skipped the row with key \"{}\" ({}); it stays in the file",
                                     path_.string(), key, problem));
            continue;
        }
        loaded_.emplace_back(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_.get());
        return false;
    }
    return true;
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

void SqliteStoreBackend::drain() {
    std::unique_lock lock(mutex_);
    const uint64_t startedBefore = attemptsStarted_;
    // Skip the writer's back-off: whoever drains wants the result now.
    retryNow_ = true;
    wake_.notify_one();
    settled_.wait(lock, [&] { return (queue_.empty() && !writing_) || lastFailedAttempt_ > startedBefore; });
}

void SqliteStoreBackend::runWriter() {
    std::vector<StoreBatch> work;
    std::string lastError;
    int failuresInRow = 0;
    auto retryDelay = std::chrono::milliseconds(kFirstRetryDelay);

    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break; // stopping, and everything is saved
        work.swap(queue_);
        writing_ = true;
        retryNow_ = false;
        const uint64_t attempt = ++attemptsStarted_;
        lock.unlock();

        std::string error;
        bool committed = false;
        {
            std::lock_guard dbLock(dbMutex_);
            committed = commit(work, error);
        }

        lock.lock();
        writing_ = false;
        if (committed) {
            if (failuresInRow > 0)
                log_.info(fmt::format("profile {}: changes saved again after {} failed attempts", path_.string(),
                                      failuresInRow));
            failuresInRow = 0;
            lastError.clear();
            retryDelay = kFirstRetryDelay;
            work.clear();
            settled_.notify_all();
            continue;
        }

        ++failuresInRow;
        lastFailedAttempt_ = attempt;
        if (error != lastError) {
            log_.error(fmt::format("profile {}: could not save changes ({}); they are kept and saving is retried",
                                   path_.string(), error));
            lastError = error;
        }
        // Put the failed changes back ahead of anything submitted meanwhile.
        std::move(queue_.begin(), queue_.end(), std::back_inserter(work));
        queue_.clear();
        queue_.push_back(mergeBatches(std::move(work)));
        work.clear();
        settled_.notify_all();

        if (stopping_ && failuresInRow >= kAttemptsWhenStopping) {
            const StoreBatch& lost = queue_.front();
            log_.error(fmt::format("profile {}: {} changes{} could not be saved before exit: {}", path_.string(),
                                   lost.changes.size(), lost.clearAll ? " and a full wipe" : "", error));
            queue_.clear();
            break;
        }
        wake_.wait_for(lock, stopping_ ? kRetryDelayWhenStopping : retryDelay, [&] { return retryNow_; });
        retryDelay = std::min(retryDelay * 2, std::chrono::milliseconds(kLongestRetryDelay));
    }
    settled_.notify_all();
}

bool SqliteStoreBackend::commit(const std::vector<StoreBatch>& batches, std::string& error) {
    sqlite3* db = db_.get();
    auto fail = [&] {
        if (error.empty()) error = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) stepOnce(rollback_.get());
        return false;
    };
    if (!stepOnce(begin_.get())) return fail();
    for (const StoreBatch& batch : batches) {
        if (batch.clearAll && !stepOnce(clear_.get())) return fail();
        for (const StoreChange& change : batch.changes)
            if (!applyChange(change)) return fail();
    }
    if (!stepOnce(commit_.get())) return fail();
    return true;
}

bool SqliteStoreBackend::applyChange(const StoreChange& change) {
    const int keySize = static_cast<int>(change.key.size());
    if (!change.value) {
        sqlite3_bind_text(erase_.get(), 1, change.key.data(), keySize, SQLITE_STATIC);
        return stepOnce(erase_.get());
    }
    const StoredValue& value = *change.value;
    sqlite3_stmt* upsert = upsert_.get();
    sqlite3_bind_text(upsert, 1, change.key.data(), keySize, SQLITE_STATIC);
    sqlite3_bind_text(upsert, 2, kindText(value.kind), -1, SQLITE_STATIC);
    switch (value.kind) {
    case ValueKind::Int:
        sqlite3_bind_int(upsert, 3, value.i);
        break;
    case ValueKind::Float:
        // SQLite turns NaN into NULL, which the table refuses; keep the last saved value instead of
        // blocking every later change.
        if (std::isnan(value.f)) {
            log_.error(fmt::format("profile {}: key \"{}\" was not saved: its float value is not a number",
                                   path_.string(), change.key));
            return true;
        }
        sqlite3_bind_double(upsert, 3, static_cast<double>(value.f));
        break;
    case ValueKind::String:
        sqlite3_bind_text(upsert, 3, value.s.data(), static_cast<int>(value.s.size()), SQLITE_STATIC);
        break;
    }
    return stepOnce(upsert);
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
        check = openAndCheckProfile(path);
        if (!check.damage.empty()) check.error = check.damage;
    }
    if (!check.error.empty()) {
        result.error = fmt::format("Cannot open the profile {}: {}", name, check.error);
        return result;
    }

    sqlite3* db = check.db.get();
    std::string journalMode;
    if (!querySingleText(db, "PRAGMA journal_mode=WAL", journalMode, error) || journalMode != "wal") {
        result.error = fmt::format("Cannot switch the profile {} to write-ahead logging: {}", name,
                                   error.empty() ? "journal mode stays " + journalMode : error);
        return result;
    }
    // In WAL mode NORMAL is safe against a killed process; only a power cut may lose the last commits.
    if (!executeSql(db, "PRAGMA synchronous=NORMAL", error) || !executeSql(db, kCreateTable, error)) {
        result.error = fmt::format("Cannot set up the profile {}: {}", name, error);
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
