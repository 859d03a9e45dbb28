#pragma once

#include "core/number_text.h"
#include "platform/profile_store.h"
#include "ui/controller.h"

#include <string>

namespace grumb {

namespace keys {
struct Fighter;
}
class CardParts;
class Node;
class ProfileStore;
class Navigation;
class GlobalTime;
class OblastScrollGrumb;
class GrumbPointBox;
class InforGrumbers;
struct TextComponent;
struct ImageComponent;
struct SliderComponent;
class WakeAlarm;

// One fighter card of the fighter list. Every frame it shows whether its fighter is owned and, for an
// owned fighter, its trophies, level, rank, power points and income rates; a locked fighter shows the
// block with its unlock hint instead. It gives a fresh owned fighter level 1 and rank 1, keeps the
// fighter's star flag in step with level 9, and releases the fighter from the star pass once the
// season is over. Each fighter has a card in the owned section (`Block` 0) and, unless it is owned
// from the start, one in the locked section (`Block` 1); the list rule keeps one of them shown. It
// rests while its fighter's keys, the screen, the season countdown and the server's state stay.
class GrumbersID : public Controller {
public:
    // Paths of the card's parts below the card node.
    static constexpr const char* kOpenPath = "Face/Open";

    // The card watches its fighter's keys in `group` and rests on `alarm` while nothing it shows changes.
    GrumbersID(ProfileStore& store, const keys::Fighter& fighter, int block, CardParts& parts,
               ProfileStore::WatchGroup group, WakeAlarm& alarm);
    void update(float dt) override;

    // Bound to the press area: hands the fighter to the details screen and opens it. A press that
    // ended a drag of the list opens nothing.
    void StatsGrumbs();

    const keys::Fighter& fighter() const { return fighter_; }

    int ActivGrumb = 0;
    int Rage = 0;
    int GrumbID = 0;
    Node* Astarlvl;
    Node* Atrofei;
    Node* Ajeton;
    Node* Amani;
    Node* Agems;
    Node* Aopet;
    Node* Aopen;
    Node* Ablock;
    Node* AmaxLvlTxt;
    Node* Grumbs;
    Node* GrumbsInf = nullptr;
    TextComponent* Lactivtext;
    TextComponent* Lrang;
    float Trofei = 0.0f;
    float LvlTrofei = 0.0f;
    float Lvl = 0.0f;
    float Rang = 0.0f;
    float MaxTrofei = 0.0f;
    ImageComponent* IconGrumbllers;
    ImageComponent* FonsRage;
    ImageComponent* StarLvl;
    ImageComponent* RangImg;
    ImageComponent* FonOpet;
    ImageComponent* SOpet;
    TextComponent* NaimGrumblers;
    TextComponent* TrofeiTxt;
    TextComponent* LvlTxt;
    TextComponent* RangTxt;
    TextComponent* OpetTxt;
    TextComponent* MaxLvlTxt;
    SliderComponent* Strofei;
    SliderComponent* Sopet;
    TextComponent* JetonTxt;
    TextComponent* ManiTxt;
    TextComponent* GemsTxt;
    float Jeton = 0.0f;
    float Mani = 0.0f;
    float Gems = 0.0f;
    float RealOpet = 0.0f;
    float MaxOpet = 0.0f;
    int Block = 0;
    InforGrumbers* Stats = nullptr;
    Navigation* Nav = nullptr;
    GrumbPointBox* Grumb = nullptr;
    GlobalTime* GlobTime = nullptr;
    // The list's drag area: a press that ends a drag is no press on a card.
    OblastScrollGrumb* dragArea = nullptr;

private:
    void showRates();
    void releaseAfterSeason();
    void showLocked();
    void showOwned();
    void keepStarFlag();
    void applyListRule();

    ProfileStore& store_;
    WakeAlarm& alarm_;
    const keys::Fighter& fighter_;
    // This fighter's keys, resolved once to their store slots.
    struct Slots {
        ProfileStore::KeySlot owned, passCoin, trophies, rankTrophies, level, rank, power, star;
    } slots_;
    // The card's numbers, formatted only when they change.
    NumberLabel trophyLabel_, levelLabel_, rankLabel_, tokenLabel_, coinLabel_, gemLabel_;
    // Set once the season countdown has been computed from a server time: its first value is no
    // countdown, so the release waits until it has moved.
    bool countdownSeen_ = false;
};

} // namespace grumb
