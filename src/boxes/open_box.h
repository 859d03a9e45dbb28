#pragma once

#include "boxes/box_animator.h"
#include "boxes/kind_ranges.h"
#include "boxes/opening_record.h"
#include "core/keys.h"
#include "ui/controller.h"

#include <array>
#include <optional>
#include <string>

namespace grumb {

namespace boxes {
struct BoxKind;
}

class ADReward;
class ControllerContext;
class FinOpetS;
class FinalPoint;
class Game;
class NevGrumb;
class Node;
class PictureHints;
class PointGrumb;
class PointRewrdFloat;
class ProfilStation;
class ProfileStore;
class Random;
class RewardTrofei;
class ShansVapodaniy;
class SpsAnim;
class StarGrumb;
struct ImageComponent;
struct Services;
struct TextComponent;

// Runs every opening of a box, big box or mega box as a sequence of stages driven by taps: the closed
// box, its coins, one item per tap (power points for a fighter, a new fighter or a star reward) and
// the summary. `OpBox` above 0 means an opening is running; `Taps` is its stage, counting down. Others
// start an opening by writing the pair (1, 4), (2, 5) or (3, 8), or add to the waiting counters.
// The reward kind is rolled once per opening on the current chances. `Gold` holds the opening's coins,
// which the main controller credits once no box is open. Kind 4, the capsule, has a single reveal of
// one of seven rewards (capsule_opening.cpp).
//
// Its display elements live in the overlay "Canvas/BoxOpening"; the scene entry may name others in
// "fields" under the same names.
class OpenBox : public Controller, public LateUpdater {
public:
    explicit OpenBox(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;
    // Keeps the waiting boxes and the running opening in the profile, in the same frame's transaction
    // as the payment, claim or grant that changed them: their sources have already marked them given.
    void lateUpdate() override;

    // The press of the tap area.
    void BoxerTaps();
    // A testing aid: the next kind roll is `roll` (above 0, at most the highest roll) instead of a draw.
    void forceNextRoll(float roll) { forcedRoll_ = roll; }

    KindRanges Ranges;
    float Ani = 0.0f; // 1 once the power-point panel's animation runs for the current item
    // Items still to show: the fighters picked for power points, lowered by every accepted tap.
    int SkokGrumbVpal = 0;
    // Per summary slot: the fighter's tier, portrait (nullptr = empty) and, for slots 0..6, its points.
    std::array<float, 8> Grumb{};
    std::array<float, 7> Pointos{};
    std::array<const keys::Fighter*, 8> Spritec{};
    int BoxSkoc = 0;
    int BidBoxSkoc = 0;
    int MegaBoxSkoc = 0;
    int OpBox = 0;
    int Taps = 0;
    float Gold = 0.0f;
    // The reward kind: 0 none, 1 power points, 2..7 a new fighter of that tier, 8 a star reward.
    float TipLutta = 0.0f;
    float ScocPoint = 0.0f;  // points of the current item; 0 = not drawn yet
    float Shans = 0.0f;      // the kind roll; 0 = not drawn yet
    float activGrumb = 0.0f; // the distributor's pick state
    float Scip = 0.0f;       // tap lock: 1 after an accepted tap until a reveal has finished
    float FinalPost = 0.0f;  // summary position of the new-fighter or star card
    float Shot = 0.0f;       // the capsule's reward code 1..7; 0 = none
    float WatShot = 0.0f;    // the capsule's reward roll, 0..100
    float CapGold = 0.0f;    // amounts of the capsule's coin, gem, token-doubler and power-point rewards
    float CapGem = 0.0f;
    float CapJet = 0.0f;
    float CapOps = 0.0f;
    BoxAnimator AniCapsula; // parameter "OpenCapsula"
    bool sovl = false;      // the mega box has made room for its reward item
    std::array<BoxAnimator, 3> AniBox;

    ShansVapodaniy* Prochent = nullptr;
    PointGrumb* Poitos = nullptr;
    SpsAnim* Spas1 = nullptr;
    std::array<FinalPoint*, 7> Fin1{};
    NevGrumb* everGrumb = nullptr;
    FinOpetS* Start = nullptr;
    StarGrumb* StarGrumbs = nullptr;
    RewardTrofei* Rewarde = nullptr;
    Game* Games = nullptr;
    PointRewrdFloat* Pointes = nullptr;
    ProfilStation* Statis = nullptr;
    ADReward* Ad = nullptr;

    // The capsule's reward code for a roll: the last of the seven ranges that holds it.
    static int capsuleReward(float roll);
    // Asks the renderer for the pictures an opening of `kind` shows first (the box, its rays and its
    // open lid, the burst), so that they are made before the opening draws them: called when the
    // box is being bought.
    void askForOpeningPictures(int kind);

private:
    std::array<int, 3> keptQueue_{};
    // The running opening as last written to the profile, and one kept from the last run that has
    // yet to be taken up again (once the distributor's candidate list is complete).
    OpeningRecord kept_;
    bool hasKept_ = false;
    std::optional<OpeningRecord> resume_;
    std::string keptLine_;

    void readKeptOpening();
    void resumeKeptOpening();
    void resumeItems(const OpeningRecord& record, const boxes::BoxKind& kind);
    void resumePrize(const OpeningRecord& record);
    OpeningRecord currentRecord() const;
    void keepOpening();

    void linkCapsule(ControllerContext& context);
    void runCapsule();
    void capsuleTap();
    void applyCapsuleReward();
    void deriveKind();
    void deriveKindBeforeTheReward();
    void startWaitingBox();
    void readWaitingBoxes();
    void runBox();
    void runBigBox();
    void runMegaBox();
    void closedStage();
    void coinStage();
    // Shows the power-point item of `slot`, its points drawn from the kind's table.
    void powerPointItem(size_t slot);
    void newFighterItem(bool hidePowerPoints);
    void starItem(bool hidePowerPoints);
    void showSummary();
    void endOpening();
    size_t kindIndex() const { return static_cast<size_t>(OpBox - 1); }
    // Hints every picture of `node` and the nodes under it.
    void askForPictures(const Node& node);

    Services& services_;
    ProfileStore& store_;
    Random& random_;
    ImageComponent* ManiSpriter;
    TextComponent* ManiTxt;
    TextComponent* PadrocTxt;
    Node* SpsAni;
    Node* LResurces;
    Node* Lpoint;
    Node* Lstar;
    Node* LnewGrumb;
    Node* BoxPodaroc;
    Node* Final;
    Node* But;
    Node* Backdrop;
    std::array<Node*, 9> OpFinal{};
    std::array<Node*, 3> Box{};
    Node* Sps;
    Node* CapsulaObj;
    Node* TextAllObj;
    Node* ShotReward;
    TextComponent* TextAll;
    ImageComponent* ImCaps;
    std::array<std::string, 7> capsulePictures_;
    std::string flashClip_;
    std::string cardClip_;
    std::string openSound_;
    std::string capsuleSound_;
    std::array<std::string, 3> coinPictures_;
    float forcedRoll_ = 0.0f; // 0 = draw the next roll
    PictureHints* hints_ = nullptr;
};

} // namespace grumb
