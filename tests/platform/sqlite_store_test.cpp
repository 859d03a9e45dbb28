/*
 * Checks the SQLite profile store from outside, by reading its file through a separate sqlite3
 * connection. Changes made on a store are grouped by endFrame() and written by a background
 * writer, so a test calls flush(), closes the store or polls before it looks at the file. One
 * opener at a time may hold a profile, which is why stores sit in blocks that end before the next
 * open. Other tests kill a process in mid-write, damage the file beforehand or hold its write
 * lock, and then check what was kept and logged.
 */
#include "platform/change_ring.h"
#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/sqlite_store_backend.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace grumb {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// SQLite keeps the text of a CREATE TABLE as written, and a test compares it with this string
// character by character, so even a change of spacing in the store's schema shows up. It also
// builds the file whose pages are then corrupted.
constexpr const char* kProfileSchema = "CREATE TABLE profile (key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                                       "('int','float','string')), value NOT NULL)";

// A plain sqlite3 connection, as a maintainer with the sqlite3 tool would have.
class RawDatabase {
public:
    explicit RawDatabase(const fs::path& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path;
    }
    // sqlite3_close() refuses to close while a statement is still open, so the query methods below
    // finalize theirs before returning.
    ~RawDatabase() { sqlite3_close(db_); }
    // A copy would close the same connection twice.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (message ? message : "?");
        // The message is allocated by SQLite and has to be released by it; on success it is null,
        // which sqlite3_free() accepts.
        sqlite3_free(message);
    }

    // Every row of a query, each column as text ("NULL" for null).
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        std::vector<std::vector<std::string>> result;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return result;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto& row = result.emplace_back();
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                // SQLite converts numbers to text here, so an integer -2 is compared as "-2". The
                // pointer is good only until the next step, hence the copy into the row.
                const unsigned char* text = sqlite3_column_text(statement, column);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
        }
        sqlite3_finalize(statement);
        return result;
    }

    // First column of the first row. A failed query gives "<no row>" too, besides the failure
    // rows() records, so a polling caller simply sees a value that does not match.
    std::string text(const std::string& sql) {
        auto result = rows(sql);
        return result.empty() || result[0].empty() ? "<no row>" : result[0][0];
    }

    // Reads the value as a double, without the rounding that text() brings to a real. -1 stands
    // for no row, so it suits only queries that cannot yield -1 themselves.
    double number(const std::string& sql) {
        double value = -1.0;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_double(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary: it is closed at the end of this statement, so the bytes can be
    // read back as soon as the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Files beside `path` that hold a damaged profile kept aside (not their -wal/-shm companions).
std::vector<fs::path> damagedCopies(const fs::path& path) {
    std::vector<fs::path> found;
    const std::string prefix = path.filename().string() + ".damaged-";
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    // A directory is listed in no particular order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

class SqliteProfile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) / fmt::format("grumb-store-{}-{}", ::getpid(), test->name());
        fs::remove_all(dir_);
        path_ = dir_ / "data" / "profile.db"; // the folder does not exist yet: opening creates it
    }
    void TearDown() override { fs::remove_all(dir_); }

    // For profiles that should open without trouble: a notice about damage fails the test. If
    // opening fails, the caller still gets a store, one without a backend, so the test reports
    // failures instead of crashing on a null pointer.
    std::unique_ptr<ProfileStore> openStore() {
        ProfileOpenResult opened = openSqliteProfile(path_, log_);
        EXPECT_TRUE(opened.backend) << opened.error;
        EXPECT_TRUE(opened.notices.empty());
        if (!opened.backend) return std::make_unique<ProfileStore>(log_);
        return std::make_unique<ProfileStore>(log_, std::move(opened.backend));
    }

    fs::path dir_;
    fs::path path_;
    std::vector<std::string> lines_;
    // Built after `lines_` and destroyed before it, since it writes there.
    Log log_ = Log::capturing(lines_);
};

