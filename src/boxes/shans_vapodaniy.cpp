/*
 * Turns counts into drop percentages in three steps: `update` refreshes the raw counts, multiplies
 * them into weights, and divides each weight by the sum of them all. The counts come from two
 * places, keys in the profile store and the owned counts kept by `GrumbPointBox`. `link` resolves
 * the store slots and registers both sources with one alarm, and `update` ends by resting on that
 * alarm. A new input to the formula therefore has to be watched in `link` as well, or the
 * percentages stay stale until something else changes.
 */
#include "boxes/shans_vapodaniy.h"

#include "boxes/box_kinds.h"
#include "boxes/grumb_point_box.h"
#include "core/keys.h"
#include "fighters/roster_tables.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "ui/controller_context.h"
#include "ui/scene.h"
#include "ui/wake_alarm.h"

namespace grumb {

namespace {

// Weight per missing fighter of tiers 2..7, per fighter at level 9, and the power points' base.
constexpr int kRareWeight = 580;
constexpr int kSuperRareWeight = 250;
constexpr int kEpicWeight = 120;
constexpr int kMythicWeight = 70;
constexpr int kLegendaryWeight = 25;
constexpr int kChromaticWeight = 50;
constexpr float kStarWeight = 100.0f;
constexpr float kPowerPointBase = 24000.0f;

// 100 x weight / total, in the float steps the percentages have always been computed with.
float percentOf(float weight, float total) {
    // Leaves before the divisions: with a total of 0 as well, 0 / 0 would publish NaN instead of 0
    // percent.
    if (weight == 0.0f) return 0.0f;
    // For weight 250 and total 1000 the inner quotient is 4, 1000000 / 4 is 250000, and the last
    // division gives 25 percent.
    return 1000000.0f / (total / weight) / 10000.0f;
}

// The weight shrinks with each fighter gained and reaches 0 when the tier is complete, which takes
// that kind out of the draw.
float missingWeight(int tier, int owned, int perFighter) {
    return static_cast<float>((keys::tierSize(tier) - owned) * perFighter);
}

} // namespace

ShansVapodaniy::ShansVapodaniy(ControllerContext& context) : store_(context.services.store) {}

void ShansVapodaniy::link(Scene& scene, std::vector<std::string>& errors) {
    Grumb = scene.require<GrumbPointBox>(errors, *this);
    received_ = keys::fighterSlots(store_, keys::FighterKey::MAXopet);
    for (int tier = 1; tier <= keys::kTierCount; ++tier)
        levelNine_[static_cast<size_t>(tier - 1)] = store_.slot(keys::starRarsKey(tier));
    luck_ = store_.slot(keys::Luck);
    season_ = store_.slot(keys::LvlGrumbPass);
    // One group covers all the store keys, so the alarm needs a single watch for them.
    const ProfileStore::WatchGroup read = store_.watchGroup();
    for (const ProfileStore::KeySlot& slot : received_) store_.watch(slot, read);
    for (const ProfileStore::KeySlot& slot : levelNine_) store_.watch(slot, read);
    store_.watch(luck_, read);
    store_.watch(season_, read);
    alarm_ = &scene.makeAlarm();
    alarm_->watch(store_.changes(read));
    if (Grumb) {
        // These counts are fields of `GrumbPointBox`, not store keys, so the alarm watches them
        // directly. The loop variable is a reference so that the alarm is handed the field itself
        // and not a copy local to the loop.
        for (const int& owned : Grumb->CountedRares) alarm_->watch(owned);
        alarm_->watch(Grumb->CountedChromRares);
    }
}

DropChances ShansVapodaniy::chances() const {
    return {PowerPointsProz, RareGrumbProz,      SuperGrumbProz,  EpicGrumbProz,
            MythicGrumbProz, LegendaryGrumbProz, ChroomGrumbProz, StarGrumbProz};
}

void ShansVapodaniy::update(float) {
    int rosterSize = 0;
    for (int tier = 1; tier <= keys::kTierCount; ++tier) rosterSize += keys::tierSize(tier);
    point = static_cast<float>(rosterSize * static_cast<int>(roster::kFullyLevelledPoints));

    if (PowerPoints >= 0.0f) {
        float received = 0.0f;
        for (const ProfileStore::KeySlot& fighter : received_) received += store_.getFloat(fighter);
        // Luck is subtracted, so each point of it makes this weight smaller and the other shares
        // larger. The -2 that `StarGrumb` stores after a reward adds 2 to the weight instead.
        PowerPoints = point - received + kPowerPointBase - static_cast<float>(store_.getInt(luck_));
    }
    if (StarGrumb >= 0.0f) {
        float atLevelNine = 0.0f;
        for (const ProfileStore::KeySlot& tier : levelNine_) atLevelNine += store_.getFloat(tier);
        StarGrumb = atLevelNine;
    }

    // The array counts from 0 and the tiers from 1, so tier 2 reads `owned[1]`. Tier 1 has no
    // weight of its own here.
    const auto& owned = Grumb->CountedRares;
    RareGrumbProz1 = missingWeight(2, owned[1], kRareWeight);
    SuperGrumbProz1 = missingWeight(3, owned[2], kSuperRareWeight);
    EpicGrumbProz1 = missingWeight(4, owned[3], kEpicWeight);
    MythicGrumbProz1 = missingWeight(5, owned[4], kMythicWeight);
    LegendaryGrumbProz1 = missingWeight(6, owned[5], kLegendaryWeight);
    // Chromatic fighters come from boxes only while one numbered up to the season index is missing.
    ChroomGrumbProz1 = store_.getInt(season_) > Grumb->CountedChromRares
                           ? missingWeight(7, Grumb->CountedChromRares, kChromaticWeight)
                           : 0.0f;
    StarGrumbProz1 = StarGrumb * kStarWeight;

    // Float addition depends on its grouping, so moving the brackets can change the last digits of
    // the percentages.
    const float total = ChroomGrumbProz1 + (StarGrumbProz1 + (RareGrumbProz1 + SuperGrumbProz1 + EpicGrumbProz1 +
                                                              MythicGrumbProz1 + LegendaryGrumbProz1 + PowerPoints));
    PowerPointsProz = percentOf(PowerPoints, total);
    RareGrumbProz = percentOf(RareGrumbProz1, total);
    SuperGrumbProz = percentOf(SuperGrumbProz1, total);
    EpicGrumbProz = percentOf(EpicGrumbProz1, total);
    MythicGrumbProz = percentOf(MythicGrumbProz1, total);
    LegendaryGrumbProz = percentOf(LegendaryGrumbProz1, total);
    ChroomGrumbProz = percentOf(ChroomGrumbProz1, total);
    StarGrumbProz = percentOf(StarGrumbProz1, total);
    // A second step on the same counts gives the same chances: the two weights that stop following
    // once negative stay as they are.
    if (alarm_) restOn(*alarm_);
}

} // namespace grumb
