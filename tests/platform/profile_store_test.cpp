/*
 * Exercises the profile store first on its own, then against a backend that turns each submitted
 * batch into text. Typed writes are visible to reads at once, while endFrame() reduces a frame's
 * writes to their net difference and submits that. The recording backend writes into a vector and
 * a counter owned by the test, so they can still be inspected after the store is gone. Watch
 * groups are checked separately, because they count changes as they happen and not the net result
 * of a frame.
 */
#include "platform/log.h"
#include "platform/profile_store.h"

#include <fmt/format.h>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace grumb {
namespace {

using ::testing::HasSubstr;
using Rows = std::vector<std::pair<std::string, StoredValue>>;

// The fields are kind, int, float and text in that order; the kind decides which one describe()
// prints, and the others stay zero or empty.
StoredValue intValue(int32_t i) {
    return {ValueKind::Int, i, 0.0f, {}};
}
StoredValue floatValue(float f) {
    return {ValueKind::Float, 0, f, {}};
}
StoredValue stringValue(std::string s) {
    return {ValueKind::String, 0, 0.0f, std::move(s)};
}

// A readable form of a batch, so that a failing case shows what was handed over.
std::string describe(const StoreBatch& batch) {
    // The clear marker has no leading space but each change brings its own, so a wipe followed by
    // a write reads "clear all; Statistika_1=float 0;".
    std::string text = batch.clearAll ? "clear all;" : "";
    for (const StoreChange& change : batch.changes) {
        // A change without a value stands for a deletion, so the value must not be dereferenced
        // before this test.
        if (!change.value) {
            text += fmt::format(" {} deleted;", change.key);
            continue;
        }
        const StoredValue& value = *change.value;
        switch (value.kind) {
        case ValueKind::Int:
            text += fmt::format(" {}=int {};", change.key, value.i);
            break;
        case ValueKind::Float:
            // fmt prints 6.0f as "6", so the word "float" is what separates a float 5 from an int
            // 5 in the expected texts.
            text += fmt::format(" {}=float {};", change.key, value.f);
            break;
        case ValueKind::String:
            text += fmt::format(" {}=string '{}';", change.key, value.s);
            break;
        }
    }
    return text;
}

// Serves fixed rows at start and records every batch and drain request the store makes.
class RecordingBackend final : public StoreBackend {
public:
    RecordingBackend(Rows rows, std::vector<std::string>& batches, int& drains)
        : rows_(std::move(rows)), batches_(batches), drains_(drains) {}
    Rows loadAll() override { return rows_; }
    void submit(StoreBatch batch) override { batches_.push_back(describe(batch)); }
    void drain() override { ++drains_; }

private:
    Rows rows_;
    // Refers to the test's own vector, which must outlive the store because the store can still
    // submit while it is being destroyed.
    std::vector<std::string>& batches_;
    int& drains_;
};

TEST(ProfileStore, ReadsGiveTheLastWriteOrTheFallback) {
    std::vector<std::string> lines;
    Log log = Log::capturing(lines);
    ProfileStore store(log);
    // No endFrame() is called in this test, so the reads below must already see writes of the
    // unfinished frame.
    store.setInt("LvlGrumbPass", 5);
    store.setInt("LvlGrumbPass", 4);
    store.setFloat("НачалВоин_1Jet", 0.1f);
    store.setFloat("НачалВоин_1MaxOpet", 20.0f);
    store.setFloat("НачалВоин_1MAXopet", 1410.0f);
    store.setString("PlayerName", "Грумб");
    store.setString("ColorName", "");

    EXPECT_EQ(store.getInt("LvlGrumbPass"), 4);
    EXPECT_EQ(store.getFloat("НачалВоин_1Jet"), 0.1f);
    EXPECT_EQ(store.getFloat("НачалВоин_1MaxOpet"), 20.0f) << "keys differing only in case are separate";
    EXPECT_EQ(store.getFloat("НачалВоин_1MAXopet"), 1410.0f);
    EXPECT_EQ(store.getString("PlayerName"), "Грумб");
    EXPECT_EQ(store.getString("PlayerName", "fallback"), "Грумб");
    EXPECT_TRUE(store.has("ColorName")) << "an empty text is still a stored key";
    EXPECT_EQ(store.getString("ColorName", "fallback"), "");
    EXPECT_EQ(store.kindOf("LvlGrumbPass"), ValueKind::Int);
    EXPECT_EQ(store.kindOf("НачалВоин_1Jet"), ValueKind::Float);
    EXPECT_EQ(store.kindOf("PlayerName"), ValueKind::String);
    // Seven writes but six keys, because LvlGrumbPass was written twice.
    EXPECT_EQ(store.size(), 6u);

    EXPECT_FALSE(store.has("ЛегенВоин_9Trofei"));
    EXPECT_EQ(store.kindOf("ЛегенВоин_9Trofei"), std::nullopt);
    EXPECT_EQ(store.getFloat("ЛегенВоин_9Trofei"), 0.0f);
    EXPECT_EQ(store.getFloat("LvlReawerd", 1.0f), 1.0f);
    EXPECT_EQ(store.getInt("DayRewordes"), 0);
    EXPECT_EQ(store.getInt("DayRewordes", 7), 7);
    EXPECT_EQ(store.getString("LastClaimDay"), "");
    EXPECT_EQ(store.getString("LastClaimDay", "none"), "none");
    // Reading a missing key is normal and logs nothing, unlike reading a key as the wrong kind.
    EXPECT_TRUE(lines.empty());
}

TEST(ProfileStore, WrongKindReadGivesTheFallbackAndOneWarningPerKey) {
    std::vector<std::string> lines;
    Log log = Log::capturing(lines);
    ProfileStore store(log);
    store.setInt("Song", 1);
    store.setFloat("RealMani", 3.0f);
    store.setInt("Local", 2);
    store.setString("Local", "ru"); // rewritten with another kind: the new kind counts

    // Each pass misreads Song twice and RealMani once, nine misreads in all, yet only two lines
    // may appear. Calling endFrame() in the loop shows that a new frame does not make the store
    // warn again.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(store.getFloat("Song", 9.0f), 9.0f);
        EXPECT_EQ(store.getString("Song", "x"), "x");
        EXPECT_EQ(store.getInt("RealMani", -1), -1);
        EXPECT_EQ(store.getString("Local"), "ru");
        EXPECT_EQ(store.getInt("Song"), 1) << "the right kind still reads the value";
        store.endFrame();
    }
    ASSERT_EQ(lines.size(), 2u);
    // Song is misread first, so its warning comes first.
    EXPECT_THAT(lines[0], HasSubstr("\"Song\""));
    EXPECT_THAT(lines[0], HasSubstr("an int"));
    EXPECT_THAT(lines[1], HasSubstr("\"RealMani\""));
}

