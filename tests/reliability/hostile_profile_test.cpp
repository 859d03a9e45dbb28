// Profiles as an unlucky user or a curious maintainer leaves them: rows of the wrong type, absurd
// numbers, a file that cannot be written, a second path to the same file, a view in place of the
// table, a full disk. The game must say what it did, never lose a row, and never run on a profile
// it cannot save.

#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/sqlite_store_backend.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace grumb {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Each test prepares a profile file with raw SQL, file modes or a lock, opens it through
// openSqliteProfile, and checks the returned backend, error or notices, the captured log lines and
// what the file holds afterwards. The sql helper works on the file through a connection of its
// own, so it shows what reached the file and not what a store remembers. Cases that need a process
// without privileges or with a size limit run in a forked child, which reports back by exit
// status.
constexpr const char* kSchema = "CREATE TABLE profile (key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                                "('int','float','string')), value NOT NULL);";

// Runs SQL on the file as the sqlite3 tool would; the first column of each result row as text.
std::vector<std::string> sql(const fs::path& file, const std::string& statements) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // A missing file is created here, which is how the tests that begin with SQL get their
    // profile.db.
    sqlite3_open(file.c_str(), &db);
    char* message = nullptr;
    // Without captures the lambda converts to the C function pointer sqlite3_exec wants, so the
    // vector travels through the void pointer. A non-zero return would abort the query.
    const auto collect = [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "NULL");
        return 0;
    };
    if (sqlite3_exec(db, statements.c_str(), collect, &rows, &message) != SQLITE_OK)
        ADD_FAILURE() << statements << ": " << (message ? message : "?");
    sqlite3_free(message);
    sqlite3_close(db);
    return rows;
}

