#include "progression/reward_trofei.h"

#include "boxes/box_kinds.h"
#include "boxes/nev_grumb.h"
#include "boxes/open_box.h"
#include "boxes/point_grumb.h"
#include "boxes/point_rewrd_float.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "fighters/profil_station.h"
#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "progression/bonus_reward.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace grumb {

namespace {

constexpr float kFromTheRoad = 1.0f;
constexpr float kFromAnotherSource = 2.0f;
// `Capsul` of power points from the road, and what a point is worth when no fighter can take it.
constexpr float kPointsFromTheRoad = 0.0f;
constexpr float kCoinsPerPoint = 2.0f;
// Values of Activ. The claim steps below act only on 1, so moving on to 2 ends them.
constexpr float kClaimAsked = 1.0f;
constexpr float kPresenting = 2.0f;
constexpr float kStartingTier = 1.0f;
constexpr float kTokenDoublers = 1.0f;

int boxOf(RoadReward reward) {
    switch (reward) {
    case RoadReward::Box:
        return boxes::kBox;
    case RoadReward::BigBox:
        return boxes::kBigBox;
    case RoadReward::MegaBox:
        return boxes::kMegaBox;
    default:
        return boxes::kNoBox;
    }
}

} // namespace

RewardTrofei::RewardTrofei(ControllerContext& context)
    : Icon(&context.image("Icon")), ObjectGrumbNew(&context.node("ObjectGrumbNew")),
      ObjectMani(&context.node("ObjectMani")), RewerdGo(&context.node("RewerdGo")),
      RewerdBonus(&context.node("RewerdBonus")), RewerdPoint(&context.node("RewerdPoint")),
      Recrut(&context.node("Recrut")), Slid(&context.slider("Slid")), store_(context.services.store),
      milestone_(store_.slot(keys::LvlReawerd)), log_(context.services.log) {
    if (context.optionalNode("SlidTxt")) SlidTxt = &context.text("SlidTxt");
    std::vector<std::string> problems;
    milestones_ = readRoadMilestones(context.value("Milestones"), context.stringList("MilestonePictures"), problems);
    if (milestones_.size() != static_cast<size_t>(kMilestoneCount))
        problems.push_back(fmt::format("value Milestones: needs {} milestones", kMilestoneCount));
    for (const std::string& p : problems) context.error(p);
    progress_.reserve(32);
    context.method("ActivReward", [this] { ActivReward(); });
}

void RewardTrofei::link(Scene& scene, std::vector<std::string>& errors) {
    TrofeiReturn = scene.require<Game>(errors, *this);
    NewGrumb = scene.require<NevGrumb>(errors, *this);
    OpBox = scene.require<OpenBox>(errors, *this);
    Bonus = scene.require<BonusReward>(errors, *this);
    PoitReward = scene.require<PointRewrdFloat>(errors, *this);
    Poinf = scene.require<PointGrumb>(errors, *this);
    Stas = scene.require<ProfilStation>(errors, *this);
}

// LvlReawerd counts from 1, so milestone 1 is entry 0. The result is null for 0, which means not
// read yet, and for kMilestoneCount + 1, which means all claimed; callers must test it.
const RoadMilestone* RewardTrofei::current() const {
    if (LvlReawerd < 1.0f || LvlReawerd > static_cast<float>(kMilestoneCount)) return nullptr;
    const size_t at = static_cast<size_t>(LvlReawerd) - 1;
    return at < milestones_.size() ? &milestones_[at] : nullptr;
}

// Only notes the request, which setUpClaim() carries out in update(). A press while Activ is not 0
// is ignored, so a second claim cannot start over a running one.
void RewardTrofei::ActivReward() {
    if (TrofeiReturn->RealTrofei >= MaxTrofeiReaward && Activ == 0.0f) Activ = kClaimAsked;
}

void RewardTrofei::payPointsAsCoins(float points) {
    // Once: every entry of the picker asks in the frame it finds no fighter to take the points.
    if (SobytiePoit != 1.0f) return;
    // A road milestone that paid its points as coins and stayed claimable would pay again and again.
    SobytieMani = Capsul == kPointsFromTheRoad ? kFromTheRoad : kFromAnotherSource;
    Mani = kCoinsPerPoint * points;
    Activ = kPresenting;
    SobytiePoit = 0.0f;
    Capsul = kPointsFromTheRoad;
}

