/*
 * Presents one bonus, plays its sound and ends it when the button is pressed. Tips and RewarFloaty
 * are the inputs: update compares them with the last shown pair and rebuilds the picture and text
 * only on a difference. SobytieBonus on the linked Reward decides whether the button works, so
 * link must have run before update or Botreward.
 */
#include "progression/bonus_reward.h"

#include "core/number_text.h"
#include "core/sound.h"
#include "progression/reward_trofei.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

namespace grumb {

namespace {
constexpr float kDoublers = 1.0f;
constexpr float kGems = 2.0f;
} // namespace

BonusReward::BonusReward(ControllerContext& context)
    : Icon(&context.image("Icon")), But(&context.button("But")), RewardTxt(&context.text("RewardTxt")),
      Clips(context.stringList("Clips")), services_(context.services), Kinds(context.stringList("Kinds")) {
    if (Kinds.size() != 2) context.error("pictures Kinds: needs the pictures of token doublers and gems");
    Kinds.resize(2);
    if (Clips.size() != 2) context.error("value Clips: needs two sounds (token doublers, gems)");
    Clips.resize(2);
    amountText_.reserve(32);
    context.method("Botreward", [this] { Botreward(); });
    context.method("pusk", [this] { pusk(); });
}

void BonusReward::link(Scene& scene, std::vector<std::string>& errors) {
    Reward = scene.require<RewardTrofei>(errors, *this);
}

void BonusReward::Botreward() {
    // Tested before the reset below, which would erase it. Any other positive value also enables
    // the button but leaves LvlReawerd as it is.
    if (Reward->SobytieBonus == 1.0f) Reward->LvlReawerd += 1.0f;
    Reward->SobytieBonus = 0.0f;
    Reward->Activ = 0.0f;
}

void BonusReward::pusk() {
    if (Tips == kDoublers) playEffect(services_, Clips[0]);
    if (Tips == kGems) playEffect(services_, Clips[1]);
}

void BonusReward::update(float) {
    if ((Tips == kDoublers || Tips == kGems) && (Tips != shownTips_ || RewarFloaty != shownAmount_)) {
        shownTips_ = Tips;
        shownAmount_ = RewarFloaty;
        const std::string& picture = Tips == kDoublers ? Kinds[0] : Kinds[1];
        if (Icon->picture != picture) Icon->picture = picture;
        amountText_.assign(Tips == kDoublers ? "+ " : "x");
        amountText_.append(NumberText(RewarFloaty).view());
        RewardTxt->set(amountText_);
    }
    // Outside the block above, because SobytieBonus can change while kind and amount stay the
    // same.
    But->interactable = Reward->SobytieBonus > 0.0f;
}

} // namespace grumb
