// Many boxes bought in the store and opened by an impatient, seeded thumb: taps on every frame, bursts,
// pauses and skip presses. After every opening the books must balance.
#include "box_fixture.h"
#include "boxes/kind_ranges.h"
#include "boxes/open_box.h"
#include "core/keys.h"
#include "fighters/profil_station.h"
#include "ui/node.h"

#include <gtest/gtest.h>

#include <random>

namespace grumb {
namespace {

using testing::GameFixture;
using testing::OwnedFighter;

constexpr const char* kCards = "Canvas/BoxOpening/Final/Cards/";
// Game time an opening may take, however it is tapped.
constexpr int kOpeningFrames = 60 * 60;

// Every fighter of the roster, with what `keep` says about each (nullopt = not owned).
template <typename Keep> std::vector<OwnedFighter> rosterWhere(Keep keep) {
    std::vector<OwnedFighter> out;
    for (const keys::Fighter& f : keys::fighters())
        if (auto owned = keep(f)) out.push_back(*owned);
    return out;
}

struct Stage {
    const char* name;
    std::vector<OwnedFighter> fighters;
};

std::vector<Stage> collectionStages() {
    using Owned = std::optional<OwnedFighter>;
    return {
        {"fresh", {}},
        {"early", rosterWhere([](const keys::Fighter& f) -> Owned {
             if ((f.tier == 1 && f.number <= 6) || (f.tier == 2 && f.number <= 2))
                 return OwnedFighter{f.id, 10.0f * static_cast<float>(f.number), 4.0f};
             return std::nullopt;
         })},
        // Half the roster, a fighter waiting for its star, one fully levelled and one just short of it.
        {"middle", rosterWhere([](const keys::Fighter& f) -> Owned {
             if (f.id == "НачалВоин_2") return OwnedFighter{f.id, 900.0f, 0.0f, 9.0f, 1.0f};
             if (f.id == "НачалВоин_3") return OwnedFighter{f.id, 1410.0f, 0.0f, 9.0f, 0.0f};
             if (f.id == "РедкийВоин_1") return OwnedFighter{f.id, 1405.0f, 3.0f};
             if (f.tier <= 2 || (f.tier <= 4 && f.number <= 3) || (f.tier == 5 && f.number == 1))
                 return OwnedFighter{f.id, 50.0f, 10.0f};
             return std::nullopt;
         })},
        // Everything but mythic 5 and the chromatic fighters; a level-9 fighter not yet marked as waiting.
        {"late", rosterWhere([](const keys::Fighter& f) -> Owned {
             if (f.tier == 7 || f.id == "МифичВоин_5") return std::nullopt;
             if (f.id == "ЛегенВоин_2") return OwnedFighter{f.id, 1200.0f, 0.0f, 9.0f, 0.0f};
             if (f.number % 3 == 0) return OwnedFighter{f.id, 1410.0f, 0.0f, 8.0f};
             return OwnedFighter{f.id, 1398.0f, 2.0f, 7.0f};
         })},
    };
}

int ownedCount(ProfileStore& store) {
    int owned = 0;
    for (const keys::Fighter& f : keys::fighters()) owned += store.getInt(f.key(keys::FighterKey::Activate)) == 1;
    return owned;
}

int levelTenCount(ProfileStore& store) {
    int count = 0;
    for (const keys::Fighter& f : keys::fighters()) count += store.getFloat(f.key(keys::FighterKey::Lvl)) == 10.0f;
    return count;
}

// What one opening showed on its summary.
struct Seen {
    bool summary = false;
    float gold = 0.0f;
    bool newFighterCard = false;
    bool starCard = false;
};

class ImpatientThumb {
public:
    ImpatientThumb(GameFixture& game, uint32_t seed) : game_(game), box_(game.controller<OpenBox>()), rng_(seed) {}

    // Buys a box of `kind` (1..3) in the store, as soon as its button takes a tap.
    bool buy(int kind) {
        static constexpr const char* kOffers[] = {"", "StoreBox", "StoreBigBox", "StoreMegaBox"};
        const std::string buy = std::string("Canvas/Screens/Магазин/Offers/") + kOffers[kind] + "/Buy";
        for (int i = 0; i < 600; ++i) {
            // The advertisement that follows every fifteenth opening is closed first.
            game_.run("try tap Canvas/Advert/Close");
            if (game_.run("tap " + buy).empty()) return box_.OpBox == kind;
            game_.frames(1);
        }
        return false;
    }

