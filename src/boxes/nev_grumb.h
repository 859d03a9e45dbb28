#pragma once

#include "core/keys.h"
#include "ui/controller.h"

#include <string>
#include <vector>

namespace grumb {

class PictureHints;

class ControllerContext;
class GrumbPointBox;
class Node;
class OpenBox;
class ProfileStore;
class Random;
class RewardTrofei;
struct ButtonComponent;
struct ImageComponent;
struct Services;

// The new-fighter reward. While its panel is shown it draws fighters of the rolled tier, one per frame,
// until it shows one the player does not own, and unlocks it: ownership, level-1 income, the first
// level's need, and the luck reset. The reward hub uses it to give the trophy road's starting fighters
// and the season's chromatic fighter (it sets `Rande` and `IdGrumb` itself).
class NevGrumb : public Controller {
public:
    explicit NevGrumb(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The hub panel's claim button.
    void Activs();
    // The panel animation's end: lifts the opening's tap lock.
    void Scip();
    void Scroll();
    void Range();

    // The fighter the panel shows; nullptr = the empty portrait.
    const keys::Fighter* portrait() const { return portrait_; }
    void clearPortrait();
    // The end of an opening: the next reward starts from nothing (no fighter shown, no number drawn).
    void endReward();
    // An opening taken up again after a restart had already unlocked `fighter`: it shows it again.
    void resumeGranted(const keys::Fighter& fighter);

    ImageComponent* Icon;
    ImageComponent* Bg;
    Node* iconNode_; // the elements of Icon and Bg
    Node* bgNode_;
    OpenBox* open = nullptr;
    RewardTrofei* ReawardTrof = nullptr;
    GrumbPointBox* Grumb = nullptr;
    ButtonComponent* Activ = nullptr; // the hub's claim button, when the scene has one
    float Rande = 0.0f;
    int IdGrumb = 0;
    float Tips = 0.0f; // 1 once this reward's fighter has been unlocked

private:
    const std::string& panelBackground(int tier) const;
    void setPortrait(const keys::Fighter* fighter);
    bool owned(const keys::Fighter* fighter) const;
    // A uniformly drawn number of a fighter of `tier` the player does not own (for chromatic, below the
    // highest); 0 when every such fighter is owned.
    int drawMissing(int tier);
    void unlock(const keys::Fighter& fighter);

    Services& services_;
    ProfileStore& store_;
    Random& random_;
    PictureHints* hints_ = nullptr;
    // Sounds: 0 scroll, 1..4 the rarity stingers.
    std::vector<std::string> Clips;
    // The big panel's background of each tier 1..7.
    std::vector<std::string> backgrounds_;
    const keys::Fighter* portrait_ = nullptr;
    bool drawnForBox_ = false; // `IdGrumb` was drawn for the running opening's reward
    // The claim button is shown only while the hub presents a fighter; inside a box opening the tap
    // area moves the opening on instead.
    Node* closeGroup_ = nullptr;
    Node* shade_ = nullptr;
};

} // namespace grumb
