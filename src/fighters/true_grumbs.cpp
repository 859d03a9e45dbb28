/*
 * Each update compares the current screen with the two list screens and reactivates the linked
 * cards once per departure; cloop is the latch that stops a repeat.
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
    Nav = scene.require<Navigation>(errors, *this);
    const auto* cards = scene.require<FighterCards>(errors, *this);
    if (!Nav || !cards) return;
    Grumb = cards->reshownCards();
}

void TrueGrumbs::update(float) {
    const int screen = Nav->NavigationInt;
    const bool onList = screen == kScreenFighterList || screen == kScreenFighterDetails;
    // cloop starts at 0, so the first update off the list activates the cards too.
    if (!onList && cloop == 0) {
        for (Node* card : Grumb) card->setActive(true);
        cloop = 1;
    }
    if (onList) cloop = 0;
}

} // namespace grumb
