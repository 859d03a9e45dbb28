/*
 * Searches for a fighter to reward over several updates instead of in one loop. Each `update`
 * first shows the fighter picked by the previous one, drops the number if its star is 0, picks a
 * tier or number where one is needed, and grants once the shown fighter's star is 1. `Rande` and
 * `IdGrumb` carry the search from one update to the next, with 0 meaning not drawn yet. `Lolic`
 * ends it, and `Scip` reads the same flag to decide whether the opening may go on.
 */
#include "boxes/star_grumb.h"

#include "boxes/box_kinds.h"
#include "boxes/grumb_point_box.h"
#include "boxes/open_box.h"
#include "core/sound.h"
#include "platform/profile_store.h"
#include "platform/random.h"
#include "platform/services.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

namespace grumb {

namespace {
constexpr float kStarLevel = 10.0f;
constexpr int kLuckAfterReward = -2;
} // namespace

StarGrumb::StarGrumb(ControllerContext& context)
    : Icon(&context.image("Icon")), services_(context.services), store_(context.services.store),
      random_(context.services.random), clip_(context.string("Clip", "star_reward")) {
    context.method("Scip", [this] { Scip(); });
    context.method("skup", [this] { skup(); });
}

void StarGrumb::link(Scene& scene, std::vector<std::string>& errors) {
    Open = scene.require<OpenBox>(errors, *this);
    Grumb = scene.require<GrumbPointBox>(errors, *this);
}

float StarGrumb::starOf(const keys::Fighter* fighter) const {
    return fighter ? store_.getFloat(fighter->key(keys::FighterKey::Star)) : 0.0f;
}

// Clearing the star takes the fighter off the waiting list, and setting `Lolic` stops the next
// update from searching on and granting a second fighter.
void StarGrumb::grant(const keys::Fighter& fighter) {
    const boxes::StarRates rates = boxes::starRates(fighter.tier);
    store_.setFloat(fighter.key(keys::FighterKey::Star), 0.0f);
    store_.setFloat(fighter.key(keys::FighterKey::Lvl), kStarLevel);
    store_.setFloat(fighter.key(keys::FighterKey::Jet), rates.tokens);
    store_.setFloat(fighter.key(keys::FighterKey::Man), rates.coins);
    store_.setFloat(fighter.key(keys::FighterKey::Gem), rates.gems);
    store_.setInt(keys::Luck, kLuckAfterReward);
    Lolic = 1.0f;
}

// With `Lolic` already 1, the next update only puts up the picture for this tier and number and
// then clears `Rande`, so nothing is granted twice.
void StarGrumb::resumeGranted(const keys::Fighter& fighter) {
    Rande = static_cast<float>(fighter.tier);
    IdGrumb = fighter.number;
    portrait_ = &fighter;
    Lolic = 1.0f;
}

void StarGrumb::update(float) {
    const int tier = static_cast<int>(Rande);
    if (tier >= 1 && tier <= keys::kTierCount && IdGrumb >= 1) {
        portrait_ = keys::fighter(tier, IdGrumb);
        const std::string_view picture = portrait_ ? std::string_view(portrait_->id) : boxes::kPlaceholderPortrait;
        if (Icon->picture != picture) Icon->picture.assign(picture);
    }
    // Only the number is dropped, so the next probe stays in the same tier.
    if (starOf(portrait_) == 0.0f && Lolic == 0.0f) IdGrumb = 0;
    if (Rande == 0.0f) Rande = static_cast<float>(random_.range(1, keys::kTierCount));
    const int searched = static_cast<int>(Rande);
    if (store_.getFloat(keys::starRarsKey(searched)) > 0.0f && Lolic == 0.0f) {
        if (IdGrumb == 0) IdGrumb = random_.range(1, keys::tierSize(searched));
    } else {
        // Reached for a tier with nobody counted, which makes the next update draw another, and
        // also after a grant. In the second case a tier of 0 fails the range check above, so the
        // rewarded fighter's portrait stays.
        Rande = 0.0f;
    }
    if (portrait_ && starOf(portrait_) == 1.0f && Lolic == 0.0f) grant(*portrait_);
}

bool StarGrumb::anyoneToFind() const {
    for (int tier = 1; tier <= keys::kTierCount; ++tier) {
        // The same count gates the draw in `update`, so a waiting fighter in a tier counted as
        // empty is not one the search could reach.
        if (store_.getFloat(keys::starRarsKey(tier)) <= 0.0f) continue;
        for (int n = 1; n <= keys::tierSize(tier); ++n)
            if (starOf(keys::fighter(tier, n)) == 1.0f) return true;
    }
    return false;
}

void StarGrumb::Scip() {
    if (Lolic == 1.0f) {
        Grumb->reStar = true;
        Open->Scip = 0.0f;
        return;
    }
    // No fighter the search can reach waits for its star: the opening grants nothing and goes on.
    if (!anyoneToFind()) Open->Scip = 0.0f;
}

void StarGrumb::skup() {
    playEffect(services_, clip_);
}

} // namespace grumb
