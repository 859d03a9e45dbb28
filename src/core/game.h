#pragma once

#include "core/key_slots.h"
#include "core/number_text.h"
#include "ui/controller.h"

#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class Node;
struct Services;
struct TextComponent;
struct ImageComponent;
class OpenBox;
class RewardTrofei;
class BonusReward;
class ProfilStation;
class Navigation;
class GlobalTime;

// The currencies whose live totals the main controller owns.
enum class Currency { Tokens, StarTokens, Coins, Gems, Doublers };

// The main controller: live currency totals, the top bar, first-run set-up and season migration,
// crediting of pending coins and bonuses, the version check, the wipe, and the tap that spawns a
// flying token.
class Game : public Controller, public LateUpdater {
public:
    explicit Game(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void start() override;
    void update(float dt) override;
    // Keeps the count of tapped tokens still flying, in the same frame's transaction as the taps and
    // arrivals that change it, so that a game closed meanwhile credits them at its next start.
    void lateUpdate() override;

    // Called by the main tap area: spawns one flying token.
    void Clickes();

    // The live total of a currency: the profile's value at this moment, not a copy from earlier in
    // the frame.
    float balance(Currency currency) const;
    // Adds `amount` (negative to take) to the live total at the moment the source acts, so that two
    // sources acting in one frame (a capsule's coins and a second of passive income) both count.
    void add(Currency currency, float amount);
    // Takes `price` when the live total holds it; false (and nothing taken) otherwise.
    bool spend(Currency currency, float price);

    float RealJeton = 0.0f;
    float RealMani = 0.0f;
    float RealGems = 0.0f;
    float RealStarJeton = 0.0f;
    float RealTrofei = 0.0f;
    float AllGrumb = 0.0f;
    float JetonPrifab = 0.0f;
    int Ver = 0;
    std::string Verciy;

    OpenBox* Opers = nullptr;
    RewardTrofei* Reward = nullptr;
    BonusReward* RewardBonus = nullptr;
    ProfilStation* Stas = nullptr;
    Navigation* Nav = nullptr;
    GlobalTime* Tim = nullptr;

    // A normal close: the tap tokens still in the air are credited now, as they would have landed.
    void settleAtClose();

private:
    void checkVersion();
    void showLeague();
    void showCounters(float tokens, float coins, float gems);
    void creditPending();
    // Credits the tap tokens the profile records as still flying ("JetonFlying"), doubled while doubler
    // charges last.
    void creditTokensLeftFlying();
    ProfileStore::KeySlot slotOf(Currency currency) const;
    float* copyOf(Currency currency);
    // Lands the token that has flown longest at once, credited as on arrival.
    void landOldestToken();

    Services& services_;
    Scene& scene_;
    TextComponent* JetonTxt;
    TextComponent* JetonTxt2;
    TextComponent* StarJetonTxt;
    TextComponent* ManiTxt;
    TextComponent* ManiTxt2;
    TextComponent* GemsTxt;
    TextComponent* GemsTxt2;
    TextComponent* TrofeiTxt;
    Node* JetonX2;
    TextComponent* JetonX2Txt;
    TextComponent* Name;
    Node* Dayl;
    Node* LigaObj;
    ImageComponent* LigaIm;
    TextComponent* LigaTxt;
    std::vector<std::string> LigaSprit;
    Node* LogoLoad;
    Node* SmileObj;
    Node* JetonTemplate;
    Node* ClickParent;
    Node* JetonTarget;
    // Store slots of the keys read every frame, resolved once.
    struct Slots {
        keys::FighterSlots owned, trophies;
        ProfileStore::KeySlot tokens, starTokens, coins, gems, doubler, colour, name;
    } slots_;
    // The counters, formatted only when their value changes.
    NumberLabel tokenLabel_, tokenLabel2_, coinLabel_, coinLabel2_, gemLabel_, gemLabel2_, starTokenLabel_,
        trophyLabel_, doublerLabel_;
    int keptFlying_ = 0; // the tokens in flight as last written to the profile
    // At most this many tokens fly at once: a tap past it lands the oldest, so that a storm of taps
    // keeps the frame cheap and still credits every token once.
    int maxTokensInFlight_ = 100;
    std::string nameMarkup_;
    std::string shownColour_;
    std::string shownName_;
};

} // namespace grumb
