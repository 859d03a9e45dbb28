// The running opening kept in the profile. It is written in the late step of every frame it changed:
// the frame that paid for or claimed it (the store, the trophy road, the pass, the calendar, the
// event, the capsule, a waiting box taking its turn), each stage it reaches and each item it grants,
// all in that frame's transaction; it goes in the frame the summary closes. At the next start the
// opening goes on at the stage it had reached: a closed box starts over (nothing of it was given
// yet), a revealed item shows again with the rest of its count-up, and the summary shows what the
// opening gave. Coins shown and not yet credited are credited at its end as usual.

#include "base/float_bits.h"
#include "boxes/box_kinds.h"
#include "boxes/nev_grumb.h"
#include "boxes/open_box.h"
#include "boxes/point_grumb.h"
#include "boxes/star_grumb.h"
#include "core/keys.h"
#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "progression/reward_trofei.h"

#include <algorithm>

namespace grumb {

namespace {

constexpr int kCapsuleClosed = 2;
constexpr float kPresenting = 2.0f;

const keys::Fighter* fighterAt(int indexPlusOne) {
    if (indexPlusOne < 1 || indexPlusOne > keys::kFighterCount) return nullptr;
    return &keys::fighters()[static_cast<size_t>(indexPlusOne - 1)];
}

int indexOf(const keys::Fighter* fighter) {
    return fighter ? fighter->index + 1 : 0;
}

float receivedPoints(const ProfileStore& store, const keys::Fighter& fighter) {
    return store.getFloat(fighter.key(keys::FighterKey::MAXopet));
}

// Whether the item of `slot` is a power-point item: a box has them only when its reward is power
// points, a big box's last one stands in for its reward item then.
bool powerPointSlot(int kindCode, const boxes::BoxKind& kind, float reward, int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= kind.pointItems.size()) return false;
    if (kindCode == boxes::kBox) return reward == boxes::kRewardPowerPoints;
    if (kindCode == boxes::kBigBox && static_cast<size_t>(slot) + 1 == kind.pointItems.size())
        return reward == boxes::kRewardPowerPoints;
    return true;
}

} // namespace

void OpenBox::readKeptOpening() {
    const std::string& line = store_.getString(keys::OpeningRun);
    if (line.empty()) return;
    std::optional<OpeningRecord> record = OpeningRecord::read(line);
    const bool known = record && (record->kind == 0 || record->kind == boxes::kCapsule || boxes::boxKind(record->kind));
    if (!known) {
        // Kept as it is until another opening replaces it, so nothing is thrown away unseen.
        services_.log.warning("box opening: the opening kept from the last run cannot be read; it is left aside");
        return;
    }
    kept_ = *record;
    hasKept_ = true;
    resume_ = record;
    services_.log.info("box opening: the opening that ran when the game closed goes on");
}

void OpenBox::resumeKeptOpening() {
    const OpeningRecord record = *resume_;
    resume_.reset();
    Gold = record.coins;
    if (record.kind == boxes::kNoBox) return;
    OpBox = record.kind;
    Taps = record.stage;
    if (record.source == OpeningRecord::kTrophyRoad) {
        // The milestone moves on when this opening ends, and the road waits for it meanwhile.
        Rewarde->SobytieCase = 1.0f;
        Rewarde->Activ = kPresenting;
    }
    if (record.kind == boxes::kCapsule) {
        if (Taps >= kCapsuleClosed) {
            Taps = kCapsuleClosed;
            return;
        }
        // Its reward was drawn at the reveal: the same one shows again.
        Taps = 1;
        WatShot = record.roll;
        CapGold = record.capsule[0];
        CapGem = record.capsule[1];
        CapJet = record.capsule[2];
        CapOps = record.capsule[3];
        return;
    }
    const boxes::BoxKind& kind = *boxes::boxKind(record.kind);
    if (Taps >= kind.firstStage) {
        // Still closed: nothing of it was given, so it starts over from the closed box.
        Taps = kind.firstStage;
        Gold = 0.0f;
        return;
    }
    Taps = std::max(Taps, 0);
    Shans = record.roll;
    TipLutta = record.reward;
    SkokGrumbVpal = record.left;
    sovl = record.roomMade == 1;
    FinalPost = record.finalPost;
    Scip = 0.0f;
    Ani = 0.0f;
    resumeItems(record, kind);
    resumePrize(record);
}