TEST_F(SqliteProfile, ValuesSurviveARestartWithTheirKindsAndExactFloats) {
    {
        // The block ends the store's life, which saves what is pending and releases the profile
        // for the reopening below.
        auto store = openStore();
        store->setInt("LvlGrumbPass", 4);
        store->setInt("GloobLoocShans", -2);
        store->setFloat("НачалВоин_1Jet", 0.1f);
        // Close to the top of the float range, about 3.4e38, so a detour through a narrower form
        // would show.
        store->setFloat("RealMani", 3.0e38f);
        // Both kinds of quote would break a statement put together from plain text.
        store->setString("PlayerName", "Грумб 'the' \"great\"");
        store->setString("ColorName", "");
        store->setInt("TimePass", 1);
        store->endFrame();
        store->remove("TimePass");
        store->endFrame();
        store->setFloat("RealJeton", 12.5f); // written after the last frame: saved when the store closes
    }

    {
        RawDatabase raw(path_);
        EXPECT_EQ(raw.text("SELECT sql FROM sqlite_master WHERE name = 'profile'"), kProfileSchema);
        // Write-ahead mode is recorded in the file itself, so this other connection sees what the
        // store chose.
        EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
        // The text form rounds reals to 15 digits: 0.1f prints as 0.100000001490116. Keys sort by
        // bytes, which puts the Cyrillic one last.
        EXPECT_EQ(raw.rows("SELECT key, kind, typeof(value), value FROM profile ORDER BY key"),
                  (std::vector<std::vector<std::string>>{
                      {"ColorName", "string", "text", ""},
                      {"GloobLoocShans", "int", "integer", "-2"},
                      {"LvlGrumbPass", "int", "integer", "4"},
                      {"PlayerName", "string", "text", "Грумб 'the' \"great\""},
                      {"RealJeton", "float", "real", "12.5"},
                      {"RealMani", "float", "real", "3.00000000549776e+38"},
                      {"НачалВоин_1Jet", "float", "real", "0.100000001490116"},
                  }));
        // Compares the stored double itself, since the rounded text above could hide a small loss.
        EXPECT_EQ(raw.number("SELECT value FROM profile WHERE key = 'НачалВоин_1Jet'"), static_cast<double>(0.1f));
    }

    auto store = openStore();
    // Eight keys were set and TimePass was removed again, which leaves seven.
    EXPECT_EQ(store->size(), 7u);
    EXPECT_EQ(store->getInt("LvlGrumbPass"), 4);
    EXPECT_EQ(store->getInt("GloobLoocShans"), -2);
    EXPECT_EQ(store->getFloat("НачалВоин_1Jet"), 0.1f);
    EXPECT_EQ(store->getFloat("RealMani"), 3.0e38f);
    EXPECT_EQ(store->getFloat("RealJeton"), 12.5f);
    EXPECT_EQ(store->getString("PlayerName"), "Грумб 'the' \"great\"");
    EXPECT_EQ(store->kindOf("ColorName"), ValueKind::String);
    EXPECT_FALSE(store->has("TimePass"));
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

TEST_F(SqliteProfile, FullWipeReachesTheFile) {
    {
        auto store = openStore();
        for (int i = 1; i <= 8; ++i) store->setFloat(fmt::format("Statistika_{}", i), static_cast<float>(i));
        store->endFrame();
        // The wipe and the new value share a frame. The eight rows of the frame before must go,
        // while Local, set after the wipe, must stay.
        store->removeAll();
        store->setInt("Local", 2);
        store->endFrame();
        store->flush();
        RawDatabase raw(path_);
        EXPECT_EQ(raw.rows("SELECT key, value FROM profile"), (std::vector<std::vector<std::string>>{{"Local", "2"}}));
    }
    auto store = openStore();
    EXPECT_EQ(store->size(), 1u);
    EXPECT_EQ(store->getInt("Local"), 2);
}

// The writer sleeps between bursts of changes: a single frame handed to it asleep still reaches the
// file without a flush or a further frame, also after a flush that found nothing to do.
TEST_F(SqliteProfile, ChangesReachTheFileWithoutAFlushAfterTheWriterFellAsleep) {
    auto store = openStore();
    store->flush(); // nothing to wait for
    // The second round meets a writer that has gone back to sleep after doing real work, not just
    // one that has been idle since the start.
    for (int burst = 1; burst <= 2; ++burst) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the writer is fast asleep
        store->setInt("LvlRewardPass", burst);
        store->endFrame();
        std::string saved;
        // Looks up to 500 times, 10 ms apart, so about five seconds at least before giving up.
        // `saved` starts empty and so cannot match by accident.
        for (int wait = 0; wait < 500 && saved != std::to_string(burst); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            saved = RawDatabase(path_).text("SELECT value FROM profile WHERE key = 'LvlRewardPass'");
        }
        EXPECT_EQ(saved, std::to_string(burst)) << "burst " << burst;
    }
}

