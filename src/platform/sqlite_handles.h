#pragma once

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace grumb {

struct SqliteConnectionCloser {
    void operator()(sqlite3* db) const noexcept;
};
struct SqliteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept;
};

// Owning handles, so every early return closes what was opened.
using SqliteConnection = std::unique_ptr<sqlite3, SqliteConnectionCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

// Compiles `sql` on `db`; null (and `error` set to SQLite's message) when it fails.
SqliteStatement prepareStatement(sqlite3* db, std::string_view sql, std::string& error);

// Runs statements that return no rows we need; false (and `error` set) when one fails.
bool executeSql(sqlite3* db, const char* sql, std::string& error);

// Runs a statement that returns one text value (a PRAGMA); false (and `error` set) when it fails.
bool querySingleText(sqlite3* db, std::string_view sql, std::string& value, std::string& error);

// SQLite's last error on `db` with the system's reason when there is one:
// "disk I/O error (No space left on device)".
std::string describeSqliteError(sqlite3* db);

} // namespace grumb