void RewardTrofei::showPanels() {
    // While a box is being opened, no panel is opened or closed here; the signals wait until it is
    // done.
    if (OpBox->OpBox != boxes::kNoBox) return;
    // Without the Slids test, Scip would be forced back to 1 on every frame in which the fighter
    // is shown.
    if (Sobytie >= 1.0f && !Slids) {
        ObjectGrumbNew->setActive(true);
        // The panel cannot be closed before its reveal has finished.
        OpBox->Scip = 1.0f;
        Slids = true;
    }
    if (Sobytie == 0.0f) ObjectGrumbNew->setActive(false);
    if (SobytieMani > 0.0f) ObjectMani->setActive(true);
    if (SobytieMani == 0.0f) ObjectMani->setActive(false);
    if (SobytieBonus > 0.0f) RewerdBonus->setActive(true);
    if (SobytieBonus == 0.0f) RewerdBonus->setActive(false);
    // PointReward at 0 means that no fighter has been chosen yet; after the choice the picker must
    // not open again.
    if (SobytiePoit == 1.0f && Poinf->PointReward == 0.0f) {
        RewerdPoint->setActive(true);
        // From here the picker, not the lock, holds the reward.
        Activ = 0.0f;
    }
    // Capsul marks points that did not come from the road. Clearing it here keeps the mark from
    // sticking to later road points, which pendingPoints() must not keep.
    if (SobytiePoit == 0.0f) {
        RewerdPoint->setActive(false);
        Capsul = 0.0f;
    }
}

void RewardTrofei::readStoredMilestone() {
    // 0 stands for not read yet, so the stored value is taken over once and the field leads from
    // then on.
    if (LvlReawerd != 0.0f) return;
    const float stored = store_.getFloat(milestone_);
    // A damaged value would stop the road for good: below the first milestone it starts over at 1,
    // beyond the end it counts as all claimed; a fraction keeps its milestone.
    if (!std::isfinite(stored) || stored < 1.0f) {
        log_.warning("trophy road: stored milestone is not a milestone; the road starts at milestone 1");
        LvlReawerd = 1.0f;
    } else if (stored > static_cast<float>(kMilestoneCount + 1)) {
        log_.warning("trophy road: stored milestone is beyond the last; every milestone counts as claimed");
        LvlReawerd = static_cast<float>(kMilestoneCount + 1);
    } else {
        LvlReawerd = std::floor(stored);
    }
}

void RewardTrofei::lookUpMilestone() {
    const RoadMilestone* m = current();
    // Past the last milestone the icon and both thresholds keep their last values.
    if (!m) return;
    if (Icon->picture != m->picture) Icon->picture = m->picture;
    MaxTrofeiReaward = m->trophies;
    // The threshold of the milestone before, where the progress bar starts: at milestone 3 this is
    // entry 1. Milestone 1 has none before it, so the field is left alone.
    if (LvlReawerd >= 2.0f) GrozTrofeiReaward = milestones_[static_cast<size_t>(LvlReawerd) - 2].trophies;
}

void RewardTrofei::setUpClaim() {
    // Needs lookUpMilestone() to have run first, so that the threshold belongs to the current
    // milestone. While Activ stays 1 this is repeated each frame, which is why the cases assign
    // values and do not add to them.
    if (TrofeiReturn->RealTrofei < MaxTrofeiReaward || Activ != kClaimAsked) return;
    const RoadMilestone* m = current();
    if (!m) return;
    switch (m->reward) {
    case RoadReward::Box:
    case RoadReward::BigBox:
    case RoadReward::MegaBox:
        // One claim starts one opening.
        if (SobytieCase == 0.0f) {
            OpBox->OpBox = boxOf(m->reward);
            // The kind is used without a null test; the three cases above ensure that boxOf()
            // returns a real box.
            OpBox->Taps = boxes::boxKind(OpBox->OpBox)->firstStage;
            SobytieCase = 1.0f;
        }
        break;
    // Capsul is not set here, which tells pendingPoints() that these points come from the road.
    case RoadReward::PowerPoints:
        PoitReward->Point = m->amount;
        SobytiePoit = 1.0f;
        break;
    case RoadReward::Coins:
        Mani = m->amount;
        SobytieMani = kFromTheRoad;
        break;
    case RoadReward::TokenDoublers:
        Bonus->Tips = kTokenDoublers;
        Bonus->RewarFloaty = m->amount;
        SobytieBonus = kFromTheRoad;
        break;
    case RoadReward::Fighter:
        NewGrumb->Rande = kStartingTier;
        NewGrumb->IdGrumb = m->fighter;
        Sobytie = kFromTheRoad;
        break;
    }
}

void RewardTrofei::claimBookkeeping() {
    if (Activ != kClaimAsked) return;
    if (SobytieMani == 1.0f) Activ = kPresenting;
    if (SobytieCase == 1.0f) {
        const int box = OpBox->OpBox;
        if (box >= boxes::kBox && box <= boxes::kMegaBox) Stas->StatiProgres[keys::openedStat(box)] += 1.0f;
        Activ = kPresenting;
    }
}

void RewardTrofei::showProgress() {
    const float trophies = TrofeiReturn->RealTrofei;
    // The bar covers only the stretch between two milestones. With thresholds 100 and 160 and 130
    // trophies it stands at 30 of 60, while the text reads 130/160.
    Slid->maxValue = MaxTrofeiReaward - GrozTrofeiReaward;
    Slid->value = trophies - GrozTrofeiReaward;
    if (!SlidTxt || (trophies == shownTrophies_ && MaxTrofeiReaward == shownThreshold_)) return;
    shownTrophies_ = trophies;
    shownThreshold_ = MaxTrofeiReaward;
    progress_.assign(NumberText(trophies).view());
    progress_.push_back('/');
    progress_.append(NumberText(MaxTrofeiReaward).view());
    SlidTxt->set(progress_);
}