// Runs `body` in a child process without root's power to write anything, so that file modes
// count; the child's exit status (0: the body returned true).
int runUnprivileged(const fs::path& folder, const std::function<bool()>& body) {
    // Root gives the folder to the user the child will become; otherwise a refusal could come from
    // the ownership and not from the modes under test.
    if (::geteuid() == 0) {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            [[maybe_unused]] const int ignored = ::lchown(entry.path().c_str(), 65534, 65534);
        // The recursive iterator yields what is inside the folder but not the folder itself.
        [[maybe_unused]] const int ignored = ::chown(folder.c_str(), 65534, 65534);
    }
    // The child works on a copy of the memory: nothing the body stores, nor a test failure it
    // records, reaches the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. Status 3
        // keeps a failed switch apart from the body's 0 and 1, and _exit ends the child without
        // running the exit handlers of the copied test runner.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Death by a signal maps above 100, for example 109 for signal 9, so a crash cannot pass for a
    // result of the body.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

class HostileProfile : public ::testing::Test {
protected:
    ProfileOpenResult open() { return openSqliteProfile(path_, log_); }

    // The order of the members matters: path_ is built from folder_, and log_ writes into lines_,
    // so each must be declared after what it uses.
    testing::TempFolder folder_;
    fs::path path_ = folder_ / "profile.db";
    std::vector<std::string> lines_;
    Log log_ = Log::capturing(lines_);
};

// One stored row and what must come of it. A non-empty `logged` also means that the original row
// must turn up in profile_kept.
struct RowCase {
    const char* row;                 // "(key, kind, value)" as SQL
    std::optional<StoredValue> read; // what the game reads; empty: skipped
    const char* logged;              // a part of the log line; "" for none
};

// The other fields are zero or empty because the row test compares all three getters: an int key
// must read as 0.0 and as empty text through the other two.
StoredValue intValue(int32_t i) {
    return {ValueKind::Int, i, 0.0f, {}};
}
StoredValue floatValue(float f) {
    return {ValueKind::Float, 0, f, {}};
}
StoredValue textValue(std::string s) {
    return {ValueKind::String, 0, 0.0f, std::move(s)};
}

TEST_F(HostileProfile, EveryRowIsReadAsMeantOrKeptAsideAndNoneIsLostToAWrite) {
    // Numbers beyond a billion either way are read as that limit, even 2147483647, which would fit
    // the int. Text is read when it is a number of the row's kind: '12' serves an int row, '5.5'
    // does not. The literal 9e999 overflows to infinity in SQLite.
    const RowCase cases[] = {
        {"('Song', 'int', 1)", intValue(1), ""},
        {"('RealMani', 'float', 7)", floatValue(7.0f), ""},
        {"('RealJeton', 'float', '50000')", floatValue(50000.0f), "holds the text '50000'"},
        {"('RealGems', 'float', ' 2.5 ')", floatValue(2.5f), "holds the text"},
        {"('LvlGrumbPass', 'int', 4.0)", intValue(4), "an int row holds a real number"},
        {"('DayRewordes', 'int', '12')", intValue(12), "an int row holds text"},
        {"('Pods1', 'int', 3000000000)", intValue(1'000'000'000), "out of range"},
        {"('BustGrumbPass', 'int', 4611686018427387904)", intValue(1'000'000'000), "out of range"},
        {"('AdFullImageBox', 'int', 2147483647)", intValue(1'000'000'000), "out of range"},
        {"('GloobLoocShans', 'int', -2147483648)", intValue(-1'000'000'000), "out of range"},
        {"('Opet', 'float', 9e999)", floatValue(1e9f), "out of range"},
        {"('maxOpet', 'float', -9e999)", floatValue(-1e9f), "out of range"},
        {"('RealStarJeton', 'float', 'inf')", floatValue(1e9f), "holds the text 'inf'"},
        {"('ColorName', 'string', 123)", textValue("123"), "a string row holds an integer"},
        {"('SongSfx', 'int', 'off')", std::nullopt, "an int row holds text"},
        {"('Rare1', 'int', '5.5')", std::nullopt, "an int row holds text"},
        {"('Rare2', 'float', 'many')", std::nullopt, "a float row holds text"},
        {"('Rare3', 'float', 'nan')", std::nullopt, "a float row holds text"},
        {"('PlayerName', 'string', x'00ff')", std::nullopt, "a string row holds a blob"},
        {"('Local', 'bool', 1)", std::nullopt, "unknown kind 'bool'"},
    };
    std::string inserts = std::string(kSchema) + "PRAGMA ignore_check_constraints = ON;";
    for (const RowCase& c : cases) inserts += std::string("INSERT INTO profile VALUES ") + c.row + ";";
    sql(path_, inserts);
    // The key starts at index 2, after the bracket and quote, and ends before the next quote: in
    // ('Song', 'int', 1) that quote is at 6, so four characters are taken.
    const auto keyOf = [](const RowCase& c) {
        const std::string row = c.row;
        return row.substr(2, row.find('\'', 2) - 2);
    };

    size_t keptRows = 0;
    {
        // The block ends the store's hold on the file before it is opened again below; a file
        // still in use would be refused.
        ProfileOpenResult opened = open();
        ASSERT_TRUE(opened.backend) << opened.error;
        ProfileStore store(log_, std::move(opened.backend));
        for (const RowCase& c : cases) {
            const std::string key = keyOf(c);
            if (!c.read) {
                EXPECT_FALSE(store.has(key)) << c.row;
            } else {
                ASSERT_EQ(store.kindOf(key), c.read->kind) << c.row;
                EXPECT_EQ(store.getInt(key), c.read->i) << c.row;
                EXPECT_EQ(store.getFloat(key), c.read->f) << c.row;
                EXPECT_EQ(store.getString(key), c.read->s) << c.row;
            }
            if (*c.logged) {
                // Both parts must be in one line, and the key is matched with its quotes, or a
                // line about maxOpet would also satisfy Opet.
                EXPECT_THAT(lines_,
                            ::testing::Contains(::testing::AllOf(HasSubstr('"' + key + '"'), HasSubstr(c.logged))))
                    << c.row;
                ++keptRows;
            }
            // The first tap writes over every one of them, each with the kind the game reads it as.
            if (c.read && c.read->kind == ValueKind::Int)
                store.setInt(key, 1);
            else if (c.read && c.read->kind == ValueKind::String)
                store.setString(key, "1");
            else
                store.setFloat(key, 1.0f);
        }
        store.flush();
    }
    // quote() writes the value as an SQL literal, so the text '50000' stays distinct from the
    // number 50000 and a blob can be compared as text.
    const std::vector<std::string> kept =
        sql(path_, "SELECT key || '|' || kind || '|' || quote(value) FROM profile_kept");
    // Of the 20 cases all but the first two expect a log line, so 18 rows are kept.
    EXPECT_EQ(kept.size(), keptRows);
    EXPECT_THAT(kept, ::testing::Contains("RealJeton|float|'50000'"));
    EXPECT_THAT(kept, ::testing::Contains("BustGrumbPass|int|4611686018427387904"));
    EXPECT_THAT(kept, ::testing::Contains("PlayerName|string|X'00FF'"));
    EXPECT_THAT(kept, ::testing::Contains("Local|bool|1"));

    // Rows read as stored are not copied again on the next start.
    lines_.clear();
    ASSERT_TRUE(open().backend);
    EXPECT_EQ(sql(path_, "SELECT count(*) FROM profile_kept"), std::vector<std::string>{std::to_string(keptRows)});
}

TEST_F(HostileProfile, AProfileThatCannotBeWrittenIsRefusedAtStartWhateverItsJournal) {
    // A profile after a clean exit is in WAL mode.
    ASSERT_TRUE(open().backend);
    sql(path_, "INSERT INTO profile VALUES ('RealJeton', 'float', 5)");
    // Returns 0 only when the child was refused with the expected message; the other outcomes go
    // to stderr, since the parent sees just the status.
    const auto refused = [this](const char* what) {
        return runUnprivileged(folder_.path(), [&] {
            std::vector<std::string> quiet;
            Log log = Log::capturing(quiet);
            ProfileOpenResult opened = openSqliteProfile(path_, log);
            if (opened.backend)
                std::fprintf(stderr, "%s: the profile was opened\n", what);
            else if (opened.error.find("cannot be written") == std::string::npos)
                std::fprintf(stderr, "%s: %s\n", what, opened.error.c_str());
            return !opened.backend && opened.error.find("cannot be written") != std::string::npos;
        });
    };
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(refused("read-only file"), 0);
    // The file is made writable again so that the folder alone can cause the next refusal.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    // A read-only folder: the write-ahead log cannot be made beside the file.
    fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(refused("read-only folder"), 0);
    // Reading a WAL database may need its side files created, so the folder must be writable again
    // before sql opens it.
    fs::permissions(folder_.path(), fs::perms::owner_all);
    EXPECT_EQ(sql(path_, "SELECT value FROM profile"), std::vector<std::string>{"5"}) << "nothing was changed";
}

TEST_F(HostileProfile, ASecondPathToTheSameFileIsRefused) {
    // This result must outlive the loop, as its backend is what keeps the file in use.
    ProfileOpenResult first = open();
    ASSERT_TRUE(first.backend) << first.error;
    fs::create_symlink(path_, folder_ / "alias.db");
    // A hard link has a resolved path of its own, so comparing path names would not find it to be
    // the same file.
    fs::create_hard_link(path_, folder_ / "twin.db");
    fs::create_directory(folder_ / "sub");
    for (const fs::path& alias : {folder_ / "alias.db", folder_ / "twin.db", folder_ / "sub" / ".." / "profile.db"}) {
        ProfileOpenResult second = openSqliteProfile(alias, log_);
        EXPECT_FALSE(second.backend) << alias;
        EXPECT_THAT(second.error, HasSubstr("already in use")) << alias;
    }
}

TEST_F(HostileProfile, AViewNamedProfileIsKeptAsideUnchanged) {
    // The view offers the same three columns as the table, so a plain SELECT would succeed on it.
    sql(path_, "CREATE TABLE other (a); CREATE VIEW profile AS SELECT 'k' AS key, 'int' AS kind, 1 AS value;");
    const std::string before = testing::readWholeFile(path_);
    ProfileOpenResult opened = open();
    ASSERT_TRUE(opened.backend) << opened.error;
    ASSERT_EQ(opened.notices.size(), 1u);
    EXPECT_THAT(opened.notices[0], HasSubstr("is a view"));
    size_t copies = 0;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
        const std::string name = entry.path().filename().string();
        // SQLite's side files may lie next to the copy and do not count as copies.
        if (name.starts_with("profile.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            ++copies;
            EXPECT_EQ(testing::readWholeFile(entry.path()), before) << "kept byte for byte";
        }
    }
    EXPECT_EQ(copies, 1u);
}

TEST_F(HostileProfile, SavingThatKeepsFailingIsReportedWhilePlayingAndAtTheEnd) {
    ProfileOpenResult opened = open();
    ASSERT_TRUE(opened.backend) << opened.error;
    ProfileStore store(log_, std::move(opened.backend));
    sqlite3* blocker = nullptr;
    sqlite3_open(path_.c_str(), &blocker);
    // IMMEDIATE takes the write lock at once, so writes by other connections fail as busy. It
    // comes after open() so that the start itself is not blocked.
    sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); // another program holds the file
    store.setFloat("RealJeton", 5.0f);
    store.endFrame();
    // Saving fails in the background, so the test polls; the deadline turns a report that never
    // comes into a failed check and not a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!store.saveFailing() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(store.saveFailing()) << "the player is told while playing";
    // The lock is still held here: rolling back first could let the last save succeed.
    EXPECT_FALSE(store.close()) << "the run does not end as if all was saved";
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
}

TEST_F(HostileProfile, AFullDiskAtStartSaysWhy) {
    // The child may not grow any file: as on a full disk, the first write fails.
    const int status = runUnprivileged(folder_.path(), [this] {
        // By default this signal kills the process. Ignored, it lets the write fail with EFBIG,
        // whose message is the "File too large" looked for below.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both zero; set in the child, they leave the test runner's own
        // files alone.
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        std::vector<std::string> quiet;
        Log log = Log::capturing(quiet);
        ProfileOpenResult opened = openSqliteProfile(path_, log);
        if (!opened.backend) std::fprintf(stderr, "%s\n", opened.error.c_str());
        return !opened.backend && opened.error.find("File too large") != std::string::npos;
    });
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace grumb