// Frames as fast as the frame thread makes them, with pauses in which the writer dozes off and falls
// asleep, while a trigger logs every row the writer writes. A frame that found the ring full goes
// with the next one, so a counter may skip values, but never repeats one, goes back, or arrives
// without the rest of its frame.
TEST_F(SqliteProfile, FramesRushedAtTheWriterArriveWholeOnceAndInOrder) {
    // Creates the profile table, which the triggers need, and closes the store so that the file
    // can be opened again.
    openStore()->close();
    // A key's first write inserts a row and later ones may update it, so both triggers feed the
    // one table.
    RawDatabase(path_).exec(
        "CREATE TABLE seen (key, value); "
        "CREATE TRIGGER seen_insert AFTER INSERT ON profile BEGIN INSERT INTO seen VALUES (new.key, new.value); END; "
        "CREATE TRIGGER seen_update AFTER UPDATE ON profile BEGIN INSERT INTO seen VALUES (new.key, new.value); END;");
    constexpr int kFrames = 2000;
    {
        auto store = openStore();
        const ProfileStore::KeySlot counter = store->slot("Counter");
        for (int frame = 0; frame < kFrames; ++frame) {
            // The order within a frame is Counter, Mirror and, in every third frame, Name. The
            // checks below rely on it: frame 6 should log 6, 6.0 and "6" in that order.
            store->setInt(counter, frame);
            store->setFloat("Mirror", static_cast<float>(frame));
            if (frame % 3 == 0) store->setString("Name", std::to_string(frame));
            store->endFrame();
            // Pauses after frames 399, 799 and so on, five in all, which splits the run into
            // bursts of 400.
            if (frame % 400 == 399) std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        EXPECT_TRUE(store->close());
    }
    // Row ids grow with each insert, so this is the order in which the writer wrote.
    const auto rows = RawDatabase(path_).rows("SELECT key, value FROM seen ORDER BY rowid");
    int lastCounter = -1;
    int lastName = -1;
    int counters = 0;
    for (size_t n = 0; n < rows.size(); ++n) {
        const std::string& key = rows[n][0];
        // Mirror is stored as a real and reads like "6.0", so the text is parsed as a double
        // before the cast.
        const int value = static_cast<int>(std::stod(rows[n][1]));
        if (key == "Counter") {
            ASSERT_GT(value, lastCounter) << "row " << n << ": a counter repeated or went back";
            // Keeps the look at the next row in range: a Counter in the last row has lost its
            // Mirror.
            ASSERT_LT(n + 1, rows.size());
            EXPECT_EQ(rows[n + 1][0], "Mirror") << "row " << n << ": the frame arrived torn";
            EXPECT_EQ(std::stod(rows[n + 1][1]), value) << "row " << n << ": the frame arrived torn";
            lastCounter = value;
            ++counters;
        } else if (key == "Name") {
            ASSERT_GT(value, lastName) << "row " << n << ": a name repeated or went back";
            // Not equality, because frames can merge. If frame 6 finds the ring full and goes out
            // with frame 7, the rows are Counter 7 and Name 6.
            EXPECT_LE(value, lastCounter) << "row " << n << ": a name came before its frame";
            EXPECT_EQ(value % 3, 0) << "row " << n;
            lastName = value;
        } else {
            EXPECT_EQ(key, "Mirror") << "row " << n;
        }
    }
    EXPECT_EQ(lastCounter, kFrames - 1) << "the last frame is on disk";
    // Each burst fills the ring at once and the rest of it goes as one frame after each commit.
    EXPECT_GT(counters, 2 * static_cast<int>(ChangeRing::kFrames)) << "hardly a frame found room";
}

TEST_F(SqliteProfile, SecondOpenIsRefusedInThisAndAnotherProcess) {
    ProfileOpenResult first = openSqliteProfile(path_, log_);
    ASSERT_TRUE(first.backend) << first.error;

    // The first backend is still alive here, so this open has to fail even inside the same
    // process.
    ProfileOpenResult second = openSqliteProfile(path_, log_);
    EXPECT_FALSE(second.backend);
    EXPECT_THAT(second.error, HasSubstr(path_.string()));
    EXPECT_THAT(second.error, HasSubstr("already in use"));

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports by exit code: 0 when refused with the path in the message, 1 when it got
    // the profile, 2 when the message lacks the path. _exit() skips destructors and exit handlers,
    // so the child does not tear down what it inherited from the parent's test.
    if (child == 0) {
        Log quiet([](LogLevel, std::string_view) {});
        ProfileOpenResult other = openSqliteProfile(path_, quiet);
        ::_exit(other.backend ? 1 : other.error.find(path_.string()) == std::string::npos ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    first.backend.reset();
    ProfileOpenResult third = openSqliteProfile(path_, log_);
    EXPECT_TRUE(third.backend) << "closing the first releases the profile: " << third.error;
}

TEST_F(SqliteProfile, KilledProcessLosesOnlyUncommittedFramesAndLeavesASoundFile) {
    constexpr int kSavedFrames = 20;
    constexpr int kFramesBeforeKill = 60;
    constexpr int kKeysPerFrame = 300;

    // The child never returns into the test: it leaves through _exit(3) if the profile won't open,
    // or dies by its own signal.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log quiet([](LogLevel, std::string_view) {});
        ProfileOpenResult opened = openSqliteProfile(path_, quiet);
        if (!opened.backend) ::_exit(3);
        ProfileStore store(quiet, std::move(opened.backend));
        store.setString("PlayerName", "Грумб");
        for (int frame = 1;; ++frame) {
            // Every frame rewrites all keys, so a torn commit would show up as keys that disagree.
            for (int key = 0; key < kKeysPerFrame; ++key) store.setInt(fmt::format("Point{}GP4Free", key), frame);
            store.endFrame();
            // Frame 20 is on disk once this returns, which gives the parent its lower bound. The
            // kill at frame 60 gives the upper one.
            if (frame == kSavedFrames) store.flush();
            if (frame == kFramesBeforeKill) ::raise(SIGKILL); // the writer is still busy with the last frames
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells the intended kill from an exit with 3, in which case there would be no saved frames to
    // check.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    {
        // The connection closes with the block, before the store opens the file itself.
        RawDatabase raw(path_);
        EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
    }
    auto store = openStore();
    EXPECT_EQ(store->getString("PlayerName"), "Грумб");
    // Any key would do as the reference. If 47 was the last frame committed, all 300 keys must
    // read 47; one that differs means a frame was written in part.
    const int32_t saved = store->getInt("Point0GP4Free");
    EXPECT_GE(saved, kSavedFrames);
    EXPECT_LE(saved, kFramesBeforeKill);
    for (int key = 0; key < kKeysPerFrame; ++key)
        ASSERT_EQ(store->getInt(fmt::format("Point{}GP4Free", key)), saved) << "key " << key;
}

// Prepares a file at the profile path that is not a usable profile.
using DamageMaker = std::function<void(const fs::path&)>;

TEST_F(SqliteProfile, DamagedFileIsKeptAsideByteForByteAndAFreshProfileStarts) {
    const std::vector<std::pair<std::string, DamageMaker>> cases = {
        {"garbage bytes",
         [](const fs::path& path) {
             // The length is given because the text contains a zero byte, at which it would
             // otherwise end: 19 letters and spaces plus three control bytes make 22.
             writeBytes(path, std::string("this is no database\0\x01\x02", 22) + std::string(5000, 'x'));
         }},
        {"another program's database",
         [](const fs::path& path) {
             fs::create_directories(path.parent_path());
             RawDatabase(path).exec("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me')");
         }},
        {"profile table with other columns",
         [](const fs::path& path) {
             fs::create_directories(path.parent_path());
             // A sound database with a table of the right name but no `kind` column, so the name
             // alone must not be enough to accept it.
             RawDatabase(path).exec("CREATE TABLE profile (key TEXT PRIMARY KEY, value); "
                                    "INSERT INTO profile VALUES ('RealJeton', 5)");
         }},
        {"corrupt pages",
         [](const fs::path& path) {
             fs::create_directories(path.parent_path());
             {
                 // The inner block closes the connection, so the pages are in the file before its
                 // bytes are read and altered.
                 RawDatabase raw(path);
                 raw.exec(std::string(kProfileSchema) + ";");
                 // 400 rows with values of 200 characters come to about 80,000 bytes, well over
                 // the five pages of 4096 the next check asks for.
                 raw.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                          "INSERT INTO profile SELECT 'key' || i, 'string', printf('%.200c', 'v') FROM n");
             }
             std::string bytes = readBytes(path);
             ASSERT_GT(bytes.size(), 5u * 4096u);
             // Overwrites bytes 12388 to 14387, all inside the fourth page. The header and the
             // first page stay intact, so the file still looks like a database and the damage lies
             // deeper.
             bytes.replace(3 * 4096 + 100, 2000, std::string(2000, '\x5a'));
             writeBytes(path, bytes);
         }},
    };

    for (const auto& [name, makeDamage] : cases) {
        SCOPED_TRACE(name);
        // openStore() and the notice checks use `path_`, so pointing it at a folder of its own
        // keeps the cases apart.
        path_ = dir_ / name / "profile.db";
        makeDamage(path_);
        // Read after the damage and before the open, as the kept copy has to match these bytes.
        const std::string original = readBytes(path_);

        ProfileOpenResult opened = openSqliteProfile(path_, log_);
        ASSERT_TRUE(opened.backend) << opened.error;
        const std::vector<fs::path> kept = damagedCopies(path_);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readBytes(kept[0]), original);
        ASSERT_EQ(opened.notices.size(), 1u);
        EXPECT_THAT(opened.notices[0], HasSubstr(path_.string()));
        EXPECT_THAT(opened.notices[0], HasSubstr(kept[0].string()));
        EXPECT_THAT(kept[0].filename().string(), StartsWith("profile.db.damaged-2"));
        // The log line is the notice on one line (SQLite's findings come a line each).
        std::string logged = opened.notices[0];
        // The log escapes a newline as a backslash and an n. Stepping by 2 passes over the pair
        // just put in.
        for (size_t at = 0; (at = logged.find('\n', at)) != std::string::npos; at += 2) logged.replace(at, 1, "\\n");
        EXPECT_THAT(lines_, testing::Contains(logged));

        {
            // Ends with its block, which saves the value and frees the profile. The openStore()
            // after it also expects no notices, so the fresh file must pass as undamaged.
            ProfileStore store(log_, std::move(opened.backend));
            EXPECT_EQ(store.size(), 0u);
            store.setFloat("RealJeton", 9.0f);
        }
        auto store = openStore();
        EXPECT_EQ(store->getFloat("RealJeton"), 9.0f);
    }
}

TEST_F(SqliteProfile, RepeatedDamageKeepsEveryCopy) {
    // The second round overwrites the fresh profile made in the first. The opens follow one
    // another closely, and the copies still need names of their own.
    for (const std::string garbage : {"first garbage", "second garbage"}) {
        writeBytes(path_, garbage);
        ProfileOpenResult opened = openSqliteProfile(path_, log_);
        ASSERT_TRUE(opened.backend) << opened.error;
        EXPECT_EQ(opened.notices.size(), 1u);
    }
    const std::vector<fs::path> kept = damagedCopies(path_);
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> contents = {readBytes(kept[0]), readBytes(kept[1])};
    // Sorted by content, so the test does not depend on how the names of the two copies sort.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(SqliteProfile, WriteErrorIsLoggedAndTheChangesAreSavedOnceTheFileIsFree) {
    auto store = openStore();
    store->setInt("Song", 1);
    store->endFrame();
    store->flush();

    RawDatabase blocker(path_);
    // IMMEDIATE takes the write lock now; a plain BEGIN would wait for the first write and block
    // nobody.
    blocker.exec("BEGIN IMMEDIATE"); // another program holds the write lock
    store->setInt("Song", 0);
    store->setFloat("RealJeton", 2.0f);
    store->endFrame();
    store->flush(); // returns after a failed attempt instead of hanging
    EXPECT_THAT(lines_, testing::Contains(HasSubstr("could not save changes")));
    EXPECT_EQ(store->getInt("Song"), 0) << "reads are unaffected";

    blocker.exec("ROLLBACK");
    // No new frame is made in between: the flush alone has to bring out the changes kept from the
    // failed attempt.
    store->flush();
    EXPECT_THAT(lines_, testing::Contains(HasSubstr("saved again")));
    // Both changes of the blocked frame are there, and Song is 0, no longer the 1 saved at the
    // start.
    EXPECT_EQ(blocker.rows("SELECT key, value FROM profile ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"RealJeton", "2.0"}, {"Song", "0"}}));
}

} // namespace
} // namespace grumb
