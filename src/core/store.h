#pragma once

#include "base/geometry.h"
#include "core/number_text.h"
#include "ui/controller.h"
#include "ui/text_table.h"

#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class ADReward;
class Game;
class OpenBox;
class Node;
class Scene;
class ProfilStation;
class GlobalLocal;
struct MethodCall;
struct Services;
struct TextComponent;
struct ImageComponent;

// One offer panel of the store: a kind, a price and an amount set in the scene. Its buy button
// exchanges one currency for a box opening, a star token, gems or coins.
class Store : public Controller {
public:
    enum Kind { BoxOffer = 1, BigBoxOffer, StarTokenOffer, MegaBoxOffer, GemPack, AdReward, CoinPack };

    explicit Store(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The buy button; the call's text argument names the sound played on a purchase.
    void RefordActiv(const MethodCall& call);

    float Tips = 0.0f;
    float price = 0.0f;
    float All = 0.0f;
    float Kupon = 0.0f;
    bool ActovPrice = true;
    bool ActovAll = false;
    bool AdBool = false;
    TextComponent* priceText;
    TextComponent* AllText;
    TextComponent* KuponText;
    TextComponent* NameGroop;
    TextComponent* Name;
    Game* Games = nullptr;
    OpenBox* OpBox = nullptr;
    ProfilStation* Statis = nullptr;
    ADReward* ScriptsAd = nullptr;
    // The sound played when an advertisement's reward is delivered.
    std::string Clicps;

    // The coins and gems the coin and gem advertisements give.
    static constexpr float kAdCoins = 250.0f;
    static constexpr float kAdGems = 10.0f;

private:
    bool oneFinger() const;
    void startOpening(int kind);
    // The opening the offer buys (kNoBox when it buys no box).
    int openingKind() const;
    // Asks for the opening's pictures once a finger is on the buy button.
    void askAheadWhileHeld();
    // Whether the player holds enough of the offer's currency (offers without a price always).
    bool affordable() const;
    // Shows the buy button greyed out, with its price in red, while the offer is out of reach.
    void showAffordable(bool affordable);
    void requestAd();
    void deliverAds();

    Services& services_;
    ImageComponent* buyButton_ = nullptr; // optional: the offer's buy button
    const Node* buyNode_ = nullptr;
    const Scene* scene_ = nullptr;
    bool askedWhileHeld_ = false;
    std::string buyPicture_;
    std::string poorPicture_;
    Color priceColour_;
    Color poorPriceColour_;
    int shownAffordable_ = -1; // -1 before the first frame
    // The price and amount, formatted only when they change.
    NumberLabel priceLabel_, allLabel_;
};

// Writes every offer panel's titles and bonus text in the player's language.
class LocalSTORE : public Controller {
public:
    explicit LocalSTORE(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    GlobalLocal* Loc = nullptr;

private:
    std::vector<Store*> offers_;
    std::string bonus_;
    const TextTable& texts_;
    struct Texts {
        TextId boxes, box, bigBox, starToken, megaBox, gems, coins, adRewards, adCapsule, adCoins, adGems, gemBonus,
            coinBonus;
    } t_;
    int shownLanguage_ = 0;
};

} // namespace grumb
