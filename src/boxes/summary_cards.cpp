/*
 * Plays the summary cards one after another through a shared position, `FinOpetS::Start`. At 0 the
 * point and reward cards are held at the first frame of their entrance. The coin card's `Stats`
 * sets it to 1, each point card plays while it equals its `Id` and adds 1 through `anis`, and the
 * reward card joins at the position held in `FinalPost`. `link` must have filled the pointers
 * before the first update, since the cards read the opening and the sequence directly.
 */
#include "boxes/summary_cards.h"

#include "boxes/box_animator.h"
#include "boxes/box_kinds.h"
#include "boxes/box_signals.h"
#include "boxes/open_box.h"
#include "core/number_text.h"
#include "core/sound.h"
#include "fighters/roster_tables.h"
#include "platform/services.h"
#include "ui/animation.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

namespace grumb {

namespace {

// A tier without a background yields an empty name, and the card then keeps the picture it has.
void showTierBackground(ImageComponent& image, float tier) {
    const std::string_view picture = roster::tierCardBackground(static_cast<int>(tier));
    if (!picture.empty() && image.picture != picture) image.picture.assign(picture);
}

// A null fighter is allowed and shows the placeholder, so callers need no check of their own.
void showPortrait(ImageComponent& image, const keys::Fighter* fighter) {
    const std::string_view picture = fighter ? std::string_view(fighter->id) : boxes::kPlaceholderPortrait;
    if (image.picture != picture) image.picture.assign(picture);
}

} // namespace

FinalMonet::FinalMonet(ControllerContext& context)
    : MonTxt(&context.text("MonTxt")), services_(context.services), clip_(context.string("Clip", "summary_card")) {
    context.method("Stats", [this] { Stats(); });
    context.method("pisk", [this] { pisk(); });
}

void FinalMonet::link(Scene& scene, std::vector<std::string>& errors) {
    Oper = scene.require<OpenBox>(errors, *this);
    Fins = scene.require<FinOpetS>(errors, *this);
}

void FinalMonet::update(float) {
    MonTxt->set(NumberText(Oper->Gold).view());
}

void FinalMonet::Stats() {
    Fins->Start = 1.0f;
}

void FinalMonet::pisk() {
    playEffect(services_, clip_);
}

FinalPoint::FinalPoint(ControllerContext& context)
    : Bagraund(&context.image("Bagraund")), icon(&context.image("icon")), Id(context.number("Id", 0.0f)),
      Ani(&context.node("Ani")), PoitTxt(&context.text("PoitTxt")), services_(context.services),
      clip_(context.string("CardClip", "SummaryCardIn")), sound_(context.string("Clip", "summary_card")) {
    // `update` drives this node's animation, so a missing player is reported while the card is
    // being built.
    if (!Ani->animation) context.error("field Ani: the card needs an animation player");
    // Every card raises the one shared counter, so the cards share these names.
    context.method("anis", [this] { anis(); });
    context.method("pisk", [this] { pisk(); });
}

void FinalPoint::link(Scene& scene, std::vector<std::string>& errors) {
    Start = scene.require<FinOpetS>(errors, *this);
    Oper = scene.require<OpenBox>(errors, *this);
}

// The portrait and the number change at once, but the background follows on the next `update`,
// which reads `Rande`.
void FinalPoint::show(const keys::Fighter* fighter, float tier, float points) {
    showPortrait(*icon, fighter);
    Rande = tier;
    PoitTxt->set(NumberText(points).view());
}

void FinalPoint::update(float) {
    showTierBackground(*Bagraund, Rande);
    // Before the sequence starts every card waits at the first frame of its entrance.
    if (Start->Start == 0.0f) rewindTo(*Ani, clip_);
    // The card does not move the sequence itself: if card 3 plays, `Start` stays 3 until the
    // entrance calls `anis`, and the 4 it leaves starts the card with `Id` 4.
    if (Start->Start == Id) keepPlaying(*Ani, clip_);
}

void FinalPoint::anis() {
    Start->Start += 1.0f;
}

void FinalPoint::pisk() {
    playEffect(services_, sound_);
}

FinalNevGrumb::FinalNevGrumb(ControllerContext& context)
    : ani(&context.node("ani")), Icon(&context.image("Icon")), Bg(&context.image("Bg")), services_(context.services),
      clip_(context.string("CardClip", "SummaryRewardIn")), sound_(context.string("Clip", "reward")) {
    if (!ani->animation) context.error("field ani: the card needs an animation player");
    context.method("pisk", [this] { pisk(); });
}

void FinalNevGrumb::link(Scene& scene, std::vector<std::string>& errors) {
    Open = scene.require<OpenBox>(errors, *this);
    Fin = scene.require<FinOpetS>(errors, *this);
}

void FinalNevGrumb::update(float) {
    // Until an opening is under way the card keeps its last picture and is not rewound.
    if (Open->OpBox <= 0) return;
    // This uses the tier read by the previous update, as `Rare` is refreshed just below, so a new
    // tier's background appears one update later.
    showTierBackground(*Bg, Rare);
    topesGrumbLag = Open->FinalPost;
    // Index 7 comes after the seven point cards, so it is the entry for the new fighter.
    Rare = Open->Grumb[7];
    showPortrait(*Icon, Open->Spritec[7]);
    if (Fin->Start == 0.0f) rewindTo(*ani, clip_);
    // Unlike the point cards, this one moves the sequence on in the same update it starts. With
    // `FinalPost` at 4, `Start` goes from 4 to 5 at once, so the clip is started a single time and
    // not restarted on the next update.
    if (Fin->Start == topesGrumbLag) {
        playClip(*ani, clip_);
        Fin->Start += 1.0f;
    }
}

void FinalNevGrumb::pisk() {
    playEffect(services_, sound_);
}

} // namespace grumb