void RewardTrofei::start() {
    // A reward shown when the game was closed comes back on screen: its source (a calendar day, a
    // pass slot, an event day, an advertisement) has already marked it as given.
    keptMani_ = store_.getFloat(keys::PendingMani);
    keptBonus_ = store_.getFloat(keys::PendingBonus);
    keptBonusTips_ = static_cast<float>(store_.getInt(keys::PendingBonusTips));
    // An unusable amount is not shown, but it stays in keptMani_, so lateUpdate() sees the
    // difference and overwrites it in the store.
    if (keptMani_ > 0.0f && std::isfinite(keptMani_)) {
        Mani = keptMani_;
        SobytieMani = kFromAnotherSource;
        Activ = kPresenting;
        log_.info("reward hub: coins given before the last close are shown again");
    }
    // A bonus comes back only with a type of 1 or 2; an amount without its type could not be
    // presented.
    const bool knownTips = keptBonusTips_ == 1.0f || keptBonusTips_ == 2.0f;
    if (keptBonus_ > 0.0f && std::isfinite(keptBonus_) && knownTips) {
        Bonus->Tips = keptBonusTips_;
        Bonus->RewarFloaty = keptBonus_;
        SobytieBonus = kFromAnotherSource;
        Activ = kPresenting;
        log_.info("reward hub: a bonus given before the last close is shown again");
    }
    // Power points come back to the picker; the player chooses their fighter again.
    keptPoint_ = store_.getFloat(keys::PendingPoint);
    if (keptPoint_ > 0.0f && std::isfinite(keptPoint_)) {
        PoitReward->Point = keptPoint_;
        SobytiePoit = 1.0f;
        // Any value but 0 makes pendingPoints() go on keeping these points while they wait in the
        // picker.
        Capsul = kFromAnotherSource;
        log_.info("reward hub: power points given before the last close are offered again");
    }
}

float RewardTrofei::pendingPoints() const {
    // Waiting in the picker for a choice (points from the road wait unkept: the milestone is claimable).
    if (SobytiePoit == 1.0f && Capsul != 0.0f && Poinf->PointReward == 0.0f) return PoitReward->Point;
    // Chosen and being counted into the fighter: what is left to count (a box's items are its own).
    if (OpBox->OpBox == boxes::kNoBox && Poinf->PointReward != 0.0f) return std::max(0.0f, Poinf->RespecPoint);
    return 0.0f;
}

// Compares the live rewards with the last kept values and writes only on a change, not on every
// frame.
void RewardTrofei::lateUpdate() {
    // A road reward on screen is not kept: its milestone is still unclaimed and can be claimed again.
    // Once its panel is closed the road has advanced, so from then on it is kept until credited.
    const float mani = SobytieMani == kFromTheRoad ? 0.0f : Mani;
    if (mani != keptMani_) {
        keptMani_ = mani;
        store_.setFloat(keys::PendingMani, mani);
    }
    const float bonus = SobytieBonus == kFromTheRoad ? 0.0f : Bonus->RewarFloaty;
    // Without an amount the type is cleared as well, so the stored pair stays consistent for
    // start().
    const float tips = bonus > 0.0f ? Bonus->Tips : 0.0f;
    if (bonus != keptBonus_ || tips != keptBonusTips_) {
        keptBonus_ = bonus;
        keptBonusTips_ = tips;
        store_.setFloat(keys::PendingBonus, bonus);
        store_.setInt(keys::PendingBonusTips, static_cast<int>(tips));
    }
    const float points = pendingPoints();
    if (points != keptPoint_) {
        keptPoint_ = points;
        store_.setFloat(keys::PendingPoint, points);
    }
}

// The order matters. showPanels() comes first and acts on signals from earlier, and the milestone
// has to be read before it is written back and looked up. Claim, bookkeeping and progress then use
// the values just looked up.
void RewardTrofei::update(float) {
    // A profile without a stored milestone begins at 1, which also makes readStoredMilestone()
    // skip its read.
    if (!store_.has(milestone_)) LvlReawerd = 1.0f;
    showPanels();
    readStoredMilestone();
    // Writing before the read above would replace the player's stored milestone with 0.
    store_.setFloat(milestone_, LvlReawerd);
    RewerdGo->setActive(TrofeiReturn->RealTrofei >= MaxTrofeiReaward &&
                        LvlReawerd <= static_cast<float>(kMilestoneCount));
    lookUpMilestone();
    setUpClaim();
    // Only kMilestoneCount + 1 gets here, so Recrut stays visible while the last milestone is
    // unclaimed.
    if (LvlReawerd > static_cast<float>(kMilestoneCount)) Recrut->setActive(false);
    claimBookkeeping();
    showProgress();
}

} // namespace grumb
