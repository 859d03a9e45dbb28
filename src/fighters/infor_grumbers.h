#pragma once

#include "core/keys.h"
#include "platform/profile_store.h"
#include "ui/controller.h"

#include <array>
#include <string>
#include <vector>

namespace grumb {

namespace keys {
struct Fighter;
}
class ControllerContext;
class Game;
class GlobalTime;
class Node;
class ProfileStore;
struct ButtonComponent;
struct ImageComponent;
struct Services;
struct SliderComponent;
struct TextComponent;

// The fighter details screen: the fighter's showcase on its tier background, level with the
// power-point bar, rank with the trophy bar and emblem, and the passive-income rates. Here the player
// buys trophies one at a time (the price is the rank) and upgrades the fighter once enough power
// points are held. While it shows a fighter it ranks the fighter up and keeps the fighter's stored
// rates ("Jet", "Man", "Gem") and need ("MaxOpet") current; a fighter working for the star pass, or a
// time service in error, stores rates of 0.
class InforGrumbers : public Controller {
public:
    // Fighters shown in the showcase, one model each.
    static constexpr int kShowcaseCount = 45;

    explicit InforGrumbers(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // Buys one trophy for the fighter shown.
    void BuiTrofei();
    // Upgrades the fighter shown to its next level.
    void BuiUpgraid();

    // Entry of the showcase for a fighter; -1 when there is no such fighter.
    static int showcaseIndex(int tier, int number);

    int Rage = 0;
    int GrumbID = 0;
    Node* JetonObject;
    Node* ManiObject;
    Node* GemsObject;
    Node* ButtUpObject;
    Node* ButtTrofeiObject;
    Node* Block;
    std::vector<Node*> Grumb;
    GlobalTime* Time = nullptr;
    SliderComponent* Strofui;
    SliderComponent* Sopet;
    Game* Games = nullptr;
    ButtonComponent* TrofiButton;
    ButtonComponent* OpetButton;
    TextComponent* NaimGrumblers;
    TextComponent* RangTxt;
    TextComponent* BuiTroofiTxt;
    TextComponent* UpgraidTxt;
    TextComponent* TipGrumblersTxt;
    TextComponent* LvlTxt;
    TextComponent* JetonTxt;
    TextComponent* ManiTxt;
    TextComponent* GemsTxt;
    TextComponent* TrofeiTxt;
    TextComponent* OpetTxt;
    TextComponent* LvlRangTxt;
    TextComponent* BuiManiTxt;
    TextComponent* ManTxt;
    TextComponent* GrumbClass;
    ImageComponent* FonsRage;
    ImageComponent* StarLvl;
    ImageComponent* RangImg;
    ImageComponent* SckalaOpet;
    float Lvl = 0.0f;
    float Rang = 0.0f;
    std::string RankUp;
    std::string BrString;
    Node* ResucVoid;
    std::vector<std::string> RageSprite;
    float Jeton = 0.0f;
    float Mani = 0.0f;
    float Gems = 0.0f;
    float Trofei = 0.0f;
    float MaxTrofei = 0.0f;
    float Opet = 0.0f;
    float MaxOpet = 0.0f;
    float MaxTrofiNewRang = 0.0f;
    float LvlTrofei = 0.0f;
    float UpgraidLvlMani = 0.0f;

private:
    bool oneFinger() const;
    const keys::Fighter* shownFighter();
    void showRateGroups();
    void showTexts();
    void storeRates(const keys::Fighter& fighter);
    void showBarsAndButtons();
    void rankUp(const keys::Fighter& fighter);
    void showTopLevels();
    void showTopRank();
    // The shown fighter's key `k` through a slot, resolved again only when another fighter is shown.
    ProfileStore::KeySlot keyOf(const keys::Fighter& fighter, keys::FighterKey k);

    Services& services_;
    ProfileStore& store_;
    ButtonComponent* upgradeLook_;
    ImageComponent* upgradeImage_;
    // The upgrade button's pictures: normal, inactive.
    std::vector<std::string> upgradeLooks_;
    const keys::Fighter* fighter_ = nullptr;
    const keys::Fighter* slotsOf_ = nullptr;
    std::array<ProfileStore::KeySlot, static_cast<size_t>(keys::FighterKey::Count)> fighterSlots_{};
    // The coins to spend, shown on the screen as whole coins.
    TextComponent* coinsTxt_ = nullptr;
    float shownCoins_ = -1.0f;
    // Texts composed from two numbers, rebuilt only when a number changes.
    std::array<float, 2> shownTrophies_{-1.0f, -1.0f};
    std::array<float, 2> shownPower_{-1.0f, -1.0f};
    std::string trophyText_;
    std::string powerText_;
    // The numbers last shown by the texts of one number each: level, the three rates, rank, the two prices.
    std::array<float, 7> shownNumbers_;
};

} // namespace grumb