void OpenBox::resumeItems(const OpeningRecord& record, const boxes::BoxKind& kind) {
    for (size_t slot = 0; slot < OpeningRecord::kPickSlots; ++slot) {
        const keys::Fighter* fighter = fighterAt(record.picked[slot]);
        Poitos->GrumbSpaesh[slot] = fighter;
        Poitos->GrumbSpaeshRars[slot] = fighter ? fighter->tier : 0;
        Poitos->GrumbSpaeshId[slot] = fighter ? fighter->number : 0;
    }
    for (size_t slot = 0; slot < OpeningRecord::kPointSlots; ++slot) {
        Pointos[slot] = record.points[slot];
        const bool shown = slot < kind.pointItems.size() && Taps <= boxes::pointItemStage(kind, slot) &&
                           record.points[slot] > 0.0f && slot < OpeningRecord::kPickSlots;
        const keys::Fighter* fighter = shown ? fighterAt(record.picked[slot]) : nullptr;
        Spritec[slot] = fighter;
        Grumb[slot] = fighter ? static_cast<float>(fighter->tier) : 0.0f;
    }
    // The item on screen gets what its count-up had still to give.
    const int slot = kind.coinStage - 1 - Taps;
    const bool pointItem = powerPointSlot(OpBox, kind, TipLutta, slot);
    ScocPoint = pointItem ? record.itemPoints : 0.0f;
    if (ScocPoint <= 0.0f) return;
    const keys::Fighter* fighter = fighterAt(record.picked[static_cast<size_t>(slot)]);
    if (!fighter) return;
    const float counted = receivedPoints(store_, *fighter) - record.itemBase;
    Poitos->RespecPoint = std::max(0.0f, ScocPoint - std::max(0.0f, counted));
}

void OpenBox::resumePrize(const OpeningRecord& record) {
    const keys::Fighter* prize = fighterAt(record.prize);
    if (!prize) return;
    // Granted before the close: shown again, never drawn and granted a second time.
    if (boxes::isNewFighterReward(record.reward)) {
        everGrumb->resumeGranted(*prize);
    } else if (record.reward == boxes::kRewardStar) {
        StarGrumbs->resumeGranted(*prize);
    } else {
        return;
    }
    Spritec[7] = prize;
    Grumb[7] = static_cast<float>(prize->tier);
}

OpeningRecord OpenBox::currentRecord() const {
    OpeningRecord r;
    r.serial = kept_.serial;
    if (OpBox == boxes::kNoBox && Gold <= 0.0f) return r;
    const bool sameOpening = hasKept_ && kept_.kind == OpBox && Taps <= kept_.stage;
    if (!sameOpening && OpBox != boxes::kNoBox) r.serial = kept_.serial + 1;
    r.kind = OpBox;
    r.stage = Taps;
    r.source = Rewarde->SobytieCase == 1.0f ? OpeningRecord::kTrophyRoad : OpeningRecord::kAnySource;
    r.coins = Gold;
    if (OpBox == boxes::kCapsule) {
        // Until the reveal its reward is drawn afresh every frame: nothing of it is kept yet.
        r.coins = 0.0f;
        if (Taps < kCapsuleClosed) {
            r.roll = WatShot;
            r.capsule = {CapGold, CapGem, CapJet, CapOps};
        }
        return r;
    }
    const boxes::BoxKind* kind = boxes::boxKind(OpBox);
    if (!kind) return r;
    if (Taps >= kind->firstStage) {
        // The coins too are drawn afresh every frame until the box bursts.
        r.coins = 0.0f;
        return r;
    }
    r.left = SkokGrumbVpal;
    r.roomMade = sovl ? 1 : 0;
    r.roll = Shans;
    r.reward = TipLutta;
    r.finalPost = FinalPost;
    r.itemPoints = ScocPoint;
    for (size_t slot = 0; slot < OpeningRecord::kPickSlots; ++slot) r.picked[slot] = indexOf(Poitos->GrumbSpaesh[slot]);
    for (size_t slot = 0; slot < OpeningRecord::kPointSlots; ++slot) r.points[slot] = Pointos[slot];
    if (boxes::isNewFighterReward(TipLutta) && everGrumb->Tips == 1.0f) r.prize = indexOf(everGrumb->portrait());
    if (TipLutta == boxes::kRewardStar && StarGrumbs->Lolic == 1.0f) r.prize = indexOf(StarGrumbs->portrait());
    // The fighter's points before the item's count-up, taken on the item's first frame (the count-up
    // starts on a later one) and kept while the item is on screen.
    const int slot = kind->coinStage - 1 - Taps;
    if (ScocPoint > 0.0f && slot >= 0 && static_cast<size_t>(slot) < OpeningRecord::kPickSlots) {
        const bool sameItem = sameOpening && kept_.serial == r.serial && kept_.stage == Taps &&
                              floatBits(kept_.itemPoints) == floatBits(ScocPoint);
        const keys::Fighter* fighter = fighterAt(r.picked[static_cast<size_t>(slot)]);
        r.itemBase = sameItem ? kept_.itemBase : fighter ? receivedPoints(store_, *fighter) : 0.0f;
    }
    return r;
}

void OpenBox::keepOpening() {
    // A kept opening not yet taken up again stays as it was written.
    if (resume_) return;
    const OpeningRecord now = currentRecord();
    const bool running = now.kind != boxes::kNoBox || now.coins > 0.0f;
    if (!running) {
        if (hasKept_) store_.remove(keys::OpeningRun);
        hasKept_ = false;
        kept_ = OpeningRecord{};
        kept_.serial = now.serial;
        return;
    }
    if (hasKept_ && now == kept_) return;
    kept_ = now;
    hasKept_ = true;
    kept_.writeTo(keptLine_);
    store_.setString(keys::OpeningRun, keptLine_);
}

} // namespace grumb
