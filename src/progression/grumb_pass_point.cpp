/*
 * Runs one cell of the pass ladder: it shows the cell's two rewards, works out whether each can be
 * claimed, and hands a reward over when its slot is tapped. `configure` supplies the rewards and
 * `buildKeys` ties both slots to the current season; `update` then reads the shared pass keys,
 * draws the slots, revises the claim states and rests on the alarm. A slot's state is 0 while out
 * of reach, 1 when claimable and 2 once claimed, and `ButtonReward` accepts only state 1. The
 * cells share the season, the level and two cursors, one per track, that mark which cell may
 * pulse. The controllers that receive rewards have to be set before a tap arrives.
 */
#include "progression/grumb_pass_point.h"

#include "boxes/nev_grumb.h"
#include "boxes/open_box.h"
#include "boxes/point_rewrd_float.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/sound.h"
#include "fighters/card_parts.h"
#include "fighters/profil_station.h"
#include "platform/input.h"
#include "platform/profile_store.h"
#include "platform/saturating.h"
#include "platform/services.h"
#include "platform/system_info.h"
#include "progression/bonus_reward.h"
#include "progression/grumb_pass_stadion.h"
#include "progression/pass_cell_keys.h"
#include "progression/pass_keys.h"
#include "progression/reward_trofei.h"
#include "ui/animation.h"
#include "ui/node.h"
#include "ui/wake_alarm.h"

