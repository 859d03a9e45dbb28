// The capsule, the fourth kind of opening: a single reveal of one of seven rewards. Three of them are
// a box, a big box or a mega box, which then open as usual; the others are coins, gems, token doublers
// and power points for a fighter the player picks. A capsule gives no coins, experience or luck of its
// own and does not count toward the interstitial.

#include "boxes/box_kinds.h"
#include "boxes/box_signals.h"
#include "boxes/open_box.h"
#include "boxes/point_rewrd_float.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "fighters/profil_station.h"
#include "platform/profile_store.h"
#include "platform/random.h"
#include "progression/reward_trofei.h"
#include "ui/controller_context.h"
#include "ui/node.h"

namespace grumb {

namespace {

enum CapsuleReward { kNone = 0, kBoxReward, kBigBoxReward, kMegaBoxReward, kCoins, kGems, kDoublers, kPowerPoints };

struct RollRange {
    float lo;
    float hi;
};
// The roll ranges of rewards 1..7, both ends included; a later range wins where two meet.
constexpr std::array<RollRange, 7> kRanges = {{{75, 100}, {60, 75}, {56, 60}, {44, 56}, {37, 44}, {20, 37}, {0, 20}}};

constexpr boxes::IntRange kGoldAmount{60, 200};
constexpr boxes::IntRange kGemAmount{5, 20};
constexpr boxes::IntRange kDoublerAmount{100, 350};
constexpr boxes::IntRange kPointAmount{25, 75};

constexpr int kStageClosed = 2;
constexpr int kStageShown = 1;
constexpr int kStageClosing = 0;

} // namespace

int OpenBox::capsuleReward(float roll) {
    int reward = kNone;
    for (size_t i = 0; i < kRanges.size(); ++i)
        if (roll >= kRanges[i].lo && roll <= kRanges[i].hi) reward = static_cast<int>(i) + 1;
    return reward;
}

void OpenBox::linkCapsule(ControllerContext& context) {
    const std::vector<std::string> pictures = context.stringList("CapsulePictures");
    if (pictures.size() != capsulePictures_.size()) {
        context.error("pictures CapsulePictures: needs the pictures of the seven capsule rewards");
        return;
    }
    for (size_t i = 0; i < pictures.size(); ++i) capsulePictures_[i] = pictures[i];
}

void OpenBox::runCapsule() {
    Shot = static_cast<float>(capsuleReward(WatShot));
    if (Taps == kStageClosed) {
        CapsulaObj->setActive(true);
        if (AniCapsula.get() == 1.0f) {
            Sps->setActive(true);
            keepPlaying(*SpsAni, flashClip_);
        }
        if (Spas1->Spas == 1.0f) Taps = kStageShown;
        // Drawn every frame until the reveal; the draw of the reveal's frame is the one kept.
        WatShot = random_.range(0.0f, 100.0f);
        CapGold = static_cast<float>(random_.range(kGoldAmount.lo, kGoldAmount.hi));
        CapGem = static_cast<float>(random_.range(kGemAmount.lo, kGemAmount.hi));
        CapJet = static_cast<float>(random_.range(kDoublerAmount.lo, kDoublerAmount.hi));
        CapOps = static_cast<float>(random_.range(kPointAmount.lo, kPointAmount.hi));
    }
    if (Taps == kStageShown) {
        // The picture follows the roll kept at the reveal, from its very frame.
        Shot = static_cast<float>(capsuleReward(WatShot));
        Sps->setActive(false);
        Spas1->Spas = 0.0f;
        const int reward = static_cast<int>(Shot);
        if (reward >= kBoxReward && reward <= kPowerPoints) {
            const std::string& picture = capsulePictures_[static_cast<size_t>(reward - 1)];
            if (ImCaps->picture != picture) ImCaps->picture = picture;
        }
        const float amounts[] = {CapGold, CapGem, CapJet, CapOps};
        const bool hasAmount = reward >= kCoins;
        TextAllObj->setActive(hasAmount);
        if (hasAmount) TextAll->set(NumberText(amounts[reward - kCoins]).view());
        ShotReward->setActive(true);
    }
    if (Taps == kStageClosing) {
        But->setActive(false);
        ShotReward->setActive(false);
        Scip = 0.0f;
        AniCapsula.set(0.0f);
        CapsulaObj->setActive(false);
        applyCapsuleReward();
    }
}

void OpenBox::applyCapsuleReward() {
    auto& stats = Statis->StatiProgres;
    const int reward = static_cast<int>(Shot);
    Shot = 0.0f;
    switch (reward) {
    case kBoxReward:
    case kBigBoxReward:
    case kMegaBoxReward: {
        // The box opens with the ordinary sequence from the next frame on.
        const int kind = reward; // the rewards 1..3 are the box kinds 1..3
        stats[static_cast<size_t>(kind - 1)] += 1.0f;
        OpBox = kind;
        Taps = boxes::boxKind(kind)->firstStage;
        return;
    }
    case kCoins:
        Games->add(Currency::Coins, CapGold);
        stats[keys::kCoinsStat] += CapGold;
        break;
    case kGems:
        Games->add(Currency::Gems, CapGem);
        stats[keys::kGemsStat] += CapGem;
        break;
    case kDoublers:
        Games->add(Currency::Doublers, CapJet);
        break;
    case kPowerPoints:
        // The player picks the fighter; the trophy road does not move on for these points.
        if (Pointes) Pointes->Point = CapOps;
        Rewarde->SobytiePoit = 1;
        Rewarde->Capsul = 1;
        break;
    default:
        break;
    }
    OpBox = boxes::kNoBox;
    Taps = 0;
}

void OpenBox::capsuleTap() {
    if (Taps == kStageClosed && AniCapsula.get() == 0.0f) AniCapsula.set(1.0f);
    if (Taps <= kStageShown && Scip == 0.0f) {
        Scip = 1.0f;
        Taps -= 1;
    }
}

} // namespace grumb
