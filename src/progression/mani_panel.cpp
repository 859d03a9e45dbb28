/*
 * Shows the coins pending in the reward hub and ends that reward when the button is pressed.
 * update() polls the hub's coin flag, so the button answers only while a coin reward is pending.
 * link() has to run first, since it supplies the hub.
 */
#include "progression/mani_panel.h"

#include "core/number_text.h"
#include "core/sound.h"
#include "progression/reward_trofei.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <cmath>

namespace grumb {

Mani::Mani(ControllerContext& context)
    : ManiTxt(&context.text("ManiTxt")), But(&context.button("But")), Clips(context.stringList("Clips")),
      services_(context.services) {
    if (Clips.size() != 1) context.error("value Clips: needs one sound");
    Clips.resize(1);
    context.method("RewardMonet", [this] { RewardMonet(); });
    context.method("pusk", [this] { pusk(); });
}

void Mani::link(Scene& scene, std::vector<std::string>& errors) {
    reward = scene.require<RewardTrofei>(errors, *this);
}

void Mani::RewardMonet() {
    // The flag is tested before it is cleared: 1 marks a reward from the road and moves the
    // milestone up by one, while a flag of 2 just closes the panel.
    if (reward->SobytieMani == 1.0f) reward->LvlReawerd += 1.0f;
    reward->SobytieMani = 0.0f;
    reward->Activ = 0.0f;
}

void Mani::pusk() {
    playEffect(services_, Clips[0]);
}

void Mani::update(float) {
    if (reward->SobytieMani > 0.0f) {
        But->interactable = true;
        const float whole = std::trunc(reward->Mani);
        if (whole != shownAmount_) {
            shownAmount_ = whole;
            ManiTxt->set(NumberText(whole).view());
        }
    } else {
        But->interactable = false;
    }
}

} // namespace grumb
