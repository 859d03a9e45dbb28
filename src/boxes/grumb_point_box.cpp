/*
 * Spreads two counts of the roster over many frames, reading one fighter per tier at each step.
 * Every tier has a cursor that serves as index and as progress mark: the ownership walk publishes
 * a finished tier and steps its cursor once past the end, and when all tiers have done so the
 * distributor's loor flag goes up. The level 9 walk runs beside it with cursors of its own. Other
 * controllers restart either walk through rePoint and reStar.
 */
#include "boxes/grumb_point_box.h"

#include "boxes/box_kinds.h"
#include "boxes/point_grumb.h"
#include "fighters/roster_tables.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

namespace grumb {

namespace {
constexpr int kChromatic = 7;
constexpr float kLevelNine = 9.0f;

size_t slot(int tier) {
    return static_cast<size_t>(tier - 1);
}
} // namespace

GrumbPointBox::GrumbPointBox(ControllerContext& context) : store_(context.services.store) {}

void GrumbPointBox::link(Scene& scene, std::vector<std::string>& errors) {
    Point = scene.require<PointGrumb>(errors, *this);
    owned_ = keys::fighterSlots(store_, keys::FighterKey::Activate);
    received_ = keys::fighterSlots(store_, keys::FighterKey::MAXopet);
    level_ = keys::fighterSlots(store_, keys::FighterKey::Lvl);
    for (int tier = 1; tier <= keys::kTierCount; ++tier) {
        rare_[slot(tier)] = store_.slot(keys::rareKey(tier));
        levelNine_[slot(tier)] = store_.slot(keys::starRarsKey(tier));
    }
    season_ = store_.slot(keys::LvlGrumbPass);
}

// CountedRares and CountedChromRares are left alone, as they must keep the last complete count
// while the new one runs.
void GrumbPointBox::restartOwnershipCount() {
    Point->loor = false;
    Point->GrumbId = 0;
    Rares.fill(0);
    Rares_Minus.fill(0);
    IdGrumber.fill(0);
    ChromRares = 0;
    rePoint = false;
}

// Runs before examineOwnership, so a tier of n fighters begun on frame 1 is published on frame n +
// 1 at the earliest. With 5 owned and 2 of them fully levelled it stores 3.
void GrumbPointBox::publishOwnership() {
    for (int tier = 1; tier <= keys::kTierCount; ++tier) {
        const size_t i = slot(tier);
        if (IdGrumber[i] != keys::tierSize(tier)) continue;
        store_.setFloat(rare_[i], static_cast<float>(Rares[i] - Rares_Minus[i]));
        CountedRares[i] = Rares[i];
        if (tier == kChromatic) CountedChromRares = ChromRares;
        // Moves past the length so that the tier is published once per count and not on every
        // frame.
        IdGrumber[i] += 1;
    }
}

void GrumbPointBox::examineOwnership() {
    const int seasonIndex = store_.getInt(season_);
    for (int tier = 1; tier <= keys::kTierCount; ++tier) {
        const size_t i = slot(tier);
        if (IdGrumber[i] > keys::tierSize(tier) - 1) continue;
        const keys::Fighter& f = *keys::fighter(tier, IdGrumber[i] + 1);
        const auto n = static_cast<size_t>(f.index);
        const int owned = store_.getInt(owned_[n]);
        if (owned == 1) {
            if (store_.getFloat(received_[n]) >= roster::kFullyLevelledPoints) Rares_Minus[i] += 1;
            // Must test the cursor before it advances: it is zero-based, so a season index of 3
            // counts fighters 1 to 3.
            if (tier == kChromatic && seasonIndex > IdGrumber[i]) ChromRares += 1;
            Rares[i] += 1;
            IdGrumber[i] += 1;
        } else if (owned == 0) {
            IdGrumber[i] += 1;
        }
        // Any other value holds this tier's count until it becomes 0 or 1.
    }
}

void GrumbPointBox::countLevelNine() {
    if (reStar) {
        IdGrumbStar.fill(0);
        StarValue.fill(0);
        reStar = false;
    }
    for (int tier = 1; tier <= keys::kTierCount; ++tier) {
        const size_t i = slot(tier);
        if (IdGrumbStar[i] > keys::tierSize(tier) - 1) continue;
        const keys::Fighter& f = *keys::fighter(tier, IdGrumbStar[i] + 1);
        if (store_.getFloat(level_[static_cast<size_t>(f.index)]) == kLevelNine) StarValue[i] += 1;
        IdGrumbStar[i] += 1;
    }
    // The cursor stays at the length here, so a finished count is stored again on each frame until
    // reStar.
    for (int tier = 1; tier <= keys::kTierCount; ++tier) {
        const size_t i = slot(tier);
        if (IdGrumbStar[i] == keys::tierSize(tier)) store_.setFloat(levelNine_[i], static_cast<float>(StarValue[i]));
    }
}

void GrumbPointBox::update(float) {
    if (rePoint) restartOwnershipCount();
    publishOwnership();
    examineOwnership();
    bool counted = true;
    for (int tier = 1; tier <= keys::kTierCount; ++tier)
        counted = counted && IdGrumber[slot(tier)] == keys::tierSize(tier) + 1;
    if (counted) Point->loor = true;
    countLevelNine();
}

} // namespace grumb
