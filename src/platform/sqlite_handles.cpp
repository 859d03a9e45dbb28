/*
 * Wraps SQLite's C calls so that failures come back as text and handles are freed by their owners.
 * The text is read from the connection straight after the failing call, since a later call on it
 * can replace the message.
 */
#include "platform/sqlite_handles.h"

#include <sqlite3.h>

#include <cstring>

namespace grumb {

void SqliteConnectionCloser::operator()(sqlite3* db) const noexcept {
    // With statements still open, this puts off the real close until the last is finalized, so the
    // order of destruction does not matter.
    sqlite3_close_v2(db);
}

void SqliteStatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

SqliteStatement prepareStatement(sqlite3* db, std::string_view sql, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        return nullptr;
    }
    return SqliteStatement(statement);
}

bool executeSql(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // The message is SQLite's own allocation: it is copied here and freed below.
    error = message ? message : sqlite3_errmsg(db);
    if (const int systemError = sqlite3_system_errno(db); systemError != 0)
        error += std::string(" (") + std::strerror(systemError) + ")";
    sqlite3_free(message);
    return false;
}

bool querySingleText(sqlite3* db, std::string_view sql, std::string& value, std::string& error) {
    SqliteStatement statement = prepareStatement(db, sql, error);
    if (!statement) return false;
    int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) {
        // Ending without a row is no error to SQLite, so its own message would not explain the
        // failure.
        error = rc == SQLITE_DONE ? "no result" : describeSqliteError(db);
        return false;
    }
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    // Copied because the text belongs to the statement, which is finalized on return. An SQL NULL
    // becomes an empty string.
    value = text ? reinterpret_cast<const char*>(text) : "";
    return true;
}

std::string describeSqliteError(sqlite3* db) {
    std::string text = sqlite3_errmsg(db);
    if (const int systemError = sqlite3_system_errno(db); systemError != 0)
        text += std::string(" (") + std::strerror(systemError) + ")";
    return text;
}

} // namespace grumb
