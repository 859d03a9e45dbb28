// Each frame's changes reach the profile file as one transaction, so whatever moment the game is
// killed at, the file holds a whole frame. Counters that count a change must therefore land in the
// same frame's batch as the change itself: a token credited by a flying token (a controller created
// during play) and the tokens-earned statistic are committed together.

#include "core/keys.h"
#include "platform/profile_store.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {
namespace {

constexpr const char* kTapArea = "Canvas/Screens/НачальноеМеню/TapArea";

// Keeps every batch the store hands over, in order, as the file would receive them.
class RecordingBackend : public StoreBackend {
public:
    explicit RecordingBackend(std::shared_ptr<std::vector<StoreBatch>> batches) : batches_(std::move(batches)) {}
    std::vector<std::pair<std::string, StoredValue>> loadAll() override { return {}; }
    void submit(StoreBatch batch) override { batches_->push_back(std::move(batch)); }
    void drain() override {}

private:
    std::shared_ptr<std::vector<StoreBatch>> batches_;
};

using File = std::map<std::string, StoredValue, std::less<>>;

// Applies one committed batch to the file's rows; true when it wrote `key`.
bool apply(File& file, const StoreBatch& batch, std::string_view key) {
    if (batch.clearAll) file.clear();
    bool wrote = false;
    for (const StoreChange& change : batch.changes) {
        if (change.value)
            file.insert_or_assign(change.key, *change.value);
        else
            file.erase(change.key);
        wrote = wrote || change.key == key;
    }
    return wrote;
}

float floatAfter(const std::map<std::string, StoredValue, std::less<>>& file, std::string_view key) {
    const auto it = file.find(key);
    return it == file.end() ? 0.0f : it->second.f;
}

TEST(FrameCommit, EveryCommittedFrameHoldsAsManyEarnedTokensAsTokens) {
    auto batches = std::make_shared<std::vector<StoreBatch>>();
    testing::GameFixture game(
        [](OfflineServices& s) {
            testing::namedPlayer(s);
            s.store.setFloat(keys::DoublerCharges, 3.0f); // some arrivals credit two
        },
        1, std::make_unique<RecordingBackend>(batches));
    game.pastLoading();
    // An impatient thumb: a burst of a tap every frame, a pause, then every few frames.
    for (int i = 0; i < 20; ++i) game.tap(kTapArea);
    game.wait(0.7f);
    for (int i = 0; i < 20; ++i) {
        game.tap(kTapArea);
        game.frames(3);
    }
    game.wait(8.0f);
    game.store().flush();

    // Replays the batches one by one, as a kill after any of them would leave the file.
    File file;
    const std::string& earned = keys::statisticsKey(6);
    int creditedFrames = 0;
    for (size_t frame = 0; frame < batches->size(); ++frame) {
        creditedFrames += apply(file, (*batches)[frame], keys::RealJeton) ? 1 : 0;
        // Within a hundredth: passive income adds fractions of a token to both, rounded apart.
        ASSERT_NEAR(floatAfter(file, keys::RealJeton), floatAfter(file, earned), 0.01f)
            << "after committed frame " << frame;
    }
    EXPECT_GT(creditedFrames, 10) << "tokens were credited over many frames";
    EXPECT_NEAR(floatAfter(file, keys::RealJeton), 43.0f, 0.5f) << "40 taps, three of them doubled";
}

TEST(FrameCommit, EveryCommittedFrameOfABoughtBoxCountsItsPriceAndItsCoins) {
    auto batches = std::make_shared<std::vector<StoreBatch>>();
    testing::GameFixture game(
        [](OfflineServices& s) {
            testing::namedPlayer(s);
            s.store.setFloat(keys::RealJeton, 1000.0f);
        },
        1, std::make_unique<RecordingBackend>(batches));
    game.pastLoading();
    game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
    game.frames(3);
    for (int box = 0; box < 3; ++box) {
        game.tap("Canvas/Screens/Магазин/Offers/StoreBox/Buy");
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(game.run("try tap Canvas/BoxOpening/But"), "");
            game.frames(7);
        }
    }
    game.store().flush();

    File file;
    float coinsSeen = 0.0f;
    for (size_t frame = 0; frame < batches->size(); ++frame) {
        apply(file, (*batches)[frame], keys::RealMani);
        const float boxes = floatAfter(file, keys::statisticsKey(0));
        ASSERT_NEAR(floatAfter(file, keys::RealJeton),
                    1000.0f - 100.0f * boxes + floatAfter(file, keys::statisticsKey(6)), 0.01f)
            << "after committed frame " << frame;
        ASSERT_NEAR(floatAfter(file, keys::RealMani), floatAfter(file, keys::statisticsKey(4)), 0.01f)
            << "coins held against coins earned, after committed frame " << frame;
        coinsSeen = floatAfter(file, keys::RealMani);
    }
    EXPECT_EQ(floatAfter(file, keys::statisticsKey(0)), 3.0f) << "three boxes bought";
    EXPECT_GT(coinsSeen, 0.0f) << "their coins were credited";
}

} // namespace
} // namespace grumb
