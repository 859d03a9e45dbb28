/*
 * Gives the end-to-end tests both ends of a SQLite profile: writeProfile builds the table a run
 * starts from, and ProfileFile reads back what the run left. A ProfileFile keeps one read-only
 * connection from constructor to destructor, and its queries prepare short-lived Statements on it.
 * The two assertion helpers go through row(), which reports a value by its stored type, so they
 * check the kind column and the storage class separately. writeProfile uses a connection of its
 * own and closes it before returning or throwing.
 */
#include "e2e/profile_file.h"

#include <sqlite3.h>

#include <stdexcept>

namespace grumb::e2e {

namespace {

// Prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // On failure SQLite leaves statement_ null, so throwing here leaks nothing although the
        // destructor will not run.
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db) + " in " + sql);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// SQL NULL comes back as a null pointer and becomes an empty string. The text is copied because
// SQLite's pointer dies with the next step or finalize.
std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The variant holds one alternative, so just one of the three ifs fills value, for example:
// "RealMani" is float REAL 3.000000.
std::string describe(const ProfileRow& row) {
    std::string value;
    if (const auto* i = std::get_if<std::int64_t>(&row.value)) value = "INTEGER " + std::to_string(*i);
    if (const auto* d = std::get_if<double>(&row.value)) value = "REAL " + std::to_string(*d);
    if (const auto* s = std::get_if<std::string>(&row.value)) value = "TEXT \"" + *s + "\"";
    return "\"" + row.key + "\" is " + row.kind + " " + value;
}

} // namespace

ProfileFile::ProfileFile(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and must be
        // closed. The message is copied first because closing frees it, and the destructor does
        // not run after a throwing constructor.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    // A query that meets another connection's lock retries for up to 2000 ms before it gives up
    // with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);
}

ProfileFile::~ProfileFile() {
    sqlite3_close(db_);
}

std::optional<ProfileRow> ProfileFile::row(const std::string& key) const {
    Statement statement(db_, "SELECT kind, value FROM profile WHERE key = ?1");
    // Parameters count from 1, while the result columns read below count from 0.
    sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    ProfileRow row{key, columnText(statement.get(), 0), std::int64_t{0}};
    // The stored type picks the alternative, not the kind column: a row of kind "float" stored as
    // INTEGER 3 yields an int64, and holdsFloat then rejects it.
    switch (sqlite3_column_type(statement.get(), 1)) {
    case SQLITE_INTEGER:
        row.value = static_cast<std::int64_t>(sqlite3_column_int64(statement.get(), 1));
        break;
    case SQLITE_FLOAT:
        row.value = sqlite3_column_double(statement.get(), 1);
        break;
    default:
        row.value = columnText(statement.get(), 1);
        break;
    }
    return row;
}

std::string ProfileFile::integrityCheck() const {
    Statement statement(db_, "PRAGMA integrity_check");
    // The error text is returned as the answer, so a comparison with "ok" fails and shows the
    // reason.
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return sqlite3_errmsg(db_);
    return columnText(statement.get(), 0);
}

std::string ProfileFile::journalMode() const {
    Statement statement(db_, "PRAGMA journal_mode");
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return sqlite3_errmsg(db_);
    return columnText(statement.get(), 0);
}

::testing::AssertionResult ProfileFile::holdsFloat(const std::string& key, float expected) const {
    const auto found = row(key);
    if (!found) return ::testing::AssertionFailure() << "no key \"" << key << "\"";
    const auto* value = std::get_if<double>(&found->value);
    // The comparison is exact after widening: 0.1f becomes about 0.100000001490, so a stored REAL
    // 0.1 does not match it. The null test must come before the dereference.
    if (found->kind != "float" || !value || *value != static_cast<double>(expected))
        return ::testing::AssertionFailure() << describe(*found) << ", expected float REAL " << expected;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ProfileFile::holdsInt(const std::string& key, std::int64_t expected) const {
    const auto found = row(key);
    if (!found) return ::testing::AssertionFailure() << "no key \"" << key << "\"";
    const auto* value = std::get_if<std::int64_t>(&found->value);
    if (found->kind != "int" || !value || *value != expected)
        return ::testing::AssertionFailure() << describe(*found) << ", expected int INTEGER " << expected;
    return ::testing::AssertionSuccess();
}

// Appends without looking for duplicates: if the caller's rows already hold one of these keys,
// writeProfile throws on the primary key.
std::vector<ProfileRow> withoutIncome(std::vector<ProfileRow> rows) {
    rows.push_back({"НачалВоин_1Activate", "int", std::int64_t{1}});
    rows.push_back({"НачалВоин_1MaxOpet", "float", 20.0});
    rows.push_back({"Rare1", "float", 1.0});
    return rows;
}

void writeProfile(const std::filesystem::path& file, const std::vector<ProfileRow>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + file.string());
    }
    const auto exec = [db](const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw std::runtime_error("sqlite: " + text);
        }
    };
    try {
        // The value column has no declared type, so SQLite keeps what is bound: 1.0 stays REAL,
        // where a numeric column would turn it into INTEGER 1. A file that already has the table
        // fails here.
        exec("CREATE TABLE profile (key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
             "('int','float','string')), value NOT NULL)");
        // One transaction: a commit per row would sync the file once for each.
        exec("BEGIN");
        // Declared inside the try block so that it is finalized before either sqlite3_close, which
        // refuses to close a connection that still has live statements.
        Statement insert(db, "INSERT INTO profile (key, kind, value) VALUES (?1, ?2, ?3)");
        for (const ProfileRow& r : rows) {
            // A stepped statement must be reset before it accepts new bindings; on the first pass
            // this does nothing.
            sqlite3_reset(insert.get());
            sqlite3_bind_text(insert.get(), 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.get(), 2, r.kind.data(), static_cast<int>(r.kind.size()), SQLITE_TRANSIENT);
            if (const auto* i = std::get_if<std::int64_t>(&r.value)) sqlite3_bind_int64(insert.get(), 3, *i);
            if (const auto* d = std::get_if<double>(&r.value)) sqlite3_bind_double(insert.get(), 3, *d);
            if (const auto* s = std::get_if<std::string>(&r.value))
                sqlite3_bind_text(insert.get(), 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            // A repeated key or a kind outside the CHECK list ends up here.
            if (sqlite3_step(insert.get()) != SQLITE_DONE)
                throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
        }
        exec("COMMIT");
    } catch (...) {
        // Closing with the transaction still open rolls it back, so no rows remain, only the table
        // created before BEGIN.
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

} // namespace grumb::e2e
