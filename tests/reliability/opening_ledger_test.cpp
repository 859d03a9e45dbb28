// A ledger of every reward source across a close at any moment. For each source the game is ended after
// every frame (a stride where the sequence is long) from the payment or claim until the reward has
// been fully given, started again on the profile as the last committed frame left it, and played on
// impatiently until nothing is owed. Then what the player paid and what they hold must balance with
// what the game showed them as theirs: each opening's coins and points on its summary, each capsule's
// reward, each hub reward's amount. Nothing lost, nothing twice.

#include "boxes/box_kinds.h"
#include "boxes/open_box.h"
#include "boxes/opening_record.h"
#include "boxes/point_grumb.h"
#include "core/game.h"
#include "core/keys.h"
#include "platform/profile_store.h"
#include "progression/bonus_reward.h"
#include "progression/reward_trofei.h"
#include "support/game_fixture.h"
#include "ui/node.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace grumb {
namespace {

using testing::GameFixture;
using File = std::map<std::string, StoredValue, std::less<>>;

// The profile file as the committed frames leave it: a copy of it after a frame is what a kill
// right after that frame leaves on the device.
class FileBackend : public StoreBackend {
public:
    explicit FileBackend(std::shared_ptr<File> file) : file_(std::move(file)) {}
    std::vector<std::pair<std::string, StoredValue>> loadAll() override { return {file_->begin(), file_->end()}; }
    void submit(StoreBatch batch) override {
        if (batch.clearAll) file_->clear();
        for (StoreChange& change : batch.changes) {
            if (change.value)
                file_->insert_or_assign(change.key, *change.value);
            else
                file_->erase(change.key);
        }
    }
    void drain() override {}

private:
    std::shared_ptr<File> file_;
};

constexpr const char* kStoreButton = "Canvas/Screens/НачальноеМеню/Menu/Store";
constexpr const char* kCalendarButton = "Canvas/Screens/НачальноеМеню/DailyButton";
constexpr const char* kCalendarClaim = "Canvas/Screens/DayReawrds/Ежидневка/Claim";
constexpr const char* kEventButton = "Canvas/Screens/НачальноеМеню/LunarButton";
constexpr const char* kEventClaim = "Canvas/Лунный новый год/Panel/Slide/Card/Claim";

// What a player taps to get through whatever is on screen: the opening, its skip, the reward panels,
// the picker (its first fighter), an interstitial.
const std::vector<std::string> kPlayOnTaps = {
    "try tap Canvas/BoxOpening/But",
    "try tap Canvas/BoxOpening/Lpoint/Skip",
    "try tap Canvas/RewardPanels/RewardMani/Panel/Claim",
    "try tap Canvas/RewardPanels/RewardBonus/Panel/Claim",
    "try tap Canvas/RewardPanels/RewerPointObj/List/Entry_НачалВоин_1/Spase/Press",
    "try tap Canvas/BoxOpening/LnewGrumb/Close",
    "try tap Canvas/Advert/Close",
};

// The profile's holdings the ledger compares.
struct Holdings {
    float tokens = 0, starTokens = 0, coins = 0, gems = 0, doublers = 0, points = 0;
    int owned = 0;
};

Holdings holdings(const ProfileStore& store) {
    Holdings h;
    h.tokens = store.getFloat(keys::RealJeton);
    h.starTokens = store.getFloat(keys::RealStarJeton);
    h.coins = store.getFloat(keys::RealMani);
    h.gems = store.getFloat(keys::RealGems);
    h.doublers = store.getFloat(keys::DoublerCharges);
    for (const keys::Fighter& f : keys::fighters()) {
        h.points += store.getFloat(f.key(keys::FighterKey::MAXopet));
        h.owned += store.getInt(f.key(keys::FighterKey::Activate));
    }
    return h;
}

// What the game showed the player as theirs, opening by opening.
struct Shown {
    int kind = 0;
    bool summarized = false; // its summary was on screen
    float coins = 0, points = 0;
    int newFighters = 0;
    int capsuleReward = 0; // the capsule's reward code once revealed
    float capsuleAmount = 0;
};

// Follows the openings frame by frame; an opening taken up again after a restart is the one it was.
class Watcher {
public:
    void restarted(const ProfileStore& store) {
        const auto kept = OpeningRecord::read(store.getString(keys::OpeningRun));
        lastKind_ = kept ? kept->kind : 0;
        lastStage_ = kept ? kept->stage : 0;
    }
    void look(GameFixture& game) {
        const OpenBox& box = game.controller<OpenBox>();
        // An opening's stage only counts down: a higher one is the next opening of the same kind,
        // started in the frame the last one ended.
        if (box.OpBox != 0 && (box.OpBox != lastKind_ || box.Taps > lastStage_)) shown.push_back({box.OpBox});
        lastKind_ = box.OpBox;
        lastStage_ = box.Taps;
        if (box.OpBox == 0 || shown.empty()) return;
        Shown& s = shown.back();
        if (box.OpBox == boxes::kCapsule && box.Taps == 1) {
            s.capsuleReward = static_cast<int>(box.Shot);
            const float amounts[] = {box.CapGold, box.CapGem, box.CapJet, box.CapOps};
            s.capsuleAmount = s.capsuleReward >= 4 ? amounts[s.capsuleReward - 4] : 0.0f;
        }
        if (box.OpBox <= boxes::kMegaBox && box.Taps == 0) {
            s.summarized = true;
            s.coins = box.Gold;
            s.points = 0;
            for (size_t i = 0; i < 7; ++i)
                if (box.Spritec[i]) s.points += box.Pointos[i];
            s.newFighters = box.Spritec[7] && boxes::isNewFighterReward(box.TipLutta) ? 1 : 0;
        }
    }
    std::vector<Shown> shown;

private:
    int lastKind_ = 0;
    int lastStage_ = 0;
};

// Whether the game owes the player nothing more, shows nothing and has no token in the air.
bool settled(GameFixture& game) {
    const OpenBox& box = game.controller<OpenBox>();
    const RewardTrofei& hub = game.controller<RewardTrofei>();
    const PointGrumb& points = game.controller<PointGrumb>();
    return game.controller<Game>().JetonPrifab == 0.0f && box.OpBox == 0 && box.Gold == 0.0f &&
           box.BoxSkoc + box.BidBoxSkoc + box.MegaBoxSkoc == 0 && hub.Activ == 0.0f && hub.Mani == 0.0f &&
           hub.SobytiePoit == 0.0f && hub.SobytieMani == 0.0f && hub.SobytieBonus == 0.0f && hub.Sobytie == 0.0f &&
           hub.Bonus->RewarFloaty == 0.0f && points.PointReward == 0.0f && points.RespecPoint <= 0.0f &&
           !game.store().has(keys::OpeningRun) && game.store().getFloat(keys::PendingPoint) == 0.0f;
}

std::string state(GameFixture& game) {
    const OpenBox& box = game.controller<OpenBox>();
    const RewardTrofei& hub = game.controller<RewardTrofei>();
    const PointGrumb& points = game.controller<PointGrumb>();
    return "opening " + std::to_string(box.OpBox) + " at " + std::to_string(box.Taps) + ", coins " +
           std::to_string(box.Gold) + ", waiting " + std::to_string(box.BoxSkoc + box.BidBoxSkoc + box.MegaBoxSkoc) +
           ", hub lock " + std::to_string(hub.Activ) + ", points left " + std::to_string(points.RespecPoint) +
           ", kept \"" + game.store().getString(keys::OpeningRun) + "\"";
}

struct Source {
    const char* name;
    std::function<void(OfflineServices&)> services; // the server and the like, every run
    std::function<void(ProfileStore&)> profile;     // the starting profile, first run only
    std::function<void(GameFixture&)> reach;        // brings the claim within reach
    std::string claim;                              // the tap that pays or claims, the sequence's first frame
    std::function<int(const ProfileStore&)> claims; // how many claims the profile holds now
    // What one claim costs and gives.
    Holdings price{};
    int openings = 0; // box openings (the capsule's own not counted)
    int capsules = 0;
    float hubCoins = 0, hubDoublers = 0, hubPoints = 0;
    int stride = 1;
};

void player(ProfileStore& store) {
    store.setInt("Local", 2);
    store.setInt("LvlGrumbPass", 4);
    store.setFloat("StartGame", 1.0f);
    store.setString("PlayerName", "Ledger");
    for (int n = 1; n <= 6; ++n) {
        const std::string id = "НачалВоин_" + std::to_string(n);
        store.setInt(id + "Activate", 1);
        store.setFloat(id + "MaxOpet", 20.0f);
    }
    store.setFloat("Rare1", 6.0f);
    store.setFloat(keys::RealJeton, 1000.0f);
    store.setFloat(keys::RealStarJeton, 100.0f);
    store.setFloat(keys::RealGems, 1000.0f);
}

std::function<void(OfflineServices&)> serverAt(const std::string& time) {
    return [time](OfflineServices& s) { s.http.respond("/Pondelix/TimeGlobal.php", time); };
}

std::function<void(ProfileStore&)> withStreak(int streak) {
    return [streak](ProfileStore& store) {
        player(store);
        store.setInt(keys::DayRewordes, streak);
    };
}

std::function<int(const ProfileStore&)> counted(std::string key, float base) {
    return [key = std::move(key), base](const ProfileStore& store) {
        return static_cast<int>(store.getFloat(key) - base);
    };
}

std::function<int(const ProfileStore&)> dayClaims(int streak) {
    return [streak](const ProfileStore& store) { return store.getInt(keys::DayRewordes) - streak; };
}

void openStore(GameFixture& game) {
    game.tap(kStoreButton);
    game.frames(3);
}

void openCalendar(GameFixture& game) {
    game.tap(kCalendarButton);
    game.frames(2);
}

std::vector<Source> sources() {
    const auto calendar = serverAt("2021-02-17 12:00:00");
    Holdings box, bigBox, megaBox, token;
    box.tokens = 100;
    bigBox.starTokens = 10;
    megaBox.gems = 80;
    token.tokens = -1; // a tap earns one
    const auto storeOffer = [](const char* offer) {
        return std::string("Canvas/Screens/Магазин/Offers/") + offer + "/Buy";
    };
    return {
        {.name = "store box",
         .services = calendar,
         .profile = player,
         .reach = openStore,
         .claim = storeOffer("StoreBox"),
         .claims = counted(keys::statisticsKey(0), 0),
         .price = box,
         .openings = 1,
         .stride = 2},
        {.name = "big box",
         .services = calendar,
         .profile = player,
         .reach = openStore,
         .claim = storeOffer("StoreBigBox"),
         .claims = counted(keys::statisticsKey(1), 0),
         .price = bigBox,
         .openings = 1,
         .stride = 3},
        {.name = "mega box",
         .services = calendar,
         .profile = player,
         .reach = openStore,
         .claim = storeOffer("StoreMegaBox"),
         .claims = counted(keys::statisticsKey(2), 0),
         .price = megaBox,
         .openings = 1,
         .stride = 4},
        {.name = "capsule advertisement",
         .services = calendar,
         .profile = player,
         .reach =
             [storeOffer](GameFixture& game) {
                 openStore(game);
                 game.tap(storeOffer("AdCapsule"));
                 game.wait(17.0f); // loaded and watched to its end
             },
         .claim = "Canvas/Advert/Close",
         .claims = counted(keys::statisticsKey(3), 0),
         .capsules = 1,
         .stride = 3},
        {.name = "trophy road box",
         .services = calendar,
         .profile =
             [](ProfileStore& store) {
                 player(store);
                 store.setFloat("НачалВоин_1Trofei", 5.0f);
             },
         .reach = [](GameFixture&) {},
         .claim = "Canvas/Screens/НачальноеМеню/Road/Claim",
         .claims = [](const ProfileStore& store) { return static_cast<int>(store.getFloat(keys::LvlReawerd)) - 1; },
         .openings = 1,
         .stride = 2},
        {.name = "pass box",
         .services = calendar,
         .profile =
             [](ProfileStore& store) {
                 player(store);
                 store.setInt(keys::LvlRewardPass, 0);
             },
         .reach =
             [](GameFixture& game) {
                 game.tap("Canvas/GrumbPassMini");
                 game.wait(3.5f);
             },
         .claim = "Canvas/Screens/GrumbPass/Scroll/Content/Пункт (0)/Free",
         .claims = [](const ProfileStore& store) { return store.getInt("Point0GP4Free") == 2 ? 1 : 0; },
         .openings = 1,
         .stride = 3},
        {.name = "calendar boxes",
         .services = calendar,
         .profile = withStreak(9),
         .reach = openCalendar,
         .claim = kCalendarClaim,
         .claims = dayClaims(9),
         .openings = 2,
         .stride = 4},
        {.name = "event boxes",
         .services = serverAt("2021-02-15 12:00:00"),
         .profile = player,
         .reach =
             [](GameFixture& game) {
                 game.tap(kEventButton);
                 game.frames(1);
             },
         .claim = kEventClaim,
         .claims = [](const ProfileStore& store) { return store.getInt("Lunarnewyear0"); },
         .openings = 5,
         .stride = 9},
        {.name = "calendar coins",
         .services = calendar,
         .profile = withStreak(0),
         .reach = openCalendar,
         .claim = kCalendarClaim,
         .claims = dayClaims(0),
         .hubCoins = 100},
        {.name = "calendar doublers",
         .services = calendar,
         .profile = withStreak(1),
         .reach = openCalendar,
         .claim = kCalendarClaim,
         .claims = dayClaims(1),
         .hubDoublers = 100},
        {.name = "picker points",
         .services = calendar,
         .profile = withStreak(4),
         .reach = openCalendar,
         .claim = kCalendarClaim,
         .claims = dayClaims(4),
         .hubPoints = 30},
        // A tap is the player's from the frame it lands on the tap area, its token still flying.
        {.name = "tapped token",
         .services = calendar,
         .profile = player,
         .reach = [](GameFixture&) {},
         .claim = "Canvas/Screens/НачальноеМеню/TapArea",
         .claims = [](const ProfileStore&) { return 1; },
         .price = token,
         .stride = 2},
    };
}

void playOn(GameFixture& game, Watcher& watcher) {
    for (const std::string& tap : kPlayOnTaps) game.run(tap);
    game.frames(1);
    watcher.look(game);
}

// Plays on until nothing is owed for a while; false when that never comes.
bool playUntilSettled(GameFixture& game, Watcher& watcher) {
    int quiet = 0;
    for (int frame = 0; frame < 60 * 120 && quiet < 30; ++frame) {
        playOn(game, watcher);
        quiet = settled(game) ? quiet + 1 : 0;
    }
    return quiet >= 30;
}

// What a kill after one frame leaves: the profile file as committed, and what the player had been
// shown until then.
struct Ending {
    int frame = 0;
    File file;
    Watcher watcher;
};

// Plays the claim through without a break, keeping the file after every `stride`-th frame from the
// claim's own on; the last kept is the settled end. The holdings just before the claim go to `before`.
std::vector<Ending> playThrough(const Source& source, int stride, uint64_t seed, Holdings& before) {
    auto file = std::make_shared<File>();
    GameFixture game(
        [&](OfflineServices& s) {
            source.services(s);
            source.profile(s.store);
        },
        seed, std::make_unique<FileBackend>(file));
    game.pastLoading();
    source.reach(game);
    before = holdings(game.store());
    Watcher watcher;
    game.tap(source.claim);
    game.frames(1);
    watcher.look(game);
    std::vector<Ending> endings{{0, *file, watcher}};
    int quiet = 0;
    for (int frame = 1; frame < 60 * 120 && quiet < 30; ++frame) {
        playOn(game, watcher);
        quiet = settled(game) ? quiet + 1 : 0;
        if (frame % stride == 0 || quiet == 1) endings.push_back({frame, *file, watcher});
    }
    EXPECT_EQ(quiet, 30) << "the uninterrupted claim never settled: " << state(game);
    return endings;
}

void checkLedger(const Source& source, const Holdings& before, const ProfileStore& store,
                 const std::vector<Shown>& shown) {
    const Holdings after = holdings(store);
    const int claims = source.claims(store);
    ASSERT_GE(claims, 0);
    ASSERT_LE(claims, 1) << "claimed twice";
    float coins = claims * source.hubCoins, gems = 0, doublers = claims * source.hubDoublers;
    float points = claims * source.hubPoints;
    int owned = 0, openings = 0, capsules = 0, capsuleBoxes = 0;
    for (const Shown& s : shown) {
        if (s.kind == boxes::kCapsule) {
            ++capsules;
            EXPECT_NE(s.capsuleReward, 0) << "a capsule that never showed its reward";
            if (s.capsuleReward >= 1 && s.capsuleReward <= 3) ++capsuleBoxes;
            if (s.capsuleReward == 4) coins += s.capsuleAmount;
            if (s.capsuleReward == 5) gems += s.capsuleAmount;
            if (s.capsuleReward == 6) doublers += s.capsuleAmount;
            if (s.capsuleReward == 7) points += s.capsuleAmount;
            continue;
        }
        ++openings;
        EXPECT_TRUE(s.summarized) << "an opening of kind " << s.kind << " never reached its summary";
        coins += s.coins;
        points += s.points;
        owned += s.newFighters;
    }
    EXPECT_EQ(openings, claims * source.openings + capsuleBoxes) << "openings given";
    EXPECT_EQ(capsules, claims * source.capsules) << "capsules given";
    // Every amount given or paid is whole; a fighter a box unlocks earns fractions of a token, coin or
    // gem a second besides, far less than one over a run.
    constexpr float kPassiveIncome = 0.5f;
    EXPECT_NEAR(after.tokens, before.tokens - claims * source.price.tokens, kPassiveIncome) << "tokens paid";
    EXPECT_FLOAT_EQ(after.starTokens, before.starTokens - claims * source.price.starTokens) << "star tokens paid";
    EXPECT_NEAR(after.gems, before.gems - claims * source.price.gems + gems, kPassiveIncome) << "gems";
    EXPECT_NEAR(after.coins, before.coins + coins, kPassiveIncome) << "coins held against coins shown";
    EXPECT_FLOAT_EQ(after.doublers, before.doublers + doublers) << "doublers";
    EXPECT_FLOAT_EQ(after.points, before.points + points) << "power points received against points shown";
    EXPECT_EQ(after.owned, before.owned + owned) << "fighters unlocked against fighters shown";
}

// The sanitizers make a game ten to thirty times slower to build and run: there the soak ends it at
// every sixth of the frames it ends it at otherwise, so that it still takes seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kStrideFactor = 6;
#else
constexpr int kStrideFactor = 1;
#endif

TEST(OpeningLedger, EveryRewardSourceBalancesWhereverTheGameIsEnded) {
    for (const Source& source : sources()) {
        SCOPED_TRACE(source.name);
        const uint64_t seed = 38;
        Holdings before;
        const std::vector<Ending> endings = playThrough(source, source.stride * kStrideFactor, seed, before);
        ASSERT_FALSE(::testing::Test::HasFailure());
        for (const Ending& ending : endings) {
            SCOPED_TRACE("ended after frame " + std::to_string(ending.frame) + " of " +
                         std::to_string(endings.back().frame));
            Watcher watcher = ending.watcher;
            GameFixture game(source.services, seed + 1 + static_cast<uint64_t>(ending.frame),
                             std::make_unique<FileBackend>(std::make_shared<File>(ending.file)));
            watcher.restarted(game.store());
            game.pastLoading();
            ASSERT_TRUE(playUntilSettled(game, watcher)) << "the restarted game never settled: " << state(game);
            checkLedger(source, before, game.store(), watcher.shown);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

} // namespace
} // namespace grumb
