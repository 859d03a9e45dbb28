/*
 * Registers an integer method that events can call by name and plays one clip on the first listed
 * node.
 */
#include "progression/animation_script.h"

#include "ui/animation.h"
#include "ui/controller_context.h"
#include "ui/node.h"

namespace grumb {

AnimationScript::AnimationScript(ControllerContext& context) : Animations(context.nodeList("Animations")) {
    // Only the first node is checked, being the only one played.
    if (Animations.empty() || !Animations.front()->animation)
        context.error("field Animations: needs at least one node with an animation player");
    context.methodInt("EndAnimation", [this](int id) { EndAnimation(id); });
}

void AnimationScript::EndAnimation(int Id) {
    if (Id == 0 && !Animations.empty()) playClip(*Animations.front(), "PassCoinAddsStation");
}

} // namespace grumb