TEST(ProfileStore, DeletedKeysReadAsMissingUntilWrittenAgain) {
    std::vector<std::string> lines;
    Log log = Log::capturing(lines);
    ProfileStore store(log);
    store.setString("TimePass", "2024-01-01 10:00:00");
    store.setFloat("RealGems", 12.0f);
    store.endFrame();

    store.remove("TimePass");
    EXPECT_FALSE(store.has("TimePass"));
    EXPECT_EQ(store.getString("TimePass", "gone"), "gone");
    EXPECT_EQ(store.size(), 1u);
    store.setString("TimePass", "2024-02-02 10:00:00"); // revived in the same frame
    EXPECT_EQ(store.getString("TimePass"), "2024-02-02 10:00:00");
    store.remove("TimePass");
    store.endFrame();
    EXPECT_FALSE(store.has("TimePass"));
    // The key held a string before it was deleted; the old kind must not affect the new int.
    store.setInt("TimePass", 3); // written after the frame that deleted it
    EXPECT_EQ(store.getInt("TimePass"), 3);

    store.removeAll();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_FALSE(store.has("RealGems"));
    EXPECT_EQ(store.getFloat("RealGems"), 0.0f);
    // Written after the wipe but in the same frame, so endFrame() must not let the wipe take this
    // value along.
    store.setFloat("RealGems", 1.0f);
    store.endFrame();
    EXPECT_EQ(store.getFloat("RealGems"), 1.0f);
    EXPECT_EQ(store.size(), 1u);
}

