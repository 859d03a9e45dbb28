/*
 * Chooses and starts the clips of a node, with checks that let callers repeat a request every
 * frame without restarting a clip that is already in the wanted state.
 */
#include "boxes/box_animator.h"

#include "ui/animation.h"
#include "ui/node.h"

#include <vector>

namespace grumb {

BoxAnimator::BoxAnimator(Node& model, std::string openClip, std::string idleClip)
    : model_(&model), openClip_(std::move(openClip)), idleClip_(std::move(idleClip)) {}

void BoxAnimator::set(float value) {
    if (value == value_) return;
    value_ = value;
    if (!model_) return;
    playClip(*model_, value == 1.0f ? openClip_ : idleClip_);
}

void BoxAnimator::keepOpening() {
    // Only the clip's name is compared, not `playing`: an opening clip that has stopped but is
    // still current is not started again.
    if (value_ != 1.0f || !model_) return;
    const AnimationPlayerComponent* player = model_->animation.get();
    if (player && player->current && player->current->name == openClip_) return;
    playClip(*model_, openClip_);
}

void keepPlaying(Node& node, const std::string& clip) {
    const AnimationPlayerComponent* player = node.animation.get();
    // Here `playing` counts too, so a stopped clip starts again.
    if (player && player->playing && player->current && player->current->name == clip) return;
    playClip(node, clip);
}

void rewindTo(Node& node, const std::string& clip) {
    const AnimationPlayerComponent* player = node.animation.get();
    if (player && !player->playing && player->current && player->current->name == clip && player->time == 0.0f) return;
    if (!playClip(node, clip)) return;
    // Applying no time at all sets the clip's first frame; events at its start are not for this.
    static thread_local CallList ignored;
    ignored.clear();
    advancePlayer(node, 0.0f, ignored);
    // Stopped last, after the frame is applied; the early return above recognises this state.
    node.animation->playing = false;
}

} // namespace grumb
