// libFuzzer target: a profile file holding rows of any kind and value (the game's own keys among
// them), opened through the real SQLite backend. Opening must never crash; every value the game
// takes must lie in its documented range; and after the game has written over every key, each row
// it did not read as it stood is still in the file's side table.

#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/sqlite_store_backend.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Keys the game reads, so that rows reach its own ranges and not only the unknown-key path.
constexpr const char* kGameKeys[] = {"RealJeton", "RealMani",     "RealGems", "StartGame", "PlayerName",
                                     "ColorName", "Statistika_7", "2xJeton",  "Luck",      "НачалВоин_1Activate"};
constexpr const char* kKinds[] = {"int", "float", "string"};

struct Row {
    std::string key;
    std::string kind;
    int valueType = SQLITE_NULL;
    int64_t whole = 0;
    double real = 0.0;
    std::string text;
};

Row makeRow(FuzzedDataProvider& in) {
    Row row;
    row.key = in.ConsumeBool() ? std::string(in.PickValueInArray(kGameKeys)) : in.ConsumeRandomLengthString(24);
    row.kind = in.ConsumeIntegralInRange(0, 7) == 0 ? in.ConsumeRandomLengthString(8) : in.PickValueInArray(kKinds);
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        row.valueType = SQLITE_INTEGER;
        row.whole = in.ConsumeBool() ? in.ConsumeIntegral<int64_t>() : in.ConsumeIntegralInRange<int64_t>(-3, 3);
        break;
    case 1: {
        row.valueType = SQLITE_FLOAT;
        const double specials[] = {std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::max(),
                                   1e300,
                                   3.5e38,
                                   -0.0,
                                   0.5};
        row.real = in.ConsumeBool() ? in.PickValueInArray(specials) : in.ConsumeFloatingPoint<double>();
        break;
    }
    case 2:
        row.valueType = SQLITE_TEXT;
        row.text = in.ConsumeRandomLengthString(32);
        break;
    default:
        row.valueType = SQLITE_BLOB;
        row.text = in.ConsumeRandomLengthString(16);
        break;
    }
    return row;
}

void bindValue(sqlite3_stmt* statement, int column, const Row& row) {
    const int size = static_cast<int>(row.text.size());
    switch (row.valueType) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(statement, column, row.whole);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(statement, column, row.real);
        break;
    case SQLITE_TEXT:
        sqlite3_bind_text(statement, column, row.text.data(), size, SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_bind_blob(statement, column, row.text.data(), size, SQLITE_TRANSIENT);
        break;
    }
}

// Writes the rows the way an editing maintainer's tool would; the ones SQLite refuses are dropped.
std::vector<Row> writeFile(const std::filesystem::path& path, FuzzedDataProvider& in) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr); // a scratch file: no flushing
    const bool strict = in.ConsumeIntegralInRange(0, 3) != 0;
    sqlite3_exec(db,
                 strict ? "CREATE TABLE profile (key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                          "('int','float','string')), value NOT NULL)"
                        : "CREATE TABLE profile (key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO profile (key, kind, value) VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    std::vector<Row> written;
    while (in.remaining_bytes() > 0 && written.size() < 32) {
        Row row = makeRow(in);
        sqlite3_bind_text(insert, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.kind.data(), static_cast<int>(row.kind.size()), SQLITE_TRANSIENT);
        bindValue(insert, 3, row);
        if (sqlite3_step(insert) == SQLITE_DONE) written.push_back(std::move(row));
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return written;
}

bool keptAside(const std::filesystem::path& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* find = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM profile_kept WHERE key = ?1", -1, &find, nullptr);
    sqlite3_bind_text(find, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const bool found = find && sqlite3_step(find) == SQLITE_ROW;
    sqlite3_finalize(find);
    sqlite3_close(db);
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In memory where the system has a memory file system: the backend syncs its commits.
    static const std::filesystem::path folder =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("grumb-profile-fuzz-" + std::to_string(::getpid()));
    static const struct Cleanup {
        ~Cleanup() { std::filesystem::remove_all(folder); }
    } cleanup;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "profile.db";

    FuzzedDataProvider in(data, size);
    const std::vector<Row> rows = writeFile(path, in);

    std::vector<std::string> lines;
    grumb::Log log = grumb::Log::capturing(lines);
    grumb::ProfileOpenResult opened = grumb::openSqliteProfile(path, log);
    if (!opened.backend) return 0;
    if (!opened.notices.empty()) return 0; // the file was kept aside as damaged; a fresh one is used
    {
        grumb::ProfileStore store(log, std::move(opened.backend));
        std::vector<bool> read(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string& key = rows[i].key;
            const auto kind = store.kindOf(key);
            read[i] = kind.has_value();
            if (kind == grumb::ValueKind::Int && std::abs(static_cast<int64_t>(store.getInt(key))) > 1000000000)
                std::abort();
            if (kind == grumb::ValueKind::Float && !std::isfinite(store.getFloat(key))) std::abort();
        }
        // The game writes over every key, those it could not read included.
        for (const Row& row : rows) store.setString(row.key, "written by the game");
        store.endFrame();
        if (!store.close()) std::abort();
        for (size_t i = 0; i < rows.size(); ++i)
            if (!read[i] && !keptAside(path, rows[i].key)) std::abort();
    }
    return 0;
}