TEST(ProfileStore, AWatchGroupCountsEveryChangeOfItsKeysAndNothingElse) {
    Log log;
    ProfileStore store(log);
    const ProfileStore::WatchGroup rates = store.watchGroup();
    const ProfileStore::WatchGroup flags = store.watchGroup();
    // Slots are taken before the keys hold any value; later writes through the slot or through the
    // key text must reach the same entry.
    const ProfileStore::KeySlot rate = store.slot("НачалВоин_1Jet");
    const ProfileStore::KeySlot shared = store.slot("НачалВоин_1Activate");
    store.watch(rate, rates);
    store.watch(shared, rates);
    store.watch(shared, flags);
    // What each step does, and how many changes each group has counted after it.
    struct Step {
        const char* what;
        std::function<void()> act;
        uint64_t rateChanges;
        uint64_t flagChanges;
    };
    // The counts are running totals on one store, so the order of the steps matters. The wipe adds
    // one per group and not one per key: rates has two live keys at that point, yet goes from 6 to
    // 7.
    const Step steps[] = {
        {"a watched key written", [&] { store.setFloat(rate, 2.0f); }, 1, 0},
        {"the same value again", [&] { store.setFloat(rate, 2.0f); }, 1, 0},
        {"through its text, another value", [&] { store.setFloat("НачалВоин_1Jet", 3.0f); }, 2, 0},
        {"an unwatched key", [&] { store.setFloat("RealJeton", 50.0f); }, 2, 0},
        {"a key in both groups, same frame twice",
         [&] {
             // Two writes with different values count twice although they share a frame, taking
             // rates from 2 to 4 and flags from 0 to 2.
             store.setInt(shared, 1);
             store.setInt(shared, 0);
         },
         4, 2},
        {"deleted", [&] { store.remove("НачалВоин_1Jet"); }, 5, 2},
        {"deleted again: nothing left to delete", [&] { store.remove("НачалВоин_1Jet"); }, 5, 2},
        {"written as another kind", [&] { store.setInt(rate, 2); }, 6, 2},
        {"the profile wiped", [&] { store.removeAll(); }, 7, 3},
        {"written after the wipe", [&] { store.setInt(shared, 1); }, 8, 4},
    };
    for (const Step& step : steps) {
        step.act();
        store.endFrame();
        EXPECT_EQ(store.changes(rates), step.rateChanges) << step.what;
        EXPECT_EQ(store.changes(flags), step.flagChanges) << step.what;
    }
    // Two groups exist already, so the loop starts at 2 and uses up the rest; the next request
    // must throw.
    for (int i = 2; i < ProfileStore::kWatchGroups; ++i) store.watchGroup();
    EXPECT_THROW(store.watchGroup(), std::logic_error);
}

