/*
 * Checks that a profile can be rebuilt from journal records. A store writes to SQLite through a
 * journaling backend that also hands a record of each changed frame to the fixture, and
 * applyJournal() then replays those records onto another file. The tests compare the rows of both
 * files, or look at what remains when a record is unreadable. A store must be closed before its
 * file is opened again to read the rows.
 */
#include "platform/log.h"
#include "platform/profile_journal.h"
#include "platform/profile_store.h"
#include "platform/sqlite_store_backend.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace grumb {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::pair<std::string, StoredValue>>;

class ProfileJournal : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep runs side by side out of each other's folder; removing it
        // first clears what an earlier run with the same id left.
        dir_ = fs::path(::testing::TempDir()) / fmt::format("grumb-journal-{}-{}", ::getpid(), test->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A store on `path` whose frames are journaled into `records_`.
    std::unique_ptr<ProfileStore> journaledStore(const fs::path& path) {
        ProfileOpenResult opened = openSqliteProfile(path, log_);
        EXPECT_TRUE(opened.backend) << opened.error;
        // The record arrives as a view, so it is copied into `records_`. The callback holds
        // `this`, so the store must not outlive the fixture.
        auto backend = std::make_unique<JournalingBackend>(
            std::move(opened.backend), [this](std::string_view record) { records_.emplace_back(record); });
        return std::make_unique<ProfileStore>(log_, std::move(backend));
    }

    // Sorted by key so that two profiles compare equal whatever order their rows are loaded in.
    Rows rowsOf(const fs::path& path) {
        ProfileOpenResult opened = openSqliteProfile(path, log_);
        EXPECT_TRUE(opened.backend) << opened.error;
        if (!opened.backend) return {};
        Rows rows = opened.backend->loadAll();
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return rows;
    }

    // What the browser keeps of a profile folder: the file and its write-ahead log as they are now.
    void copyProfile(const fs::path& from, const fs::path& to) {
        // In write-ahead mode the latest commits may be in the -wal file alone, so a copy of the
        // main file by itself could lack them.
        for (const char* suffix : {"", "-wal"}) {
            const fs::path file = from.string() + suffix;
            if (fs::exists(file)) fs::copy_file(file, to.string() + suffix, fs::copy_options::overwrite_existing);
        }
    }

    fs::path dir_;
    std::vector<std::string> lines_;
    // Declared after `lines_`, which it writes to.
    Log log_ = Log::capturing(lines_);
    std::vector<std::string> records_;
};

TEST_F(ProfileJournal, RecordsAppliedToAnOlderCopyOrToNothingGiveTheSameProfile) {
    const fs::path live = dir_ / "live.db";
    const fs::path older = dir_ / "older.db";
    auto store = journaledStore(live);
    store->setInt("Jeton", 5);
    store->setFloat("Statistika_7", 2.5f);
    store->setString("Name", "Гром Tester");
    store->setInt("Gone", 1);
    store->endFrame();
    store->setInt("Jeton", 6);
    store->endFrame();
    // Waits for the writer, so that the copy below really holds the first two frames.
    store->flush();
    copyProfile(live, older); // the last full copy: it has what the first two frames changed
    store->remove("Gone");
    // An empty string is a value of its own and must not be replayed as a removal.
    store->setString("Name", "");
    store->endFrame();
    // The wipe shares a frame with the values set after it, so a record has to keep that order:
    // wipe first, then Jeton 7.
    store->removeAll();
    store->setInt("Jeton", 7);
    store->setFloat("Statistika_7", -0.0f);
    store->endFrame();
    store->setInt("Jeton", 8);
    store->endFrame();
    ASSERT_TRUE(store->close());
    store.reset();
    ASSERT_EQ(records_.size(), 5u) << "one record per frame that changed something";

    const Rows expected = rowsOf(live);
    ASSERT_FALSE(expected.empty());
    std::string error;
    // Every record again, those the copy already has among them.
    ASSERT_TRUE(applyJournal(older, records_, log_, error)) << error;
    // Replaying from the start takes Jeton back to 5 and then through 6 and 7 to 8, so records the
    // copy already has do no harm as long as the later ones follow.
    EXPECT_EQ(rowsOf(older), expected);
    // Neither the folder nor the file exists yet; applying the journal creates both.
    ASSERT_TRUE(applyJournal(dir_ / "new" / "profile.db", records_, log_, error)) << error;
    EXPECT_EQ(rowsOf(dir_ / "new" / "profile.db"), expected);
}

TEST_F(ProfileJournal, ACutOrForeignRecordIsRefusedAndSkippedAlone) {
    auto store = journaledStore(dir_ / "live.db");
    store->setInt("Jeton", 3);
    store->setString("Name", "Ann");
    store->endFrame();
    store->remove("Name");
    store->endFrame();
    ASSERT_TRUE(store->close());
    store.reset();
    ASSERT_EQ(records_.size(), 2u);

    StoreBatch batch;
    ASSERT_TRUE(decodeJournalRecord(records_[0], batch));
    ASSERT_EQ(batch.changes.size(), 2u);
    // Tries every shorter length. The two exceptions are 1 byte and 1 + 1 + 4 + 5 + 4 = 15 bytes,
    // where "Jeton" takes the 5; a cut there ends between changes and still decodes.
    for (size_t cut = 0; cut < records_[0].size(); ++cut) {
        // The flags alone, or with a whole first change (kind, key, value), are records themselves.
        if (cut == 1 || cut == 1 + 1 + 4 + 5 + 4) continue;
        EXPECT_FALSE(decodeJournalRecord(std::string_view(records_[0]).substr(0, cut), batch)) << cut;
    }
    std::string foreign = records_[0];
    // Byte 0 holds the flags, so byte 1 is the kind of the first change.
    foreign[1] = 9; // no such kind of change
    EXPECT_FALSE(decodeJournalRecord(foreign, batch));
    EXPECT_FALSE(decodeJournalRecord("\x02", batch)) << "unknown flags";

    std::string error;
    const fs::path copy = dir_ / "copy.db";
    // The first record sets Jeton to 3 and Name to Ann, the middle one is skipped, and the last
    // still removes Name. One row is left.
    ASSERT_TRUE(applyJournal(copy, {records_[0], foreign, records_[1]}, log_, error)) << error;
    const Rows rows = rowsOf(copy);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, "Jeton");
    EXPECT_EQ(rows[0].second.i, 3);
    EXPECT_TRUE(std::any_of(lines_.begin(), lines_.end(),
                            [](const std::string& l) { return l.find("1 of 3 records") != std::string::npos; }));
}

} // namespace
} // namespace grumb