namespace grumb {

namespace {

constexpr Color kOutlineBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kOutlineOrange{240.0f / 255.0f, 116.0f / 255.0f, 36.0f / 255.0f, 1.0f};

// What a box kind starts: the opening's kind and its taps, as a box store offer does.
constexpr int kBoxTaps[4] = {4, 5, 8, 2};

// Indexes `look_.pictureRects`, so the rectangles there must follow this order.
enum PictureRect { kPaidBox, kPaidAmount, kPaidSpecial, kFreeBox, kFreePoints, kFreeAmount };

// An index outside the list keeps the present picture. The comparison avoids assigning a string
// that is already there.
void setPicture(ImageComponent& image, const std::vector<std::string>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    const std::string& picture = list[static_cast<size_t>(index)];
    if (image.picture != picture) image.picture = picture;
}

// A rectangle is stored as width, height, x, y.
void placePicture(Node& node, const std::array<float, 4>& rect) {
    node.setSize({rect[0], rect[1]});
    node.setPosition({rect[2], rect[3]});
}

// Plays `clip` unless the player plays it already. `seen` remembers the clip found under that name,
// so that a steady frame compares pointers only.
template <typename Seen> void playOnce(Node& player, const char* clip, Seen& seen) {
    if (!player.animation) return;
    const AnimationClip* current = player.animation->current;
    // Both the clip and the name must match: the clip shows that nobody switched the player
    // meanwhile, the name that the caller still wants the same one.
    if (current && current == seen.clip && clip == seen.name) return;
    // Comparing by name keeps a clip that is already running from being started over when only the
    // remembered pointers were out of date.
    if (!current || current->name != clip) playClip(player, clip);
    seen.clip = player.animation->current;
    seen.name = clip;
}

// Boxes are tested first, then kinds with an amount; what is left, such as the season's fighter,
// takes the special rectangle.
int rectForPaid(int kind) {
    if (kind <= kPassCapsule) return kPaidBox;
    if (passKindHasAmount(kind)) return kPaidAmount;
    return kPaidSpecial;
}

int rectForFree(int kind) {
    if (kind <= kPassCapsule) return kFreeBox;
    if (kind == kPassPowerPoints) return kFreePoints;
    return kFreeAmount;
}

// The group in which the season's fighter is looked up, the same as the 7 written to
// `NewGrumbs->Rande` on a claim.
constexpr int kChromaticTier = 7;

} // namespace

GrumbPassPoint::GrumbPassPoint(Services& services, const PassCellLook& look, PassCellKeys& keys, WakeAlarm& alarm,
                               CardParts& parts, int level, bool seasonAdvance)
    : FreeTransform(&parts.node("Free/Image")), PassTransform(&parts.node("Pass/Image")),
      coliderFree(&parts.node("Free")), coliderPass(&parts.node("Pass")), TxtLvlReward(&parts.text("Marker/Text")),
      FinalValueBox(&parts.text("Pass/Banked/Text")), ImFree(&parts.image("Free/Bg")),
      ImFreeReward(&parts.image("Free/Image")), ImFreeReur(&parts.image("Free/Resuc")), ImPoint(&parts.image("Marker")),
      ImPass(&parts.image("Pass/Bg")), ImPassReward(&parts.image("Pass/Image")),
      ImPassResur(&parts.image("Pass/Resuc")), PointOut(&parts.image("Marker/Outline")), ObjPass(&parts.node("Pass")),
      ObjPassResuc(&parts.node("Pass/Resuc")), ObjPassBlocc(&parts.node("Pass/Blocc")),
      ObjFreeResuc(&parts.node("Free/Resuc")), ObjGalFree(&parts.node("Free/Gal")), ObjGalPass(&parts.node("Pass/Gal")),
      FinalValueBoxObj(&parts.node("Pass/Banked")), LvlReward(level), aniFree(&parts.node("Free")),
      aniPass(&parts.node("Pass")), services_(services), store_(services.store), keys_(keys), alarm_(alarm),
      look_(look), seasonAdvance_(seasonAdvance) {
    // The level label is the cell's own number; cell 0 shows none.
    if (LvlReward > 0)
        TxtLvlReward->set(NumberText(static_cast<float>(LvlReward)).view());
    else
        TxtLvlReward->set("");
    // Only `showBankedBoxes` turns the count on again, and only in the cell just past the last
    // reward level.
    FinalValueBoxObj->setActive(false);
    bankedText_.reserve(16);
}

// Without a paid reward the paid kind and value become 0, whatever the row holds. The table values
// are kept apart from `TipRewardPass`, because `buildKeys` may replace the reward for a particular
// season.
void GrumbPassPoint::configure(const PassLevelRewards& rewards) {
    TipRewardFree = rewards.freeKind;
    RewardValueFree = rewards.freeValue;
    PassActiv = rewards.paid;
    tablePaidKind_ = rewards.paid ? rewards.paidKind : 0;
    tablePaidValue_ = rewards.paid ? rewards.paidValue : 0;
    TipRewardPass = tablePaidKind_;
    RewardValuePass = tablePaidValue_;
    // Before the first `update` no season is known and that step builds the keys. Later the keys
    // must be rebuilt here, so that the replacement of a missing fighter is applied to the new
    // rewards.
    if (keySeason_ >= 0) buildKeys(keySeason_);
    wake();
}

void GrumbPassPoint::setOnView(bool onView) {
    // A cell off the view leaves its pictures as they were: coming back it shows them afresh.
    if (onView != onView_) wake();
    onView_ = onView;
    // Hides the cell through opacity alone: `update` skips the pictures of a cell off the view but
    // still handles its claim states and cursors.
    if (host) host->opacity = onView ? 1.0f : 0.0f;
}

// Switches the cell to a season. Slot keys carry level, season and track, so a new season has
// claim states of its own; clearing `statesRead_` makes `update` read them instead of keeping the
// old season's.
void GrumbPassPoint::buildKeys(int season) {
    keySeason_ = season;
    freeSlot_ = keys_.watched(passRewardStateKey(LvlReward, season, false));
    passSlot_ = keys_.watched(passRewardStateKey(LvlReward, season, true));
    statesRead_ = false;
    goldKey_ = keys::passGoldKey(season);
    // Seasons published after the last one with its own chromatic fighter give a mega box there.
    const bool noFighter = tablePaidKind_ == kPassSeasonFighter && !keys::fighter(kChromaticTier, season + 1);
    // Starts from the table's values and not from the current reward, so a switch back to a season
    // that has a fighter restores it. Season 5, for example, looks for fighter 6.
    TipRewardPass = noFighter ? kPassMegaBox : tablePaidKind_;
    RewardValuePass = noFighter ? 1 : tablePaidValue_;
}

// A claim needs exactly one finger on the screen; a development build accepts any number,
// including none.
bool GrumbPassPoint::oneFinger() const {
    return services_.input.touchCount() == 1 || services_.system.developmentBuild;
}

void GrumbPassPoint::developmentReset() {
    // Only the development build: a player's keyboard must never wipe the pass.
    if (!services_.system.developmentBuild || !services_.input.keyHeld(Key::LeftControl)) return;
    // Season, level and cursors are shared by the ladder, but the two slots belong to this cell,
    // so the other cells clear theirs in their own steps while the key is held.
    store_.setInt(keys::LvlGrumbPass, 0);
    store_.setInt(keys::LvlRewardPass, 0);
    store_.setInt(freeSlot_, 0);
    store_.setInt(passSlot_, 0);
    store_.setInt(goldKey_, 0);
    store_.setInt(keys::FreeAnims, 0);
    store_.setInt(keys::PassAnims, 0);
}

void GrumbPassPoint::update(float) {
    keys_.refresh();
    // The slot keys must exist before `developmentReset`, which writes through them.
    if (keySeason_ < 0) buildKeys(keys_.season());
    developmentReset();
    // Reads the shared keys again, so a reset just made is seen in this same step.
    keys_.refresh();

    LvlGrumbPass = keys_.season();
    // Covers a season that moved on or was reset to 0: the keys are replaced before the claim
    // states are read, so a state is not taken from the wrong season.
    if (LvlGrumbPass != keySeason_) buildKeys(LvlGrumbPass);
    LvlRewardPass = keys_.level();
    // Unchanged watched keys: the claim states are what this cell last read or wrote.
    if (!statesRead_ || keys_.changes() != seenChanges_) {
        TipRewardStadionFree = store_.getInt(freeSlot_);
        TipRewardStadionPass = store_.getInt(passSlot_);
        statesRead_ = true;
    }
    GrumbPassActivGold = keys_.gold();
    PlayAnimsFree = keys_.freeAnims();
    PlayAnimsPass = keys_.passAnims();

    if (onView_) {
        setPicture(*ImFree, look_.FreeSprit, TipRewardStadionFree);
        setPicture(*ImPass, look_.PassSprit, TipRewardStadionPass);
    }

    // Pulses, and the cursors walking over claimed slots, one cell a frame.
    const bool freeFirst = PlayAnimsFree == LvlReward;
    // A cursor waits on its cell until the slot is claimed. With the free cursor at 5 and cell 5
    // in state 1, cell 5 pulses; once its state is 2 the cursor goes to 6 and cell 6 takes over.
    aniFreeBuls = freeFirst && LvlReward <= kLastRewardLevel && TipRewardStadionFree == 1;
    playOnce(*aniFree, aniFreeBuls ? "PsFree" : "PsFreeStop", freePulse_);
    if (freeFirst && TipRewardStadionFree == 2) keys_.setFreeAnims(addSaturating(PlayAnimsFree, 1));
    const bool passFirst = PlayAnimsPass == LvlReward;
    aniPassBuls = passFirst && LvlReward <= kLastRewardLevel && TipRewardStadionPass == 1;
    playOnce(*aniPass, aniPassBuls ? "PsPass" : "PsPassStop", passPulse_);
    if (passFirst && TipRewardStadionPass == 2) keys_.setPassAnims(addSaturating(PlayAnimsPass, 1));

    // Draws the states read at the top of the step. A change made by the two calls below appears
    // with the cell's next step.
    if (onView_) showSlots();
    updateClaimStates();
    showBankedBoxes();
    seenChanges_ = keys_.changes();
    restOn(alarm_);
}

void GrumbPassPoint::showSlots() {
    placePicture(*PassTransform, look_.pictureRects[static_cast<size_t>(rectForPaid(TipRewardPass))]);
    placePicture(*FreeTransform, look_.pictureRects[static_cast<size_t>(rectForFree(TipRewardFree))]);
    // The lock covers paid slots until the pass is bought; the cells past the last reward level do
    // not show it.
    ObjPassBlocc->setActive(GrumbPassActivGold != 1 && LvlReward <= kLastRewardLevel);

    const bool freeClaimed = TipRewardStadionFree == 2;
    ObjGalFree->setActive(freeClaimed);
    // A claimed slot gets a tap area of zero size, so it takes no more touches.
    coliderFree->setSize(freeClaimed ? Vec2{} : look_.freeTapSize);
    const bool passClaimed = TipRewardStadionPass == 2;
    ObjGalPass->setActive(passClaimed);
    coliderPass->setSize(passClaimed ? Vec2{} : look_.passTapSize);

    // The fighter's picture depends on the season, the others on the reward kind, hence the
    // separate lists.
    if (TipRewardPass == kPassSeasonFighter)
        setPicture(*ImPassReward, look_.RewardGrumbSprit, LvlGrumbPass);
    else
        setPicture(*ImPassReward, look_.RewardSprit, TipRewardPass);
    setPicture(*ImFreeReward, look_.RewardSprit, TipRewardFree);

    // The cell of the current level counts as reached: at level 5, cells 0 to 5 are lit.
    const bool attained = LvlRewardPass >= LvlReward;
    setPicture(*ImPoint, look_.PointSprit, attained ? 1 : 0);
    PointOut->color = attained ? kOutlineOrange : kOutlineBlack;

    auto badge = [this](Node& object, ImageComponent& image, int kind) {
        // Relies on the kinds from coins to power points being consecutive; coins take entry 0 of
        // `ResurSprite`.
        const bool shown = kind >= kPassCoins && kind <= kPassPowerPoints;
        object.setActive(shown);
        if (shown) setPicture(image, look_.ResurSprite, kind - kPassCoins);
    };
    badge(*ObjFreeResuc, *ImFreeReur, TipRewardFree);
    badge(*ObjPassResuc, *ImPassResur, TipRewardPass);
}

void GrumbPassPoint::updateClaimStates() {
    // Works on copies, so the store is written only when a state really differs from the one last
    // read.
    int freeState = TipRewardStadionFree;
    int passState = TipRewardStadionPass;
    if (LvlRewardPass < LvlReward) {
        // A claimed reward stays claimed: claiming banked big boxes lowers the level below cell 71
        // (and the next level regains it), which must not offer its rewards again.
        if (freeState != 2) freeState = 0;
        if (passState != 2) passState = 0;
    } else {
        if (freeState == 0 || freeState == 1) freeState = 1;
        // A paid slot opens only with the gold pass. Without it a state of 0 stays 0 even after
        // the level is reached, and opens on a step after the purchase.
        if (GrumbPassActivGold == 1 && (passState == 0 || passState == 1)) passState = 1;
    }
    // A cell with no paid reward counts as claimed, so the paid cursor walks past it instead of
    // waiting for a claim that cannot come.
    if (!PassActiv) {
        ObjPass->setActive(false);
        passState = 2;
    }
    if (freeState != TipRewardStadionFree) store_.setInt(freeSlot_, freeState);
    if (passState != TipRewardStadionPass) store_.setInt(passSlot_, passState);
    TipRewardStadionFree = freeState;
    TipRewardStadionPass = passState;
}

void GrumbPassPoint::showBankedBoxes() {
    // Levels beyond the last reward level are boxes in the bank: with a last level of 70, level 73
    // means 3 and level 70 means none.
    MegaBoxFinalSkok = LvlRewardPass > kLastRewardLevel ? LvlRewardPass - kLastRewardLevel : 0;
    if (LvlReward != kLastRewardLevel + 1 || seasonAdvance_) return;
    FinalValueBoxObj->setActive(MegaBoxFinalSkok >= 1);
    if (MegaBoxFinalSkok != shownBanked_) {
        shownBanked_ = MegaBoxFinalSkok;
        bankedText_.clear();
        bankedText_.push_back('x');
        bankedText_.append(NumberText(static_cast<float>(MegaBoxFinalSkok)).view());
        FinalValueBox->set(bankedText_);
    }
    // This slot can be claimed repeatedly, so the bank decides its state, replacing what
    // `updateClaimStates` has just set. It ends the step at 1 while boxes remain and at 0
    // otherwise, not at 2.
    const int state = MegaBoxFinalSkok > 0 ? 1 : 0;
    if (state != TipRewardStadionPass) store_.setInt(passSlot_, state);
    TipRewardStadionPass = state;
}

// `Id` 0 is the free slot and 1 the paid one. The state comes from the store and not from the
// members, so a second tap before the next step already sees the 2 written by the first.
void GrumbPassPoint::ButtonReward(int Id) {
    if (Id != 0 && Id != 1) return;
    const int state = Id == 0 ? store_.getInt(freeSlot_) : store_.getInt(passSlot_);
    if (state != 1 || !oneFinger()) return;
    // The banked count follows the level, which a claim lowers at once; the slot's state only on the
    // cell's next step.
    const bool banked = Id == 1 && TipRewardPass == kPassBigBox && LvlReward > kLastRewardLevel;
    // Level 71 over a last level of 70 holds one box. Claiming it lowers the level to 70, and
    // another tap before the next step stops here although the slot still reads 1.
    if (banked && store_.getInt(keys::LvlRewardPass) <= kLastRewardLevel) return;
    GPStadion->PanelBlocInt = 5;
    if (Id == 0) {
        store_.setInt(freeSlot_, 2);
        applyClaim(TipRewardFree, RewardValueFree, true);
        playEffect(services_, look_.claimSound);
        return;
    }
    // The advance reward leaves before `applyClaim`: its slot is not marked as claimed, since the
    // tap may end in nothing more than a warning.
    if (TipRewardPass == kPassSeasonAdvance) {
        advanceSeason();
        return;
    }
    applyClaim(TipRewardPass, RewardValuePass, false);
    // A banked box is paid for with one level, and its slot stays open for the next one; an
    // ordinary paid slot is closed for good with state 2.
    if (banked)
        store_.setInt(keys::LvlRewardPass, store_.getInt(keys::LvlRewardPass) - 1);
    else
        store_.setInt(passSlot_, 2);
    playEffect(services_, look_.claimSound);
}

// Passes the reward on by setting fields of the controllers that present it; the profile store is
// not written here. `freeTrack` matters only for power points.
void GrumbPassPoint::applyClaim(int kind, int value, bool freeTrack) {
    const float amount = static_cast<float>(value);
    switch (kind) {
    case kPassBox:
    case kPassBigBox:
    case kPassMegaBox:
    case kPassCapsule:
        // Openings count from one while kinds count from zero: a mega box, kind 2, becomes opening
        // 3 with 8 taps.
        OperBox->OpBox = kind + 1;
        OperBox->Taps = kBoxTaps[kind];
        Statis->StatiProgres[keys::openedStat(kind + 1)] += 1.0f;
        break;
    case kPassCoins:
        // Amounts are added, so coins still waiting there from an earlier claim are kept.
        TfRewards->Mani += amount;
        TfRewards->SobytieMani = 2.0f;
        TfRewards->Activ = 2.0f;
        break;
    case kPassGems:
        if (!TfRewards->Bonus) break;
        TfRewards->SobytieBonus = 2.0f;
        TfRewards->Bonus->Tips = 2.0f;
        TfRewards->Activ = 2.0f;
        TfRewards->Bonus->RewarFloaty += amount;
        Statis->StatiProgres[keys::kGemsStat] += amount;
        break;
    case kPassPowerPoints:
        Pointes->Point = amount;
        TfRewards->SobytiePoit = 1.0f;
        // Tells the receiver which track paid the points: 2 for the free one, 1 for the paid one.
        TfRewards->Capsul = freeTrack ? 2.0f : 1.0f;
        break;
    case kPassTokenDoublers:
        if (!TfRewards->Bonus) break;
        TfRewards->SobytieBonus = 2.0f;
        TfRewards->Bonus->Tips = 1.0f;
        TfRewards->Activ = 2.0f;
        TfRewards->Bonus->RewarFloaty += amount;
        break;
    case kPassSeasonFighter:
        NewGrumbs->Rande = 7.0f;
        // Season 0 gives fighter 1. Seasons without such a fighter do not get here, because
        // `buildKeys` has already turned their reward into a mega box.
        NewGrumbs->IdGrumb = LvlGrumbPass + 1;
        TfRewards->Sobytie = 2.0f;
        TfRewards->Activ = 2.0f;
        break;
    default:
        break;
    }
}

void GrumbPassPoint::advanceSeason() {
    // With no later season published there is nothing to advance to, and no warning to give.
    if (!GPStadion->nextSeasonPublished()) return;
    // The cursors stand in for a check of the individual slots, since each moves past a cell only
    // when its slot there is claimed.
    const bool allCollected =
        store_.getInt(keys::PassAnims) == kLastRewardLevel && store_.getInt(keys::FreeAnims) == kLastRewardLevel + 1;
    // Uncollected rewards hold the season back and open the warning; from here the season starts
    // only when both cursors have reached their ends.
    if (!allCollected) {
        GPStadion->WarbingObj->setActive(true);
        return;
    }
    GPStadion->startNextSeason();
}

} // namespace grumb