// Each frame runs against a store loaded with the same three rows; the expected text is the batch
// endFrame hands over ("" = no batch at all).
TEST(ProfileStore, EachFrameHandsOverItsNetChangesAsOneBatch) {
    struct Case {
        const char* name;
        std::function<void(ProfileStore&)> frame;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"same values rewritten",
         [](ProfileStore& s) {
             // These equal the loaded rows, so there is no net change to submit.
             s.setFloat("RealJeton", 5.0f);
             s.setInt("Song", 1);
             s.setString("PlayerName", "Ян");
         },
         ""},
        {"changed value", [](ProfileStore& s) { s.setFloat("RealJeton", 6.0f); }, " RealJeton=float 6;"},
        {"same number as another kind", [](ProfileStore& s) { s.setInt("RealJeton", 5); }, " RealJeton=int 5;"},
        {"several writes: last value, first-touch order",
         [](ProfileStore& s) {
             // Song keeps its place ahead of PlayerName because it was touched first, even though
             // its final value 3 is written last.
             s.setInt("Song", 2);
             s.setString("PlayerName", "Ия");
             s.setInt("Song", 3);
         },
         " Song=int 3; PlayerName=string 'Ия';"},
        {"write then delete of a stored key",
         [](ProfileStore& s) {
             // The backend already holds this key, so the deletion has to be submitted even though
             // the intermediate 7 is dropped.
             s.setFloat("RealJeton", 7.0f);
             s.remove("RealJeton");
         },
         " RealJeton deleted;"},
        {"write then delete of a new key",
         [](ProfileStore& s) {
             // The backend has never seen this key, so writing and deleting it cancel out
             // completely.
             s.setInt("Pods1", 1);
             s.remove("Pods1");
         },
         ""},
        {"delete then write",
         [](ProfileStore& s) {
             s.remove("RealJeton");
             s.setFloat("RealJeton", 8.0f);
         },
         " RealJeton=float 8;"},
        {"delete of a missing key", [](ProfileStore& s) { s.remove("Pods1"); }, ""},
        {"wipe then write",
         [](ProfileStore& s) {
             s.removeAll();
             s.setFloat("Statistika_1", 0.0f);
         },
         "clear all; Statistika_1=float 0;"},
        {"write then wipe",
         [](ProfileStore& s) {
             // Both writes come before the wipe and are covered by it, so neither appears in the
             // batch.
             s.setInt("Pods1", 1);
             s.setInt("Song", 0);
             s.removeAll();
         },
         "clear all;"},
        {"delete, wipe, write the same key",
         [](ProfileStore& s) {
             s.remove("Song");
             s.removeAll();
             // The value 1 equals the loaded row but must still be submitted, because the wipe
             // removes that row. Deleting PlayerName afterwards adds nothing, since the wipe has
             // already removed it.
             s.setInt("Song", 1);
             s.remove("PlayerName");
         },
         "clear all; Song=int 1;"},
    };
    const Rows rows = {{"RealJeton", floatValue(5.0f)}, {"Song", intValue(1)}, {"PlayerName", stringValue("Ян")}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        Log log = Log::capturing(lines);
        std::vector<std::string> batches;
        int drains = 0;
        ProfileStore store(log, std::make_unique<RecordingBackend>(rows, batches, drains));
        // Confirms that the backend's rows were loaded before the frame under test changes them.
        ASSERT_EQ(store.getFloat("RealJeton"), 5.0f);

        c.frame(store);
        store.endFrame();
        // An empty expectation means that submit() was not called at all: a submitted empty batch
        // would be recorded as "" and fail the comparison.
        EXPECT_EQ(batches, c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected});

        batches.clear();
        // Without new writes a second frame must stay silent, so the pending changes have to be
        // forgotten once handed over.
        store.endFrame();
        EXPECT_TRUE(batches.empty()) << "a frame without writes hands over nothing";
    }
}

TEST(ProfileStore, HandsOverPendingChangesWhenDestroyedAndDrainsOnFlush) {
    std::vector<std::string> lines;
    Log log = Log::capturing(lines);
    std::vector<std::string> batches;
    int drains = 0;
    {
        // The inner scope destroys the store while the vector and the counter live on.
        ProfileStore store(log, std::make_unique<RecordingBackend>(Rows{}, batches, drains));
        store.setFloat("RealJeton", 1.0f);
        store.endFrame();
        store.flush();
        // Neither loading nor endFrame() has asked for a drain; the single request comes from
        // flush().
        EXPECT_EQ(drains, 1);
        store.setFloat("RealJeton", 2.0f); // written after the last frame
    }
    // The second batch has no endFrame() behind it, so it must come from the store's destruction.
    EXPECT_EQ(batches, (std::vector<std::string>{" RealJeton=float 1;", " RealJeton=float 2;"}));
}

} // namespace
} // namespace grumb
