#pragma once

#include "platform/profile_store.h"
#include "progression/road_milestones.h"
#include "ui/controller.h"

#include <string>
#include <vector>

namespace grumb {

class BonusReward;
class ControllerContext;
class Game;
class Log;
class NevGrumb;
class Node;
class OpenBox;
class PointGrumb;
class PointRewrdFloat;
class ProfilStation;
class ProfileStore;
struct ImageComponent;
struct SliderComponent;
struct TextComponent;

// The trophy road and the reward hub of the whole game.
//
// The road turns the trophy total into 165 milestones: the main screen shows the next milestone's
// reward picture, a bar from the previous milestone to the next and, once it is reached, the claim
// button. Claiming sets up the milestone's reward; closing its panel (or finishing its box opening)
// advances the road by one.
//
// As the hub, its pending-reward fields are the one channel through which every reward source
// presents coins, token doublers or gems, power points and fighters: the source writes the amount and
// the flag (1 = the trophy road, 2 = any other source) and sets the lock `Activ` to 2; the hub shows
// the matching panel, the panel's button ends the reward, and the main controller credits coins,
// doublers and gems only while `Activ` is 0. While a box is being opened the panels keep their state,
// so rewards written meanwhile appear when the opening has ended.
class RewardTrofei : public Controller, public LateUpdater {
public:
    // Milestones the road has; `LvlReawerd` is one more once all are claimed.
    static constexpr int kMilestoneCount = 165;

    explicit RewardTrofei(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void start() override;
    void update(float dt) override;
    // Keeps the rewards that their source has already given and that are not yet credited in the
    // profile, after every controller has stepped, so they are saved with the change that gave them.
    void lateUpdate() override;

    // The claim button: asks for the current milestone's reward once enough trophies are held and no
    // reward is being presented.
    void ActivReward();
    // Pays pending power points that no fighter can take as coins, 2 a point, through the coin panel.
    // Points of a road milestone stay the road's: closing the panel completes the milestone.
    void payPointsAsCoins(float points);

    const std::vector<RoadMilestone>& milestones() const { return milestones_; }

    Game* TrofeiReturn = nullptr;
    NevGrumb* NewGrumb = nullptr;
    OpenBox* OpBox = nullptr;
    BonusReward* Bonus = nullptr;
    PointRewrdFloat* PoitReward = nullptr;
    PointGrumb* Poinf = nullptr;
    ProfilStation* Stas = nullptr;
    float Sobytie = 0.0f;      // fighter pending: 0 none, 1 from the road, 2 from another source
    float SobytieMani = 0.0f;  // coins pending: 0 none, 1 from the road, 2 from another source
    float SobytieCase = 0.0f;  // 1 while a box the road gave is being opened
    float SobytieBonus = 0.0f; // token doublers or gems pending: 0 none, 1 from the road, 2 another source
    float SobytiePoit = 0.0f;  // power points pending: 0 none, 1 pending
    float MaxTrofeiReaward = 0.0f;
    float GrozTrofeiReaward = 0.0f;
    float Mani = 0.0f; // pending coins
    float LvlReawerd = 0.0f;
    float Activ = 0.0f;  // 0 idle, 1 a road claim is asked for, 2 a reward is being presented
    float Capsul = 0.0f; // source of pending power points: 0 the road, 1 paid pass track or capsule, 2 other
    ImageComponent* Icon;
    Node* ObjectGrumbNew;
    Node* ObjectMani;
    Node* RewerdGo;
    Node* RewerdBonus;
    Node* RewerdPoint;
    Node* Recrut;
    SliderComponent* Slid;
    bool Slids = false; // the new-fighter panel has been opened for the pending fighter

private:
    void showPanels();
    void readStoredMilestone();
    void lookUpMilestone();
    void setUpClaim();
    void claimBookkeeping();
    void showProgress();
    const RoadMilestone* current() const;
    float pendingPoints() const;

    ProfileStore& store_;
    ProfileStore::KeySlot milestone_; // the road's milestone, read and written every frame
    Log& log_;
    std::vector<RoadMilestone> milestones_;
    // "trophies/threshold" under the bar, composed only when either changes.
    TextComponent* SlidTxt = nullptr;
    float shownTrophies_ = -1.0f;
    float shownThreshold_ = -1.0f;
    std::string progress_;
    // The pending rewards as last written to the profile.
    float keptMani_ = 0.0f;
    float keptBonus_ = 0.0f;
    float keptBonusTips_ = 0.0f;
    float keptPoint_ = 0.0f;
};

} // namespace grumb
