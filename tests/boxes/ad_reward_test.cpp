// The store's rewarded advertisements on the real scene, with a scripted advertising service: each
// slot's reward and its 30-second cool-down, skipped and failed advertisements, a request that waits
// for an advertisement to be ready, and the interstitial after every fifteenth box opening.

#include "boxes/ad_reward.h"
#include "boxes/box_fixture.h"
#include "boxes/open_box.h"
#include "fighters/profil_station.h"
#include "platform/scripted_ad_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace grumb {
namespace {

using testing::GameFixture;

// Runs the store and the box openings with a ScriptedAdService, so that the test decides when an
// advertisement is ready and how it ends. AdStore brings the game to the store, and its watch taps
// an offer, ends the advertisement and runs the frames in which ADReward delivers. The tests then
// compare the stored currencies, the slot arrays of ADReward (idAds for the request, AdZabloc for
// the lock) and the cover drawn over the offer. The interstitial tests do without AdStore and open
// boxes until the service records a "video".
const std::string kOffers = "Canvas/Screens/Магазин/Offers/";

// The real scene in the store, on an English player, with a scripted advertising service.
class AdStore {
public:
    explicit AdStore(GameFixture::Prepare prepare = testing::namedPlayerWithoutIncome)
        : game(std::move(prepare), 1, nullptr, nullptr, &ads) {
        game.pastLoading();
        game.tap("Canvas/Screens/НачальноеМеню/Menu/Store");
        game.frames(2);
    }
    ADReward& adReward() { return game.controller<ADReward>(); }
    // The frame after the tap lets the request reach the service, as finish needs an advertisement
    // that is being shown. A failed ASSERT leaves only this helper, not the calling test, which
    // goes on to its own checks.
    void watch(const std::string& offer, AdResult result) {
        game.tap(kOffers + offer + "/Buy");
        game.frames(1);
        ASSERT_TRUE(ads.finish(result)) << "no advertisement was shown for " << offer;
        // Completion, delivery and the start of the cool-down each take a frame.
        game.frames(4);
    }