    // Taps at random until the opening has ended or its time is up.
    Seen open() {
        Seen seen;
        frames_ = 0;
        while (box_.OpBox != 0 && frames_ < kOpeningFrames) {
            const int mode = pick(0, 99);
            if (mode < 30) {
                for (int i = pick(5, 60); i > 0 && box_.OpBox != 0; --i) tapThisFrame(seen);
            } else if (mode < 55) {
                for (int i = pick(2, 6); i > 0; --i) tapThisFrame(seen);
                step(pick(0, 30), seen);
            } else if (mode < 75) {
                step(pick(10, 120), seen);
            } else if (mode < 90) {
                game_.run("try press Canvas/BoxOpening/Lpoint/Skip");
                game_.run("release");
                observe(seen);
                step(pick(0, 10), seen);
            } else {
                step(pick(60, 100), seen);
                tapThisFrame(seen);
            }
        }
        return seen;
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float pick(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

private:
    void tapThisFrame(Seen& seen) {
        game_.run("try press " + std::string(testing::kTapArea));
        game_.run("release");
        ++frames_;
        observe(seen);
    }
    void step(int frames, Seen& seen) {
        for (int i = 0; i < frames && box_.OpBox != 0; ++i) {
            game_.frames(1);
            ++frames_;
            observe(seen);
        }
    }
    void observe(Seen& seen) {
        if (box_.OpBox == 0 || box_.Taps != 0) return;
        seen.summary = true;
        seen.gold = box_.Gold;
        seen.newFighterCard = game_.node(std::string(kCards) + "NewGrumb").active;
        seen.starCard = game_.node(std::string(kCards) + "Star").active;
    }

    GameFixture& game_;
    OpenBox& box_;
    std::mt19937 rng_;
    int frames_ = 0;
};

TEST(OpeningSoak, EveryOpeningEndsAndItsBooksBalance) {
    constexpr int kOpeningsPerStage = 45;
    uint32_t seed = 20;
    for (const Stage& stage : collectionStages()) {
        ++seed;
        SCOPED_TRACE(stage.name);
        GameFixture game(testing::playerOwning(stage.fighters, 5), seed);
        testing::waitForCandidates(game);
        ProfileStore& store = game.store();
        store.setFloat("RealJeton", 1.0e6f);
        store.setFloat("RealStarJeton", 1.0e4f);
        store.setFloat("RealGems", 1.0e5f);
        game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
        game.frames(3);
        ImpatientThumb thumb(game, seed);
        OpenBox& box = game.controller<OpenBox>();
        auto& stats = game.controller<ProfilStation>().StatiProgres;
        for (int n = 0; n < kOpeningsPerStage; ++n) {
            const int kind = 1 + n % 3;
            SCOPED_TRACE("opening " + std::to_string(n) + ", kind " + std::to_string(kind));
            const float coins = store.getFloat("RealMani");
            const float earned = stats[4];
            const float opened = stats[static_cast<size_t>(kind - 1)];
            const int luck = store.getInt("GloobLoocShans");
            const int owned = ownedCount(store);
            const int starred = levelTenCount(store);
            ASSERT_TRUE(thumb.buy(kind));
            // Now and then the roll is forced where the rare kinds lie, or past the end of every range.
            const int roll = thumb.pick(0, 99);
            if (roll < 10) box.forceNextRoll(thumb.pick(1.0f, 3000.0f));
            if (roll >= 10 && roll < 30) box.forceNextRoll(thumb.pick(1.0f, 60000.0f));
            if (roll >= 95) box.forceNextRoll(thumb.pick(box.Ranges.MaxPoin + 0.01f, kHighestRoll));

            const Seen seen = thumb.open();
            ASSERT_EQ(box.OpBox, 0) << "the opening never ended (stage " << box.Taps << ")";
            ASSERT_TRUE(seen.summary);
            game.frames(1);
            // The fighters earn coins by the minute meanwhile: a coin or two in a long opening.
            EXPECT_NEAR(store.getFloat("RealMani"), coins + seen.gold, 3.0f) << "the coins are credited once";
            EXPECT_NEAR(stats[4], earned + seen.gold, 3.0f);
            EXPECT_EQ(stats[static_cast<size_t>(kind - 1)], opened + 1.0f);
            const int newFighters = ownedCount(store) - owned;
            const int stars = levelTenCount(store) - starred;
            EXPECT_EQ(newFighters, seen.newFighterCard ? 1 : 0) << "a fighter is unlocked exactly when shown";
            EXPECT_EQ(stars, seen.starCard ? 1 : 0) << "a star is granted exactly when shown";
            EXPECT_EQ(store.getInt("GloobLoocShans"), newFighters + stars > 0 ? 0 : luck + 2);
            EXPECT_EQ(store.getInt("ХромВоин_5Activate"), 0) << "chromatic 5 never comes from a box";
        }
    }
}

} // namespace
} // namespace grumb
