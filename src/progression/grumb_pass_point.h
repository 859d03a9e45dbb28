#pragma once

#include "base/geometry.h"
#include "platform/profile_store.h"
#include "progression/pass_tables.h"
#include "ui/controller.h"

#include <array>

#include <string>
#include <vector>

namespace grumb {

class BonusReward;
class CardParts;
class Game;
class GrumbPassStadion;
class NevGrumb;
class Node;
class OpenBox;
class PassCellKeys;
class PointRewrdFloat;
class ProfilStation;
class ProfileStore;
class RewardTrofei;
class WakeAlarm;
struct ImageComponent;
struct Services;
struct TextComponent;

// The pictures and sizes every cell of the pass shares (scene data of the cell list).
struct PassCellLook {
    std::vector<std::string> PassSprit, FreeSprit; // slot backgrounds by claim state 0..2
    std::vector<std::string> RewardSprit;          // reward pictures by kind 0..8
    std::vector<std::string> RewardGrumbSprit;     // the season's fighter by season index
    std::vector<std::string> PointSprit;           // level marker: 0 not attained, 1 attained
    std::vector<std::string> ResurSprite;          // badges: coins, gems, power points
    // Reward picture size and position {w, h, x, y}: paid boxes, paid amounts, paid specials (kinds 8, 9),
    // free boxes, free power points, free other amounts.
    std::array<std::array<float, 4>, 6> pictureRects{};
    Vec2 freeTapSize, passTapSize;
    std::string claimSound;
};

// One reward cell of the season pass (level `LvlReward`): it reads the pass from the store, keeps the
// level's two claim states up to date (0 locked, 1 claimable, 2 claimed or no paid reward), walks the
// two cursors over consecutive claimed levels, pulses the first unclaimed reward of each track, shows
// its pictures, and claims a slot when it is tapped. It rests while none of the pass keys changes and
// it stays on or off the view.
class GrumbPassPoint : public Controller {
public:
    // `keys` are the pass keys read once a frame for all cells; the cell rests on `alarm` while
    // nothing it shows changes.
    GrumbPassPoint(Services& services, const PassCellLook& look, PassCellKeys& keys, WakeAlarm& alarm, CardParts& parts,
                   int level, bool seasonAdvance);
    void update(float dt) override;

    // A tap on a slot: 0 free, 1 paid.
    void ButtonReward(int Id);

    // The cell's rewards; cells 0..71 take them from the table, the season-advance cell from the scene.
    void configure(const PassLevelRewards& rewards);

    // Whether the cell's pictures are worth drawing (it lies within or near the scrolled view).
    void setOnView(bool onView);

    Node* FreeTransform;
    Node* PassTransform;
    Node* coliderFree;
    Node* coliderPass;
    TextComponent* TxtLvlReward;
    TextComponent* FinalValueBox;
    ImageComponent* ImFree;
    ImageComponent* ImFreeReward;
    ImageComponent* ImFreeReur;
    ImageComponent* ImPoint;
    ImageComponent* ImPass;
    ImageComponent* ImPassReward;
    ImageComponent* ImPassResur;
    ImageComponent* PointOut;
    Node* ObjPass;
    Node* ObjPassResuc;
    Node* ObjPassBlocc;
    Node* ObjFreeResuc;
    Node* ObjGalFree;
    Node* ObjGalPass;
    Node* FinalValueBoxObj;
    bool PassActiv = true;
    int LvlReward = 0;
    int LvlGrumbPass = 0;
    int GrumbPassActivGold = 0;
    int LvlRewardPass = 0;
    int TipRewardPass = 0;
    int TipRewardFree = 0;
    int TipRewardStadionPass = 0;
    int TipRewardStadionFree = 0;
    int RewardValueFree = 0;
    int RewardValuePass = 0;
    int PlayAnimsFree = 0;
    int PlayAnimsPass = 0;
    int MegaBoxFinalSkok = 0;
    Game* Games = nullptr;
    OpenBox* OperBox = nullptr;
    PointRewrdFloat* Pointes = nullptr;
    GrumbPassStadion* GPStadion = nullptr;
    ProfilStation* Statis = nullptr;
    RewardTrofei* TfRewards = nullptr;
    NevGrumb* NewGrumbs = nullptr;
    Node* aniFree;
    Node* aniPass;
    bool aniFreeBuls = false;
    bool aniPassBuls = false;

    // The level past which every level banks one big box on the last cell.
    static constexpr int kLastRewardLevel = 70;

private:
    void buildKeys(int season);
    void developmentReset();
    void showSlots();
    void updateClaimStates();
    void applyClaim(int kind, int value, bool freeTrack);
    void advanceSeason();
    void showBankedBoxes();
    bool oneFinger() const;

    Services& services_;
    ProfileStore& store_;
    PassCellKeys& keys_;
    WakeAlarm& alarm_;
    const PassCellLook& look_;
    bool seasonAdvance_;
    bool onView_ = true;
    // Keys of this level in the season they were built for.
    int keySeason_ = -1;
    // The paid reward as the table gives it; a season with no chromatic fighter of its own gives a
    // mega box in place of the season's fighter.
    int tablePaidKind_ = 0;
    int tablePaidValue_ = 0;
    std::string goldKey_;
    ProfileStore::KeySlot freeSlot_, passSlot_;
    // The watched keys' changes when this cell last read its claim states: unchanged, they still
    // hold what the cell last read or wrote.
    uint64_t seenChanges_ = 0;
    bool statesRead_ = false;
    // The clip a slot's player was last seen playing under the name asked for, so that a steady
    // frame compares no clip names.
    struct PulseSeen {
        const void* clip = nullptr;
        const char* name = nullptr;
    };
    PulseSeen freePulse_, passPulse_;
    // The banked count as last shown, so that its text is composed only when it changes.
    int shownBanked_ = -1;
    std::string bankedText_;
};

} // namespace grumb
