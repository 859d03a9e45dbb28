#include "platform/sqlite_profile_check.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <system_error>

namespace grumb {

namespace {

constexpr int kBusyTimeoutMs = 1000;
constexpr std::array<const char*, 3> kSideFileSuffixes = {"-wal", "-shm", "-journal"};

// SQLite's verdict "this is not (or no longer) a database" as opposed to "could not read it".
bool isDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Fills `check.damage` or `check.error` from a failed query on `db`.
void classifyFailure(sqlite3* db, const std::string& message, ProfileFileCheck& check) {
    int code = sqlite3_errcode(db);
    if ((code & 0xff) == SQLITE_NOTADB)
        check.damage = "the file is not a database";
    else if (isDamageCode(code))
        check.damage = fmt::format("the database is corrupt: {}", message);
    else
        check.error = message;
    check.unwritable = isWriteFailureCode(code);
}

// Checks the columns of the profile table: key (the primary key), kind, value, in this order.
bool hasProfileColumns(sqlite3* db, std::string& error) {
    SqliteStatement info = prepareStatement(db, "PRAGMA table_info(profile)", error);
    if (!info) return false;
    constexpr std::array<const char*, 3> kColumns = {"key", "kind", "value"};
    size_t count = 0;
    bool matches = true;
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(info.get(), 1);
        bool isPrimaryKey = sqlite3_column_int(info.get(), 5) != 0;
        if (count >= kColumns.size() || !name ||
            std::strcmp(reinterpret_cast<const char*>(name), kColumns[count]) != 0 || isPrimaryKey != (count == 0))
            matches = false;
        ++count;
    }
    return matches && count == kColumns.size();
}

// Runs SQLite's full check. A row that breaks the profile table's own CHECK or NOT NULL rule (only
// possible by hand editing) is not damage: loading skips that row and leaves it in place.
bool checkIntegrity(sqlite3* db, ProfileFileCheck& check) {
    std::string error;
    SqliteStatement statement = prepareStatement(db, "PRAGMA integrity_check(1000)", error);
    if (!statement) {
        classifyFailure(db, error, check);
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        std::string_view finding = text ? reinterpret_cast<const char*>(text) : "";
        if (finding == "ok" || finding.starts_with("CHECK constraint failed in profile") ||
            finding.starts_with("NULL value in profile."))
            continue;
        check.damage = fmt::format("the database is corrupt: {}", finding);
        return false;
    }
    if (rc != SQLITE_DONE) {
        classifyFailure(db, describeSqliteError(db), check);
        return false;
    }
    return true;
}

std::string damagedNameTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec);
}

// rename() that fails with EEXIST instead of replacing `to`.
std::error_code renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifndef __EMSCRIPTEN__ // the browser's file system has no renameat2; one tab holds the profile
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return {errno, std::generic_category()};
#endif
    // The file system cannot rename without replacing; we hold the profile lock, so nobody else
    // creates names beside it between the check and the rename.
    std::error_code ec;
    if (std::filesystem::exists(to, ec)) return std::make_error_code(std::errc::file_exists);
    std::filesystem::rename(from, to, ec);
    return ec;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

bool anyNameTaken(const std::filesystem::path& base) {
    std::error_code ec;
    if (std::filesystem::exists(base, ec)) return true;
    for (const char* suffix : kSideFileSuffixes)
        if (std::filesystem::exists(withSuffix(base, suffix), ec)) return true;
    return false;
}

} // namespace

bool isWriteFailureCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_FULL || primary == SQLITE_IOERR ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

ProfileFileCheck openAndCheckProfile(const std::filesystem::path& path) {
    ProfileFileCheck check;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteConnection db(raw);
    if (rc != SQLITE_OK) {
        check.error = raw ? describeSqliteError(raw) : sqlite3_errstr(rc);
        check.unwritable = isWriteFailureCode(rc);
        return check;
    }
    // Until the file is known to be sound, closing must not copy its log into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    std::string error;
    if (!checkIntegrity(db.get(), check)) return check;

    std::string objectCount;
    std::string profileCount;
    std::string profileType;
    if (!querySingleText(db.get(), "SELECT count(*) FROM sqlite_master", objectCount, error) ||
        !querySingleText(db.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'profile'",
                         profileCount, error) ||
        !querySingleText(db.get(),
                         "SELECT coalesce((SELECT type FROM sqlite_master WHERE name = 'profile' COLLATE NOCASE "
                         "AND type != 'table'), '')",
                         profileType, error)) {
        classifyFailure(db.get(), error, check);
        return check;
    }
    const std::string tableCount = objectCount;
    if (!profileType.empty()) {
        // A view (or index, trigger) by that name: not a profile, and not ours to rewrite.
        check.damage = fmt::format("its profile is a {}, not a table", profileType);
    } else if (profileCount == "0") {
        // An empty database (a new or zero-length file) becomes a profile; another program's
        // database (tables, views or anything else) is not ours to write into.
        if (tableCount != "0") check.damage = "it is a database without a profile table";
    } else if (!hasProfileColumns(db.get(), error)) {
        if (!error.empty())
            classifyFailure(db.get(), error, check);
        else
            check.damage = "its profile table does not have the columns key, kind, value";
    }
    if (!check.damage.empty() || !check.error.empty()) return check;

    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    check.db = std::move(db);
    return check;
}

MoveAsideResult moveDamagedProfileAside(const std::filesystem::path& path) {
    MoveAsideResult result;
    const std::string stem = path.string() + ".damaged-" + damagedNameTimestamp();
    for (int attempt = 1;; ++attempt) {
        std::filesystem::path base = attempt == 1 ? stem : fmt::format("{}-{}", stem, attempt);
        if (anyNameTaken(base)) continue;
        std::error_code ec = renameNoReplace(path, base);
        if (ec == std::errc::file_exists) continue;
        if (ec) {
            result.error = fmt::format("cannot rename it to {}: {}", base.string(), ec.message());
            return result;
        }
        result.newPath = base;
        for (const char* suffix : kSideFileSuffixes) {
            std::filesystem::path side = withSuffix(path, suffix);
            std::error_code existsError;
            if (!std::filesystem::exists(side, existsError)) continue;
            if (std::error_code sideError = renameNoReplace(side, withSuffix(base, suffix))) {
                result.error = fmt::format("it was moved to {}, but its side file {} could not be moved: {}",
                                           base.string(), side.string(), sideError.message());
                return result;
            }
        }
        return result;
    }
}

} // namespace grumb
