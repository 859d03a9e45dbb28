// Cost of the profile store on the frame thread, and what committing per write would cost instead.

#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/sqlite_store_backend.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace grumb {
namespace {

namespace fs = std::filesystem;

constexpr int kKeysPerFrame = 50;

// Keys shaped like the game's: per-fighter Cyrillic names and pass cells, about 1200 of them.
std::vector<std::string> profileKeys() {
    constexpr const char* kPrefixes[] = {"НачалВоин", "РедкийВоин", "СверхВоин", "ЭпикВоин",
                                         "МифичВоин", "ЛегенВоин",  "ХромВоин"};
    constexpr const char* kSuffixes[] = {"Activate",       "Jet", "Man",      "Gem",     "Trofei",  "LvlTrofei",
                                         "Rang",           "Lvl", "RealOpet", "MaxOpet", "MAXopet", "Star",
                                         "ActivesPassCoin"};
    std::vector<std::string> keys;
    for (const char* prefix : kPrefixes)
        for (int number = 1; number <= 12; ++number)
            for (const char* suffix : kSuffixes) keys.push_back(fmt::format("{}_{}{}", prefix, number, suffix));
    for (int level = 0; level < 70; ++level) {
        keys.push_back(fmt::format("Point{}GP4Free", level));
        keys.push_back(fmt::format("Point{}GP4Pass", level));
    }
    return keys;
}

Log quietLog() {
    return Log([](LogLevel, std::string_view) {});
}

// A store holding every profile key: floats for per-fighter keys, ints for the pass cells.
void fill(ProfileStore& store, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        if (key.starts_with("Point"))
            store.setInt(key, 1);
        else
            store.setFloat(key, 1.0f);
    }
    store.endFrame();
}

// A private folder for the SQLite files of one benchmark, removed afterwards.
class BenchFolder {
public:
    explicit BenchFolder(std::string_view name)
        : path_(fs::temp_directory_path() / fmt::format("grumb-store-bench-{}-{}", ::getpid(), name)) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchFolder() { fs::remove_all(path_); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    fs::path file(std::string_view name) const { return path_ / name; }

private:
    fs::path path_;
};

// A profile table written the naive way, one INSERT OR REPLACE per key, with the journal settings
// the backend uses: the baseline the store's hand-over is measured against.
class NaiveSqliteTable {
public:
    explicit NaiveSqliteTable(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE profile (key TEXT PRIMARY "
                     "KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL);",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO profile (key, kind, value) VALUES (?1, 'float', ?2)", -1,
                           &upsert_, nullptr);
    }
    // The table holding every key of `keys` with the kinds fill() gives them, as the store's profile does.
    NaiveSqliteTable(const fs::path& file, const std::vector<std::string>& keys) : NaiveSqliteTable(file) {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db_, "INSERT INTO profile (key, kind, value) VALUES (?1, ?2, 1)", -1, &insert, nullptr);
        exec("BEGIN");
        for (const std::string& key : keys) {
            sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, key.starts_with("Point") ? "int" : "float", -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        exec("COMMIT");
        sqlite3_finalize(insert);
    }
    ~NaiveSqliteTable() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    NaiveSqliteTable(const NaiveSqliteTable&) = delete;
    NaiveSqliteTable& operator=(const NaiveSqliteTable&) = delete;

    // The frame's 50 keys (every 23rd) set to `value`; false, with the error kept, when one fails.
    bool write50(const std::vector<std::string>& keys, double value) {
        bool ok = true;
        for (int i = 0; i < kKeysPerFrame; ++i) {
            const std::string& key = keys[static_cast<size_t>(i) * 23];
            sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_double(upsert_, 2, value);
            ok = sqlite3_step(upsert_) == SQLITE_DONE && ok;
            sqlite3_reset(upsert_);
        }
        return ok;
    }
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    const char* error() const { return sqlite3_errmsg(db_); }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

// A store over a real SQLite profile in `folder` holding every key, written out; null (the benchmark
// skipped with the reason) when the profile cannot be opened.
std::unique_ptr<ProfileStore> filledSqliteStore(benchmark::State& state, const BenchFolder& folder, Log& log,
                                                const std::vector<std::string>& keys) {
    ProfileOpenResult opened = openSqliteProfile(folder.file("profile.db"), log);
    if (!opened.backend) {
        state.SkipWithError(opened.error.c_str());
        return nullptr;
    }
    auto store = std::make_unique<ProfileStore>(log, std::move(opened.backend));
    fill(*store, keys);
    store->flush();
    return store;
}

void BM_StoreReadIntHit(benchmark::State& state) {
    Log log = quietLog();
    ProfileStore store(log);
    const auto keys = profileKeys();
    fill(store, keys);
    const std::string key = "Point42GP4Free";
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt(key));
}
BENCHMARK(BM_StoreReadIntHit);

void BM_StoreReadIntMiss(benchmark::State& state) {
    Log log = quietLog();
    ProfileStore store(log);
    fill(store, profileKeys());
    const std::string key = "Point99GP9Free";
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt(key));
}
BENCHMARK(BM_StoreReadIntMiss);

