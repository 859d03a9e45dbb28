/*
 * Shows a fixed set of cards again on the first update spent away from the two fighter screens;
 * cloop is 1 once that is done and returns to 0 on those screens, so the other updates leave the
 * cards alone.
 */
#include "fighters/true_grumbs.h"

#include "base/ids.h"
#include "fighters/fighter_cards.h"
#include "shell/navigation.h"
#include "ui/node.h"
#include "ui/scene.h"

namespace grumb {

TrueGrumbs::TrueGrumbs(ControllerContext&) {}

void TrueGrumbs::link(Scene& scene, std::vector<std::string>& errors) {
    Nav = scene.controller<Navigation>();
    const auto* cards = scene.controller<FighterCards>();
    if (!Nav || !cards) {
        errors.push_back("controller TrueGrumbs: the scene needs Navigation and FighterCards");
        return;
    }
    Grumb = cards->reshownCards();
}

void TrueGrumbs::update(float) {
    const int screen = Nav->NavigationInt;
    const bool onList = screen == kScreenFighterList || screen == kScreenFighterDetails;
    if (!onList && cloop == 0) {
        for (Node* card : Grumb) card->setActive(true);
        cloop = 1;
    }
    if (onList) cloop = 0;
}

} // namespace grumb
