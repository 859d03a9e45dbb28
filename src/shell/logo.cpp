/*
 * Drives the splash from the loading progress, and turns spinner elements. StartLoad sets
 * Navigation's Loading to 1; from then on update turns the fighter counts into a percentage, shows
 * it, and at set thresholds starts the music and the closing clip, until Logos1 hides the splash.
 * The threshold tests stand before the new percentage is worked out, so they act on the previous
 * frame's value. Spinner shares nothing with Logo, and its two subclasses differ only in speed.
 */
#include "shell/logo.h"

#include "boxes/point_grumb.h"
#include "core/keys.h"
#include "core/sound.h"
#include "online/lunarnewyear.h"
#include "platform/audio.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "shell/navigation.h"
#include "ui/animation.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <charconv>

namespace grumb {

Logo::Logo(ControllerContext& context)
    : services_(context.services), tierCounts_(keys::tierSlots(context.services.store)), gos(&context.node("gos")),
      own_(&context.host), Slid(&context.slider("Slid")), TexLoad(&context.text("TexLoad")),
      closingClip_(context.string("ClosingClip", "Logotips")), startClip_(context.string("StartClip", "")) {
    const std::vector<std::string> clips = context.stringList("Clip");
    if (clips.size() != Clip.size())
        context.error("value Clip: needs the main music, the start sound and the event music");
    for (size_t i = 0; i < clips.size() && i < Clip.size(); ++i) Clip[i] = clips[i];
    context.method("StartLoad", [this] { StartLoad(); });
    context.method("Logos1", [this] { Logos1(); });
    percentText_.reserve(16);
}

void Logo::link(Scene& scene, std::vector<std::string>& errors) {
    nav = scene.require<Navigation>(errors, *this);
    Pb = scene.require<PointGrumb>(errors, *this);
    Lun = scene.require<Lunarnewyear>(errors, *this);
}

void Logo::start() {
    gos->setActive(true);
    // The start sound plays on the music channel, so the music switch silences it too.
    if (musicAllowed(services_)) services_.audio.playEffect(Clip[1]);
    if (!startClip_.empty()) playClip(*own_, startClip_);
}

void Logo::StartLoad() {
    nav->Loading = 1;
}

void Logo::Logos1() {
    gos->setActive(false);
}

void Logo::update(float) {
    // The clip waits for 96 and the music for 91. A jump straight to 100 starts both in the same
    // frame; closing_ and id keep each to one start.
    if (LoadProgres >= 96 && !closing_) {
        closing_ = true;
        playClip(*own_, closingClip_);
    }
    if (LoadProgres > 90 && id == 0) {
        id = 1;
        services_.audio.playMusic(Lun->lunyearOpen != 0 ? Clip[2] : Clip[0]);
    }
    Slid->minValue = 0.0f;
    Slid->maxValue = 100.0f;
    Slid->value = static_cast<float>(LoadProgres);

    Grumb = keys::tierTotal(services_.store, tierCounts_);
    const bool panelShown = nav->loadPanelShown();
    const float n = static_cast<float>(Pb->GrumbId);
    // The same as 100 * n / Grumb: a GrumbId of 10 against a total of 40 gives 100 / (40 / 10) =
    // 25. With n at 0 the inner division is avoided.
    if (Grumb > 0.0f && panelShown) LoadProgresFl = n == 0.0f ? 0.0f : 100.0f / (Grumb / n);
    if (Grumb == 0.0f && panelShown) LoadProgresFl = nav->Loading == 1 ? 100.0f : 0.0f;
    // Navigation takes the panel away once the list is complete, perhaps before the last step was
    // counted here; without this line the percentage could stop short of 96 and the splash would
    // stay.
    if (!panelShown && nav->Loading == 1) LoadProgresFl = 100.0f;
    LoadProgres = static_cast<int>(LoadProgresFl);

    if (LoadProgres != shownPercent_) {
        shownPercent_ = LoadProgres;
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, LoadProgres).ptr;
        percentText_.assign(digits, end);
        percentText_.push_back('%');
        TexLoad->set(percentText_);
    }
}

Spinner::Spinner(ControllerContext& context, float speed) : node_(&context.host), speed_(speed) {}

void Spinner::update(float dt) {
    angle_ += speed_ * dt;
    // One subtraction is enough as long as a single step stays under 360 degrees.
    if (angle_ >= 360.0f) angle_ -= 360.0f;
    // Clockwise, as a loading wheel turns.
    node_->rect.rotation = -angle_;
}

LoadAni::LoadAni(ControllerContext& context) : Spinner(context, context.number("DegreesPerSecond", 30.0f)) {}

// With no Speed given this is 30 * 0.7 = 21 degrees a second.
AnimationSpiral::AnimationSpiral(ControllerContext& context)
    : Spinner(context, 30.0f * context.number("Speed", 0.7f)) {}

} // namespace grumb