void BM_StoreReadFloatHit(benchmark::State& state) {
    Log log = quietLog();
    ProfileStore store(log);
    fill(store, profileKeys());
    const std::string key = "МифичВоин_5MAXopet";
    for (auto _ : state) benchmark::DoNotOptimize(store.getFloat(key));
}
BENCHMARK(BM_StoreReadFloatHit);

void BM_StoreReadFloatMiss(benchmark::State& state) {
    Log log = quietLog();
    ProfileStore store(log);
    fill(store, profileKeys());
    const std::string key = "МифичВоин_99MAXopet";
    for (auto _ : state) benchmark::DoNotOptimize(store.getFloat(key));
}
BENCHMARK(BM_StoreReadFloatMiss);

// A write that changes the value; endFrame every 50 writes keeps the dirty list at frame size.
void BM_StoreWriteChanged(benchmark::State& state) {
    Log log = quietLog();
    ProfileStore store(log);
    const auto keys = profileKeys();
    fill(store, keys);
    float value = 2.0f;
    int writes = 0;
    for (auto _ : state) {
        store.setFloat(keys[static_cast<size_t>(writes) % kKeysPerFrame], value);
        if (++writes % kKeysPerFrame == 0) {
            state.PauseTiming();
            store.endFrame();
            value += 1.0f;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_StoreWriteChanged);

// What controllers do most: rewrite a key with the value it already holds.
void BM_StoreWriteSameValue(benchmark::State& state) {
    Log log = quietLog();
    ProfileStore store(log);
    fill(store, profileKeys());
    const std::string key = "Statistika_5";
    store.setFloat(key, 120.0f);
    store.endFrame();
    for (auto _ : state) store.setFloat(key, 120.0f);
}
BENCHMARK(BM_StoreWriteSameValue);

// The frame thread's share of a frame that changed 50 keys: building the batch and queueing it
// for the writer thread of a real SQLite profile (the writes themselves are not timed).
void BM_EndFrame50ChangedKeysSqlite(benchmark::State& state) {
    BenchFolder folder("endframe");
    Log log = quietLog();
    const auto keys = profileKeys();
    const auto filled = filledSqliteStore(state, folder, log, keys);
    if (!filled) return;
    ProfileStore& store = *filled;
    float value = 2.0f;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kKeysPerFrame; ++i) store.setFloat(keys[static_cast<size_t>(i) * 23], value);
        value += 1.0f;
        state.ResumeTiming();
        store.endFrame();
    }
    store.flush();
    state.SetItemsProcessed(state.iterations() * kKeysPerFrame);
}
BENCHMARK(BM_EndFrame50ChangedKeysSqlite)->UseRealTime();

// For comparison: saving the same 50 changes the naive way, one autocommitted INSERT OR REPLACE
// per write on the frame thread, with the journal settings the backend uses.
void BM_SqliteAutocommitPerWrite50Keys(benchmark::State& state) {
    BenchFolder folder("autocommit");
    NaiveSqliteTable table(folder.file("profile.db"));
    const auto keys = profileKeys();
    double value = 2.0;
    for (auto _ : state) {
        if (!table.write50(keys, value)) state.SkipWithError(table.error());
        value += 1.0;
    }
    state.SetItemsProcessed(state.iterations() * kKeysPerFrame);
}
BENCHMARK(BM_SqliteAutocommitPerWrite50Keys)->UseRealTime();

