#pragma once

#include "ui/controller.h"

#include <memory>
#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class GrumbersID;
class localGrumb;
struct CardTexts;
class Node;
class WakeAlarm;

// Builds the fighter list's cards from one template card of the scene when the scene loads: first a
// card for every fighter in the owned section, named "Card_<FighterId>", then a card for every fighter
// but the first in the locked section, named "LockedCard_<FighterId>", all below the list node. Each
// card gets its `GrumbersID` and `localGrumb`; its press area calls "GrumbersID.StatsGrumbs" with the
// card's index in this order.
class FighterCards : public Controller {
public:
    explicit FighterCards(ControllerContext& context);
    ~FighterCards() override;
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float) override {}

    const std::vector<GrumbersID*>& cards() const { return cards_; }
    // The owned-section card of a fighter by its roster index (0..44).
    GrumbersID* ownedCard(int rosterIndex) const;
    // The locked-section card of a fighter by its roster index (1..44); none for the first fighter.
    GrumbersID* lockedCard(int rosterIndex) const;
    // The owned-section cards of every fighter but the first: the cards that the list re-shows after
    // each visit, so that a fighter unlocked meanwhile shows in the owned section.
    std::vector<Node*> reshownCards() const;

private:
    std::vector<GrumbersID*> cards_;
    std::vector<localGrumb*> texts_;
    Node* grumbsInf_ = nullptr;
    std::unique_ptr<CardTexts> cardTexts_; // shared by every card's texts
    // What the resting cards and their texts wait for: the fighters' keys (their watch group), the
    // screen, the season countdown, the server's state and the language.
    WakeAlarm& alarm_;
};

} // namespace grumb
