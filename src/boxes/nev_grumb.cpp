/*
 * Draws, grants and shows the fighter that a reward gives. While an opening reports a reward kind
 * 2..7, update draws a missing fighter of that tier and puts its portrait on the panel; an unowned
 * fighter found on the panel is then unlocked. Rande (the tier), IdGrumb (the number) and
 * portrait_ (the fighter shown) must agree with one another. Tips at 1 marks the reward as granted
 * and stops further draws until it returns to 0.
 */
#include "boxes/nev_grumb.h"

#include "boxes/box_kinds.h"
#include "boxes/grumb_point_box.h"
#include "boxes/open_box.h"
#include "core/keys.h"
#include "core/sound.h"
#include "fighters/roster_tables.h"
#include "platform/profile_store.h"
#include "platform/random.h"
#include "platform/services.h"
#include "progression/reward_trofei.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

namespace grumb {

namespace {
constexpr int kStartingTier = 1;
constexpr int kChromaticTier = 7;
constexpr int kLuckAfterReward = -2;

int tierOf(float rande) {
    return static_cast<int>(rande);
}
} // namespace

NevGrumb::NevGrumb(ControllerContext& context)
    : Icon(&context.image("Icon")), Bg(&context.image("Bg")), iconNode_(&context.node("Icon")),
      bgNode_(&context.node("Bg")), services_(context.services), store_(context.services.store),
      random_(context.services.random), Clips(context.stringList("Clips")),
      backgrounds_(context.stringList("Backgrounds")) {
    if (backgrounds_.size() != 7) context.error("pictures Backgrounds: needs one panel background per tier (seven)");
    // Padding after the error keeps the tier and sound indexes used later within bounds.
    backgrounds_.resize(7);
    if (context.optionalNode("Activ")) Activ = &context.button("Activ");
    closeGroup_ = context.optionalNode("Activ");
    shade_ = context.optionalNode("Shade");
    if (Clips.size() != 5) context.error("value Clips: needs five sounds (scroll and four rarity stingers)");
    Clips.resize(5);
    context.method("Activs", [this] { Activs(); });
    context.method("Scip", [this] { Scip(); });
    context.method("Scroll", [this] { Scroll(); });
    context.method("Range", [this] { Range(); });
}

void NevGrumb::link(Scene& scene, std::vector<std::string>& errors) {
    open = scene.require<OpenBox>(errors, *this);
    ReawardTrof = scene.require<RewardTrofei>(errors, *this);
    Grumb = scene.require<GrumbPointBox>(errors, *this);
    hints_ = &scene.pictureHints;
}

const std::string& NevGrumb::panelBackground(int tier) const {
    return backgrounds_[static_cast<size_t>(tier - 1)];
}

// With no fighter the placeholder picture is shown. An unowned fighter set here is unlocked when
// update next tests the portrait, so this must not serve as a mere preview.
void NevGrumb::setPortrait(const keys::Fighter* fighter) {
    portrait_ = fighter;
    const std::string_view picture = fighter ? std::string_view(fighter->id) : boxes::kPlaceholderPortrait;
    if (Icon->picture != picture) Icon->picture.assign(picture);
}

void NevGrumb::clearPortrait() {
    setPortrait(nullptr);
}

bool NevGrumb::owned(const keys::Fighter* fighter) const {
    return fighter && store_.getInt(fighter->key(keys::FighterKey::Activate)) == 1;
}

int NevGrumb::drawMissing(int tier) {
    // Boxes never give the highest-numbered chromatic fighter while it is the season pass's own; in a
    // season published after it (whose chances count it among the box's fighters) boxes give it too.
    const int chromatic = keys::tierSize(kChromaticTier);
    const bool passOwnsLast = store_.getInt(keys::LvlGrumbPass) < chromatic;
    const int highest = tier == kChromaticTier && passOwnsLast ? chromatic - 1 : keys::tierSize(tier);
    int missing = 0;
    for (int n = 1; n <= highest; ++n) missing += owned(keys::fighter(tier, n)) ? 0 : 1;
    if (missing == 0) return 0;
    // The pick-th missing fighter, so every missing fighter is equally likely and is found at once.
    int pick = random_.range(1, missing);
    // The pick counts down on missing fighters only: with 1 and 4 of five owned, the missing are
    // 2, 3 and 5, and a pick of 2 returns 3.
    for (int n = 1; n <= highest; ++n)
        if (!owned(keys::fighter(tier, n)) && --pick == 0) return n;
    return 0;
}

// IdGrumb must be cleared along with the portrait, or the next update could set the portrait again
// from the number.
void NevGrumb::endReward() {
    Tips = 0.0f;
    IdGrumb = 0;
    drawnForBox_ = false;
    clearPortrait();
}

// Restores a reward already given: Tips at 1 keeps the draw loop from picking another fighter
// while the opening runs.
void NevGrumb::resumeGranted(const keys::Fighter& fighter) {
    Rande = static_cast<float>(fighter.tier);
    IdGrumb = fighter.number;
    drawnForBox_ = true;
    Tips = 1.0f;
    setPortrait(&fighter);
}

// Income is looked up by Rande and not by the fighter's own tier, so Rande must already hold that
// tier. Without an income entry the token rate is stored as 0.
void NevGrumb::unlock(const keys::Fighter& fighter) {
    // A new fighter starts at level 1 with that level's income; it gets no coin key without coin income.
    const roster::IncomeRates rates =
        roster::income(tierOf(Rande), roster::kFirstLevel).value_or(roster::IncomeRates{});
    store_.setInt(fighter.key(keys::FighterKey::Activate), 1);
    store_.setFloat(fighter.key(keys::FighterKey::Jet), rates.tokens);
    if (rates.coins > 0.0f) store_.setFloat(fighter.key(keys::FighterKey::Man), rates.coins);
    store_.setFloat(fighter.key(keys::FighterKey::MaxOpet), *roster::levelNeed(roster::kFirstLevel));
    store_.setInt(keys::Luck, kLuckAfterReward);
    Tips = 1.0f;
}

void NevGrumb::update(float) {
    const int tier = tierOf(Rande);
    const bool opening = open->OpBox > 0;
    if (tier == kStartingTier) {
        const std::string& bg = panelBackground(kStartingTier);
        if (Bg->picture != bg) Bg->picture.assign(bg);
        if (IdGrumb >= 1) setPortrait(keys::fighter(kStartingTier, IdGrumb));
    }
    // A leftover number whose fighter is owned is dropped so that the next reward draws afresh;
    // Tips at 1 or a nonzero Activ holds the number.
    if (owned(portrait_) && Tips == 0.0f && tier >= 2 && tier <= 7 && ReawardTrof->Activ == 0) IdGrumb = 0;
    if (!opening) Tips = 0.0f;
    for (int k = 2; k <= kChromaticTier; ++k) {
        if (open->TipLutta != static_cast<float>(k) || !opening || Tips != 0.0f) continue;
        Rande = static_cast<float>(k);
        // Each reward draws its own fighter: a number left from an earlier reward (of another tier, or
        // given by the hub) is never reused.
        if (IdGrumb == 0 || !drawnForBox_) {
            IdGrumb = drawMissing(k);
            drawnForBox_ = true;
            // The panel shows them once the box has burst: made meanwhile.
            if (const keys::Fighter* drawn = IdGrumb != 0 ? keys::fighter(k, IdGrumb) : nullptr) {
                hints_->add(*iconNode_, drawn->id);
                hints_->add(*bgNode_, panelBackground(k));
            }
        }
    }
    // A fighter drawn above reaches the portrait only below, so it is granted on the following
    // frame; a starting-tier portrait, set earlier in this call, is granted at once. Storing
    // ownership makes the test fail afterwards, so the grant is not repeated.
    if (portrait_ && !owned(portrait_)) unlock(*portrait_);
    const int shownTier = tierOf(Rande);
    if (shownTier >= 2 && shownTier <= 7) {
        const std::string& bg = panelBackground(shownTier);
        if (Bg->picture != bg) Bg->picture.assign(bg);
        if (IdGrumb != 0) setPortrait(keys::fighter(shownTier, IdGrumb));
    }
    if (Activ) Activ->interactable = ReawardTrof->Sobytie >= 1.0f;
    if (closeGroup_) closeGroup_->setActive(ReawardTrof->Sobytie >= 1.0f);
    if (shade_) shade_->setActive(ReawardTrof->Sobytie >= 1.0f);
}

void NevGrumb::Activs() {
    if (open->Scip != 0.0f) return;
    // Sobytie must be read before it is cleared below: exactly 1 moves the reward level on,
    // another value closes the panel without doing so.
    if (ReawardTrof->Sobytie == 1.0f) ReawardTrof->LvlReawerd += 1.0f;
    ReawardTrof->Slids = false;
    Grumb->rePoint = true;
    ReawardTrof->Sobytie = 0.0f;
    ReawardTrof->Activ = 0.0f;
}

void NevGrumb::Scip() {
    open->Scip = 0.0f;
}

void NevGrumb::Scroll() {
    playEffect(services_, Clips[0]);
}

// Index 0 is the scroll sound, so here it can stand for no sound: tier 3 plays clip 2, while a
// tier outside 1..6 plays nothing.
void NevGrumb::Range() {
    const int tier = tierOf(Rande);
    size_t clip = 0;
    if (tier == 1) clip = 1;
    if (tier == 2 || tier == 3) clip = 2;
    if (tier == 4 || tier == 5) clip = 3;
    if (tier == 6) clip = 4;
    if (clip != 0) playEffect(services_, Clips[clip]);
}

} // namespace grumb
