/*
 * Moves the points of an item into the shown fighter one at a time and plays the panel's sounds.
 * An animation event starts the chain, and countOne then reschedules itself by timer until the
 * item is used up or the fighter is fully levelled. The amounts live in PointGrumb and are changed
 * there, while update waits for the remainder to reach zero before it settles the level-ready
 * sound.
 */
#include "boxes/point_ani_stats.h"

#include "boxes/box_kinds.h"
#include "boxes/point_grumb.h"
#include "core/sound.h"
#include "fighters/roster_tables.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

namespace grumb {

namespace {
constexpr float kTickVolume = 0.2f;
constexpr size_t kSplash = 0;
constexpr size_t kEffect = 1;
constexpr size_t kTick = 2;
constexpr size_t kLevelReady = 3;
} // namespace

PointAniStats::PointAniStats(ControllerContext& context)
    : services_(context.services), Clips(context.stringList("Clips")) {
    if (Clips.size() != 4) context.error("value Clips: needs four sounds (splash, effect, count click, level ready)");
    // Brought to four entries even after the error, so the fixed indices above stay valid.
    Clips.resize(4);
    context.method("PoinsStarts", [this] { PoinsStarts(); });
    context.method("skipBottonActiv", [this] { skipBottonActiv(); });
    context.method("AudioSfx", [this] { AudioSfx(); });
    context.method("ClipSpash", [this] { ClipSpash(); });
    context.method("ArmLevelSound", [this] { ArmLevelSound(); });
}

PointAniStats::~PointAniStats() {
    // A pending callback captures this, so it must not outlive the controller.
    services_.timers.cancelAll(this);
}

void PointAniStats::link(Scene& scene, std::vector<std::string>& errors) {
    points_ = scene.require<PointGrumb>(errors, *this);
}

bool PointAniStats::counting() const {
    return routine_ != 0 && services_.timers.scheduled(routine_);
}

void PointAniStats::PoinsStarts() {
    // A repeated event during a count-up is ignored; it would start a second chain beside the
    // first.
    if (points_->RespecPoint >= 1.0f && !counting()) countOne();
}

void PointAniStats::countOne() {
    PointGrumb& p = *points_;
    routine_ = 0;
    if (!(p.RespecPoint > 0.0f && p.MAXopet < roster::kFullyLevelledPoints)) {
        // The count-up is over: nothing is left to skip.
        if (!p.skipUseful()) p.SkipBotton->setActive(false);
        return;
    }
    p.RespecPoint -= 1.0f;
    p.SkocPoin += 1.0f;
    p.MAXopet += 1.0f;
    // Stored at every point, because OpenBox::resumeItems works out the rest from the received
    // total: 40 points with 15 already received leave 25.
    p.writeShownFighter();
    playEffect(services_, Clips[kTick], kTickVolume);
    // At least one frame passes between two points, so large items take a little longer.
    const float wait = p.Point > 0.0f ? 1.0f / p.Point : 0.0f;
    // An item of 50 points asks for a tick every 0.02 seconds.
    routine_ = services_.timers.after(this, wait, [this] { countOne(); });
}

void PointAniStats::skipBottonActiv() {
    // A count-up that ended before the panel finished coming in leaves nothing to skip.
    if (points_->skipUseful()) points_->SkipBotton->setActive(true);
}

void PointAniStats::AudioSfx() {
    playEffect(services_, Clips[kEffect]);
}

void PointAniStats::ClipSpash() {
    playEffect(services_, Clips[kSplash]);
}

void PointAniStats::ArmLevelSound() {
    points_->Clip = 1;
}

void PointAniStats::update(float) {
    PointGrumb& p = *points_;
    if (p.RespecPoint != 0.0f) return;
    const float need = p.IconSprit ? services_.store.getFloat(p.IconSprit->key(keys::FighterKey::MaxOpet)) : 0.0f;
    // Clip is cleared whether or not the bar is full, so an armed sound gets one chance, at the
    // first update with nothing left to count.
    if (p.SkocPoin >= need) {
        if (p.Clip == 1) playEffect(services_, Clips[kLevelReady]);
        p.Clip = 0;
    } else {
        p.Clip = 0;
    }
}

} // namespace grumb
