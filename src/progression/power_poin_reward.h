#pragma once

#include "ui/controller.h"

#include <memory>
#include <string>
#include <vector>

namespace grumb {

namespace keys {
struct Fighter;
}
class CardParts;
class FighterTexts;
class ControllerContext;
class GlobalLocal;
class GrumbPointBox;
class Node;
class PointGrumb;
class PointRewrdFloat;
class ProfileStore;
class RewardTrofei;
struct ImageComponent;
struct SliderComponent;
struct TextComponent;

// One entry of the power-point picker: a fighter on its rarity background with its power-point
// progress. Owned fighters that can still take points show the eligible look, whose press hands the
// pending reward to the power-point distributor. When no fighter at all can take points, the entry
// turns the reward into coins, 2 a point.
class PowerPoinReward : public Controller {
public:
    // Paths of the entry's parts below the entry node.
    static constexpr const char* kPressPath = "Spase/Press";

    PowerPoinReward(ProfileStore& store, const keys::Fighter& fighter, CardParts& parts);
    void update(float dt) override;

    // Hands the pending reward to the distributor for this entry's fighter.
    void ActivPower();

    const keys::Fighter& fighter() const { return fighter_; }

    PointGrumb* Point = nullptr;
    PointRewrdFloat* PointFloat = nullptr;
    RewardTrofei* RewerdTrof = nullptr;
    GrumbPointBox* Grumb = nullptr;
    int Rande = 0;
    int IdGrumb = 0;
    ImageComponent* Icon;
    ImageComponent* Bg;
    ImageComponent* SlidBg;
    TextComponent* OpPoint;
    TextComponent* Name;
    SliderComponent* Slid;
    Node* Spase;
    Node* PoitGrumb = nullptr;
    // Dims the entry of a fighter that cannot take points.
    Node* Shade;
    // The language of the entry's name, and the names.
    GlobalLocal* Loc = nullptr;
    const FighterTexts* names = nullptr;

private:
    void convertToCoins();

    ProfileStore& store_;
    const keys::Fighter& fighter_;
    float shownHeld_ = -1.0f;
    float shownNeed_ = -1.0f;
    std::string progress_;
};

// Builds the picker's 45 entries from one template entry of the scene, one per fighter in roster
// order, named "Entry_<FighterId>" below the list node; each press calls "PowerPoinReward.ActivPower"
// with the entry's index. Hands the entries to the reward holder as its list.
class PowerPoinList : public Controller {
public:
    explicit PowerPoinList(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float) override {}

    const std::vector<PowerPoinReward*>& entries() const { return entries_; }

private:
    std::vector<PowerPoinReward*> entries_;
    std::unique_ptr<FighterTexts> names_;
    Node* distributionPanel_;
};

} // namespace grumb