    // Has to stay above game: members are built in this order and destroyed in reverse, and game
    // is given the address of ads.
    ScriptedAdService ads;
    GameFixture game;
};

struct SlotCase {
    const char* offer;
    // Index into idAds and AdZabloc of ADReward.
    size_t slot;
    const char* key; // the currency the slot pays, or nullptr for the capsule
    // Zero for the capsule, where the test expects the statistic to grow by 1 instead.
    float amount;
    // Index into StatiProgres of ProfilStation, which is numbered apart from the slots.
    size_t statistic;
};

TEST(RewardedAds, EachSlotPaysItsRewardAndCoolsDownForThirtySeconds) {
    // A new store for each slot, so that neither a lock nor a balance carries over to the next.
    for (const SlotCase c : {SlotCase{"AdCapsule", 0, nullptr, 0.0f, 3}, SlotCase{"AdCoins", 1, "RealMani", 250.0f, 4},
                             SlotCase{"AdGems", 2, "RealGems", 10.0f, 5}}) {
        SCOPED_TRACE(c.offer);
        AdStore store;
        GameFixture& game = store.game;
        EXPECT_TRUE(store.ads.initialized);
        EXPECT_FALSE(store.ads.testMode);
        // A copy, not a reference, so it keeps the values from before the advertisement.
        const auto before = game.controller<ProfilStation>().StatiProgres;
        store.watch(c.offer, AdResult::Finished);
        EXPECT_EQ(store.ads.shown, std::vector<std::string>{"rewardedVideo"});
        // Coins raise their statistic by the 250 paid and gems by the 10 paid, while a capsule
        // counts as one.
        EXPECT_EQ(game.controller<ProfilStation>().StatiProgres[c.statistic],
                  before[c.statistic] + (c.key ? c.amount : 1.0f));
        if (c.key) {
            EXPECT_EQ(game.store().getFloat(c.key), c.amount);
        } else {
            EXPECT_EQ(game.controller<OpenBox>().OpBox, 4) << "a capsule opening starts";
        }
        ADReward& ad = store.adReward();
        EXPECT_EQ(ad.idAds[c.slot], ADReward::Idle);
        EXPECT_FALSE(ad.adCompleted);
        // A slot's entry is 2 while it is locked and 0 once it can be used again.
        EXPECT_EQ(ad.AdZabloc[c.slot], 2.0f);
        const std::string cover = kOffers + c.offer + "/Cover";
        EXPECT_FLOAT_EQ(game.node(cover).image->color.a, 0.6f);
        EXPECT_EQ(game.node(cover + "/Time").text->markup, "0 : 30");
        game.wait(1.0f);
        EXPECT_EQ(game.node(cover + "/Time").text->markup, "0 : 29");
        // Together with the second above this makes 29 of the 30 seconds, the last reading before
        // the lock opens.
        game.wait(28.0f);
        EXPECT_EQ(game.node(cover + "/Time").text->markup, "0 : 1");
        EXPECT_EQ(ad.AdZabloc[c.slot], 2.0f) << "still locked one second before the end";
        // A little over one second, to land past the 30-second mark and not exactly on it.
        game.wait(1.1f);
        EXPECT_EQ(ad.AdZabloc[c.slot], 0.0f) << "available again after 30 seconds";
        EXPECT_EQ(game.node(cover).image->color.a, 0.0f);
        EXPECT_EQ(game.node(cover + "/Time").opacity, 0.0f);
    }
}

TEST(RewardedAds, ACoolingDownOfferTakesNoRequestWhateverTheTaps) {
    AdStore store;
    store.watch("AdCoins", AdResult::Finished);
    for (int i = 0; i < 20; ++i) store.game.tap(kOffers + "AdCoins/Buy");
    EXPECT_EQ(store.ads.shown.size(), 1u);
    // A second payment would show here as 500.
    EXPECT_EQ(store.game.store().getFloat("RealMani"), 250.0f);
    // Another slot is not held back by it.
    store.watch("AdGems", AdResult::Finished);
    EXPECT_EQ(store.game.store().getFloat("RealGems"), 10.0f);
}

TEST(RewardedAds, SkippedOrFailedAdvertisementsGiveNothingAndLockNothing) {
    for (const AdResult result : {AdResult::Skipped, AdResult::Failed}) {
        // Built anew for each result, so the second pass also begins with an empty list of shown
        // advertisements.
        AdStore store;
        store.watch("AdCoins", result);
        ADReward& ad = store.adReward();
        EXPECT_EQ(store.game.store().getFloat("RealMani"), 0.0f);
        EXPECT_EQ(ad.AdZabloc[1], 0.0f);
        EXPECT_EQ(ad.idAds[1], ADReward::Showing) << "the slot stays as it was until the next request";
        EXPECT_EQ(store.game.node(kOffers + "AdCoins/Cover").image->color.a, 0.0f);
        // Asking again shows a new advertisement, which this time is watched.
        store.watch("AdCoins", AdResult::Finished);
        // The first advertisement counts as shown although it paid nothing, so the list holds two
        // entries for one reward.
        EXPECT_EQ(store.ads.shown.size(), 2u);
        EXPECT_EQ(store.game.store().getFloat("RealMani"), 250.0f);
    }
}

TEST(RewardedAds, ARequestWaitsUntilAnAdvertisementIsReady) {
    AdStore store;
    store.ads.rewardedReady = false;
    store.game.tap(kOffers + "AdGems/Buy");
    store.game.wait(3.0f);
    EXPECT_TRUE(store.ads.shown.empty());
    // Slot 2 keeps its request as the value 1 through three seconds of waiting. The request is
    // neither dropped nor marked as showing until the service is ready.
    EXPECT_EQ(store.adReward().idAds, (std::array<int, 4>{0, 0, 1, 0}));
    store.ads.rewardedReady = true;
    store.game.frames(1);
    EXPECT_EQ(store.ads.shown.size(), 1u);
    EXPECT_EQ(store.adReward().idAds[2], ADReward::Showing);
}

TEST(RewardedAds, TheStarPassSlotIsShownAndMarkedFinishedForItsOwner) {
    AdStore store;
    ADReward& ad = store.adReward();
    // Slot 3 is requested directly on the controller instead of by tapping an offer.
    ad.request(3);
    store.game.frames(1);
    ASSERT_TRUE(store.ads.finish(AdResult::Finished));
    store.game.frames(1);
    EXPECT_EQ(ad.idAds[3], ADReward::Idle) << "the star pass took the finished slot and set it idle";
    EXPECT_TRUE(ad.adCompleted);
    // AdZabloc has three entries against the four of idAds, so slot 3 has no lock of its own. The
    // check shows that finishing it leaves the other slots' locks alone.
    EXPECT_EQ(ad.AdZabloc, (std::array<float, 3>{0, 0, 0})) << "no cool-down for the star pass";
}

// Opens box after box and counts the interstitials shown.
struct InterstitialCase {
    // Written to the store under "AdFullImageBox" before the game starts.
    int stored;
    // The interstitial is expected after this many openings, counting the last one.
    int openingsBeforeIt;
};

TEST(Interstitial, ComesAfterFifteenOpeningsCountingFromTheStoredValue) {
    // 11 stays 11 (four more openings); 12 and above read as 10 (five more).
    for (const InterstitialCase c :
         {InterstitialCase{0, 15}, InterstitialCase{11, 4}, InterstitialCase{12, 5}, InterstitialCase{900, 5}}) {
        SCOPED_TRACE(c.stored);
        ScriptedAdService ads;
        GameFixture game(
            [&](OfflineServices& s) {
                // playerOwning returns a function, which is applied to s at once. The count is set
                // after it, so that the value of the case is the one that stays.
                testing::playerOwning({})(s);
                s.store.setInt("AdFullImageBox", c.stored);
            },
            1, nullptr, nullptr, &ads);
        testing::waitForCandidates(game);
        // The list is checked before each opening, so an interstitial that comes too early fails
        // at the opening where it happened.
        for (int opening = 1; opening <= c.openingsBeforeIt; ++opening) {
            EXPECT_TRUE(ads.shown.empty()) << "before opening " << opening;
            testing::startOpening(game, 1, 1.0f);
            testing::openToTheEnd(game);
            game.frames(1);
        }
        EXPECT_EQ(ads.shown, std::vector<std::string>{"video"});
        EXPECT_EQ(game.controller<ADReward>().AdFullImageBox, 0);
        // Comes to 15 in each case: 15 + 0 + 0 for 0, 4 + 10 + 1 for 11, and 5 + 10 + 0 for both
        // 12 and 900. The count in the controller is already back at 0 by then.
        EXPECT_EQ(game.store().getInt("AdFullImageBox"),
                  c.openingsBeforeIt + std::min(c.stored, 10) + (c.stored == 11 ? 1 : 0))
            << "the stored count keeps its value until the next opening";
    }
}

TEST(Interstitial, WaitsUntilItIsReady) {
    ScriptedAdService ads;
    ads.interstitialReady = false;
    GameFixture game(
        [](OfflineServices& s) {
            testing::playerOwning({})(s);
            s.store.setInt("AdFullImageBox", 11);
        },
        1, nullptr, nullptr, &ads);
    testing::waitForCandidates(game);
    // Four openings on top of the stored 11 reach 15, so the interstitial is due when the loop
    // ends.
    for (int opening = 0; opening < 4; ++opening) {
        testing::startOpening(game, 1, 1.0f);
        testing::openToTheEnd(game);
    }
    // The due interstitial must outlast this wait: it is held back, not dropped, and appears one
    // frame after the service becomes ready.
    game.wait(2.0f);
    EXPECT_TRUE(ads.shown.empty());
    ads.interstitialReady = true;
    game.frames(1);
    EXPECT_EQ(ads.shown, std::vector<std::string>{"video"});
}

} // namespace
} // namespace grumb
