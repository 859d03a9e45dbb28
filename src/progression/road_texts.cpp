/*
 * Sets the road's title and three panel buttons in the player's language. The constructor looks up
 * components and text ids once; link finds the GlobalLocal whose language number update polls, so
 * link has to run before the first update.
 */
#include "progression/road_texts.h"

#include "base/ids.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

namespace grumb {

RoadTexts::RoadTexts(ControllerContext& context)
    : texts_(context.texts()), title_(&context.text("Title")), maniButton_(&context.text("ManiButton")),
      bonusButton_(&context.text("BonusButton")), fighterButton_(&context.text("FighterButton")),
      titleText_(context.textId("road.title")), claimText_(context.textId("road.panel_claim")),
      fighterText_(context.textId("road.fighter_close")) {}

void RoadTexts::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, *this);
}

void RoadTexts::update(float) {
    const int language = Loc->GlobLoc;
    // An unknown language number leaves the current captions standing and is not remembered.
    if (!isKnownLanguage(language) || language == textsLanguage_) return;
    textsLanguage_ = language;
    title_->set(texts_.get(titleText_, language));
    maniButton_->set(texts_.get(claimText_, language));
    bonusButton_->set(texts_.get(claimText_, language));
    fighterButton_->set(texts_.get(fighterText_, language));
}

} // namespace grumb
