#pragma once

#include "core/key_slots.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "ui/controller.h"

#include <array>
#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class GrumbPointBox;
class Node;
class OpenBox;
class PictureHints;
class PointRewrdFloat;
class ProfileStore;
class Random;
class RewardTrofei;
struct ImageComponent;
struct SliderComponent;
struct TextComponent;

// The power-point distributor. It keeps the list of candidates (owned fighters below 1410 points),
// picks distinct fighters from it for each opening, shows the fighter that is receiving points with
// its progress bar, lets the player skip the count-up, and starts and closes the grants that the
// power-point picker requests. Portraits are fighters of the roster; nullptr is the empty slot.
class PointGrumb : public Controller {
public:
    static constexpr int kListSize = 60;
    static constexpr int kPickSlots = 5;

    explicit PointGrumb(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The skip button.
    void Skiip();
    // Starts the power-point panel's entrance, which drives the count-up.
    void playPanelAnimation();
    // Adds points to the shown fighter's keys (never beyond 1410).
    void writeShownFighter();
    // Whether the skip button still has something to do: points left to count up, or (outside an
    // opening) the panel to close. Once an opening's count-up ends the button is hidden.
    bool skipUseful() const;

    float RespecPoint = 0.0f; // points of the current item still to be counted up
    float MAXopet = 0.0f;     // the shown fighter's total received points
    float SkocPoin = 0.0f;    // the shown fighter's points held toward its next level
    Node* Poinf;              // the power-point panel; its player runs the entrance that drives the count-up
    Node* SkipBotton;
    Node* PoitRewardes = nullptr;
    std::array<Node*, 2> RewordGrumb{};
    int Rande = 0;   // tier of the fighter shown or probed; 0 = none
    int IdGrumb = 0; // its number within the tier
    float Point = 0.0f;
    float PointReward = 0.0f; // grant state: 0 none, 1 requested by the picker, 2 being granted
    std::array<float, 8> raresv{};
    std::array<int, kListSize> raresvs{};
    std::array<int, kListSize> GrumbIdVs{};
    TextComponent* PointTxt;
    TextComponent* ObPointTxt;
    ImageComponent* Icon;
    Node* iconNode_; // Icon's element
    const keys::Fighter* IconSprit = nullptr;
    ImageComponent* Slaiders;
    Node* Anime; // the progress bar's player, for the skip's flourish
    SliderComponent* Slider;
    std::array<const keys::Fighter*, kPickSlots> GrumbSpaesh{};
    std::array<const keys::Fighter*, kListSize> GrumbVips{};
    std::array<int, kPickSlots> GrumbSpaeshRars{};
    std::array<int, kPickSlots> GrumbSpaeshId{};
    int GrumbId = 0;   // candidates in the list
    int Grumbflya = 0; // list index drawn for the current pick
    OpenBox* OpenBoxer = nullptr;
    RewardTrofei* Rewerd = nullptr;
    PointRewrdFloat* PointRewerd = nullptr;
    GrumbPointBox* GpPoint = nullptr;
    int Clip = 0;      // 1 = play the level-ready sound once the bar is full
    bool loor = false; // set by the collection counter once its first count is complete
    int Poisk = 0;
    bool load = false;

private:
    bool openingRunning() const;
    void showFighter();
    void pickForOpening();
    void searchCandidates();
    bool inList(const keys::Fighter* fighter) const;
    bool picked(const keys::Fighter* fighter) const;

    ProfileStore& store_;
    Random& random_;
    PictureHints* hints_ = nullptr;
    std::string panelClip_;
    std::string progress_;
    // The shown fighter's points, resolved once per fighter; its texts are formatted when they change.
    keys::FighterSlots held_, received_, needed_, owned_;
    keys::TierSlots tierCounts_;
    NumberLabel pointLabel_;
    float progressShown_[2] = {0.0f, 0.0f};
    bool progressShownOnce_ = false;
    uint32_t progressRevision_ = 0;
    // The bar's picture once the points reach the next level's need, and while they fill it.
    std::vector<std::string> bars_;
};

} // namespace grumb