// The writer thread's work for one such frame: the same 50 writes in one transaction.
void BM_SqliteOneTransaction50Keys(benchmark::State& state) {
    BenchFolder folder("transaction");
    NaiveSqliteTable table(folder.file("profile.db"));
    const auto keys = profileKeys();
    double value = 2.0;
    for (auto _ : state) {
        table.exec("BEGIN IMMEDIATE");
        table.write50(keys, value);
        if (!table.exec("COMMIT")) state.SkipWithError(table.error());
        value += 1.0;
    }
    state.SetItemsProcessed(state.iterations() * kKeysPerFrame);
}
BENCHMARK(BM_SqliteOneTransaction50Keys)->UseRealTime();

// The frame thread's cost of persisting 50 changed keys at a real 60 Hz pace (the writer dozes or
// sleeps between frames, the caches cool down), next to the same 50 writes autocommitted on the frame
// thread in the same run. `frame_us` is the hand-over (endFrame), `writes_us` the 50 writes through
// key slots before it (dirty tracking included); `autocommit/frame` is how many times cheaper the
// hand-over is, `autocommit/all` the same for writes and hand-over together. `medians` is the ratio
// of the frames' median autocommit to their median hand-over: the means are pulled up by the rare
// autocommit that checkpoints the journal, the medians are what a typical frame saves
// (`frame_median_us`, `autocommit_median_us`). `deferred` counts frames that found the writer's ring
// full: their changes waited for the next frame, a hand-over that costs nothing and would flatter the
// figure. Both sides write the same keys and values into a profile of the same rows.
void BM_Persist50KeysAt60HzVsAutocommit(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BenchFolder folder("paced");
    Log log = quietLog();
    const auto keys = profileKeys();
    const auto filled = filledSqliteStore(state, folder, log, keys);
    if (!filled) return;
    ProfileStore& store = *filled;
    std::vector<ProfileStore::KeySlot> slots;
    for (int i = 0; i < kKeysPerFrame; ++i) slots.push_back(store.slot(keys[static_cast<size_t>(i) * 23]));

    // The naive profile holds the same rows as the store's, so both write into tables of one size.
    NaiveSqliteTable table(folder.file("autocommit.db"), keys);

    constexpr auto kFrame = std::chrono::microseconds(16667);
    float value = 2.0f;
    double handOver = 0.0;
    double writes = 0.0;
    double autocommit = 0.0;
    int deferred = 0; // frames whose changes found no room with the writer and waited for the next
    std::vector<double> handOvers, autocommits;
    handOvers.reserve(state.max_iterations);
    autocommits.reserve(state.max_iterations);
    auto nextFrame = Clock::now();
    for (auto _ : state) {
        nextFrame += kFrame;
        std::this_thread::sleep_until(nextFrame);
        const auto writesStart = Clock::now();
        for (const ProfileStore::KeySlot& slot : slots) store.setFloat(slot, value);
        const auto start = Clock::now();
        store.endFrame();
        const auto handedOver = Clock::now();
        if (store.changesWaiting() > 0) ++deferred;
        table.write50(keys, static_cast<double>(value));
        const auto committed = Clock::now();
        value += 1.0f;
        const double frameCost = std::chrono::duration<double>(handedOver - start).count();
        handOver += frameCost;
        writes += std::chrono::duration<double>(start - writesStart).count();
        const double autocommitCost = std::chrono::duration<double>(committed - handedOver).count();
        autocommit += autocommitCost;
        handOvers.push_back(frameCost);
        autocommits.push_back(autocommitCost);
        state.SetIterationTime(frameCost);
    }
    store.flush();
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_us"] = handOver / frames * 1e6;
    state.counters["writes_us"] = writes / frames * 1e6;
    state.counters["autocommit_us"] = autocommit / frames * 1e6;
    state.counters["autocommit/frame"] = handOver > 0.0 ? autocommit / handOver : 0.0;
    // The same against the whole frame-thread side, the 50 writes into the store included.
    state.counters["autocommit/all"] = handOver + writes > 0.0 ? autocommit / (handOver + writes) : 0.0;
    const auto median = [](std::vector<double>& values) {
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    const double medianHandOver = handOvers.empty() ? 0.0 : median(handOvers);
    state.counters["medians"] = medianHandOver > 0.0 ? median(autocommits) / medianHandOver : 0.0;
    state.counters["frame_median_us"] = medianHandOver * 1e6;
    state.counters["autocommit_median_us"] = median(autocommits) * 1e6;
    state.counters["deferred"] = deferred;
}
BENCHMARK(BM_Persist50KeysAt60HzVsAutocommit)->UseManualTime()->Iterations(240);

} // namespace
} // namespace grumb
