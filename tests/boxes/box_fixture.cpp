/*
 * Drives a box opening for the tests by writing the starting state straight into the game's
 * controllers and then tapping like a player. The profile comes from a callback that fills the
 * store; once the candidate list is complete, a roll, a box kind and a stage are set on OpenBox.
 * From there each step asks whether a tap is due, taps or lets a frame pass, until the stage
 * reaches zero at the summary, and one more tap ends the opening.
 */
#include "box_fixture.h"

#include "boxes/open_box.h"
#include "boxes/point_grumb.h"
#include "boxes/shans_vapodaniy.h"

#include <gtest/gtest.h>

namespace grumb::testing {

namespace {

// 1200 frames, the limit for each wait in these helpers, so an opening that gets stuck fails the
// test instead of running on.
constexpr int kPatienceFrames = 60 * 20;

// The middle of a reward kind's range on the roll scale.
float middleOf(const KindRanges& r, float kind) {
    // The middle stays clear of the ends of the range, where neighbouring kinds meet. A kind
    // outside 1..8 gives the highest roll.
    switch (static_cast<int>(kind)) {
    case 1:
        return (r.MinPoin + r.MaxPoin) * 0.5f;
    case 2:
        return (r.MinRare + r.MaxRare) * 0.5f;
    case 3:
        return (r.MinSuper + r.MaxSuper) * 0.5f;
    case 4:
        return (r.MinEpic + r.MaxEpic) * 0.5f;
    case 5:
        return (r.MinMyfic + r.MaxMyfic) * 0.5f;
    case 6:
        return (r.MinLegendary + r.MaxLegendary) * 0.5f;
    case 7:
        return (r.MinChroom + r.MaxChroom) * 0.5f;
    case 8:
        return (r.MinStar + r.MaxStar) * 0.5f;
    default:
        return kHighestRoll;
    }
}

// The full-screen advertisement that follows every fifteenth opening is closed as soon as it shows,
// the way an impatient player does.
bool closedAnyAdvert(GameFixture& game) {
    if (!game.node("Canvas/Advert").active) return false;
    game.tap("Canvas/Advert/Close");
    return true;
}

} // namespace

// Asking has a side effect: an advertisement that is showing gets closed, and the answer is then
// false, so the caller lets the game move on before it taps.
bool readyForTap(GameFixture& game) {
    const OpenBox& box = game.controller<OpenBox>();
    if (closedAnyAdvert(game)) return false;
    return game.node(kTapArea).activeInHierarchy() && !game.node("Canvas/LoadPanel").active && box.Scip == 0.0f &&
           game.controller<PointGrumb>().RespecPoint <= 0.0f;
}

GameFixture::Prepare playerOwning(std::vector<OwnedFighter> fighters, int luck) {
    return [fighters = std::move(fighters), luck](OfflineServices& s) {
        namedPlayer(s);
        s.store.setInt("Local", 2);
        s.store.setInt("LvlGrumbPass", 4);
        s.store.setInt("GloobLoocShans", luck);
        // Written before the loop, so a listed fighter with this same id overwrites these values.
        s.store.setInt("НачалВоин_1Activate", 1);
        s.store.setFloat("НачалВоин_1MaxOpet", 20.0f);
        for (const OwnedFighter& f : fighters) {
            s.store.setInt(f.id + "Activate", 1);
            s.store.setFloat(f.id + "MAXopet", f.received);
            s.store.setFloat(f.id + "RealOpet", f.held);
            s.store.setFloat(f.id + "MaxOpet", 20.0f);
            s.store.setFloat(f.id + "Lvl", f.level);
            s.store.setFloat(f.id + "Star", f.star);
        }
    };
}

void waitForCandidates(GameFixture& game) {
    game.pastLoading();
    const Node& loadPanel = game.node("Canvas/LoadPanel");
    // A failed assertion here returns only from this helper; the calling test runs on unless it
    // checks for the failure itself.
    ASSERT_TRUE(game.framesUntil([&] { return !loadPanel.active; }, "the candidate list to complete", kPatienceFrames));
}

void startOpening(GameFixture& game, int kind, float rewardKind) {
    OpenBox& box = game.controller<OpenBox>();
    // Indexed by box kind, so `kind` must be 0..3. A big box (2), for example, starts with Taps at
    // 5.
    static constexpr int kFirstStage[] = {0, 4, 5, 8};
    box.Shans = middleOf(box.Ranges, rewardKind);
    box.OpBox = kind;
    box.Taps = kFirstStage[kind];
}

void tapWhenReady(GameFixture& game) {
    ASSERT_TRUE(
        game.framesUntil([&] { return readyForTap(game); }, "the opening to take the next tap", kPatienceFrames));
    game.tap(kTapArea);
}

void openToSummary(GameFixture& game) {
    const OpenBox& box = game.controller<OpenBox>();
    const auto tapWhenDue = [&] {
        if (readyForTap(game))
            game.tap(kTapArea);
        else
            game.frames(1);
    };
    // OpBox must still be set, because Taps is also zero when no opening is running.
    ASSERT_TRUE(
        game.stepsUntil([&] { return box.OpBox != 0 && box.Taps == 0; }, tapWhenDue, "the summary", kPatienceFrames));
}

void openToTheEnd(GameFixture& game) {
    openToSummary(game);
    tapWhenReady(game);
    ASSERT_EQ(game.controller<OpenBox>().OpBox, 0) << "the opening did not end";
}

} // namespace grumb::testing
