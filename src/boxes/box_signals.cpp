/*
 * Binds the method names that animations call to two small controllers: one raises flags for the
 * opening, the other drops its tap lock, which needs link to have set opBox, or plays the named
 * sound.
 */
#include "boxes/box_signals.h"

#include "boxes/open_box.h"
#include "core/sound.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

namespace grumb {

SpsAnim::SpsAnim(ControllerContext& context) {
    context.method("SpasAnims", [this] { SpasAnims(); });
    context.method("SafeSong", [this] { SafeSong(); });
}

Skip::Skip(ControllerContext& context) : services_(context.services) {
    context.method("skips", [this] { skips(); });
    context.methodCall("Voxel", [this](const MethodCall& call) { playEffect(services_, call.textArg); });
}

void Skip::link(Scene& scene, std::vector<std::string>& errors) {
    opBox = scene.require<OpenBox>(errors, *this);
}

void Skip::skips() {
    opBox->Scip = 0.0f;
}

} // namespace grumb
