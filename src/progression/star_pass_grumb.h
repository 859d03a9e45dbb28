#pragma once

#include "base/geometry.h"
#include "platform/profile_store.h"
#include "ui/controller.h"

#include <array>
#include <string>
#include <vector>

namespace grumb {

class ADReward;
struct ButtonComponent;
class ControllerContext;
class GlobalTime;
struct ImageComponent;
class InforGrumbers;
class Navigation;
class Node;
class ProfileStore;
class Scene;
struct Services;
struct TextComponent;
class WakeAlarm;

// One row of the star pass's rank table: the ranks it covers, its pass coins an hour and its cap.
struct StarPassRow {
    int rankShown = 0;
    int rankFrom = 0;
    int rankTo = 0;
    int perHour = 0;
    int cap = 0;
};

// The star pass of the fighter on the details screen. A fighter of rank 6 or more can switch it on;
// from then on it fills with pass coins by the hour of server time, up to its rank's cap, also while
// the game is closed (the amount is recomputed every frame from the stored start time). Collecting
// sends the coins as copies that scatter and fly to the mini pass button, one pass coin each; after a
// rewarded advertisement twice as many fly. At the season's end a running star pass switches off and
// its stored coins are gone.
class StarPassGrumb : public Controller {
public:
    explicit StarPassGrumb(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    void Active();
    void PickStar(int Id);
    void Menu();
    void Information(int Id);

    const std::vector<StarPassRow>& rows() const { return rows_; }

    TextComponent* picup;
    TextComponent* picup2;
    TextComponent* Hour;
    TextComponent* MaxTex;
    Node* Target;
    Node* PassCoinTemplate;
    Node* Bloc;
    Node* MenuRect;
    Node* InforPanel;
    ImageComponent* ImActiv;
    std::vector<std::string> Activs;
    int PassValue = 0;
    int PassMax = 0;
    int Activ = 0;
    int Skokpass = 0;
    int MenuAc = 0;
    int ActivInfor = 0;
    TextComponent* StarHour;
    TextComponent* ValuePass;
    TextComponent* StarMax;
    float Rang = 0.0f;
    float PassValueFl = 0.0f;
    float nonstop = 0.0f;
    float HourStar = 0.0f;
    InforGrumbers* GrumbId = nullptr;
    GlobalTime* Times = nullptr;
    Navigation* nav = nullptr;
    ADReward* Ad = nullptr;
    std::string Clip;
    Node* ActivButton;
    ButtonComponent* But1x;
    ButtonComponent* But2x;

    // Where the flying copies head: the mini pass button's coin.
    Node* FlightTarget;
    // The two collect buttons, dimmed while there is nothing to collect.
    Node* collectOnce_ = nullptr;
    Node* collectTwice_ = nullptr;

    static constexpr int kAdSlot = 3;

private:
    void collect(int coins);
    // Sends coins flying to the mini pass button, joining any still on their way.
    void launchCollection(int coins);
    // The doubled collection once its advertisement has been watched: for the fighter it was asked for,
    // even if the details screen shows another one by then.
    void payAdvertisedCollection();
    void launch(int copies);
    void launchCopies();
    void accumulate();
    void showNumbers();
    const std::string& fighter() const;

    Services& services_;
    ProfileStore& store_;
    Scene& scene_;
    std::vector<StarPassRow> rows_;
    Vec2 openAt_, infoOpenAt_;
    float closedBelow_ = 0.0f, infoClosedBelow_ = 0.0f;
    // Keys of the shown fighter, built when the fighter changes.
    std::string shownFighter_, rankKey_, stateKey_, timeKey_;
    // The shown fighter's keys read every frame, resolved when another fighter is shown.
    ProfileStore::KeySlot rankSlot_, stateSlot_, timeSlot_;
    int shownHour_ = -2, shownValue_ = -2, shownMax_ = -2;
    // The fighter the doubled collection's advertisement was asked for, its coins then, and its
    // start time then (a later collection changes it, and the advertisement then pays nothing).
    std::string adFighter_, adTimeKey_, adStart_;
    int adCoins_ = 0;
};

// One row of the rank table on the star pass's information panel: its rank, rate and cap, highlighted
// when it is the shown fighter's row, which then sets the star pass's rate and cap.
class LauerPassStar : public Controller {
public:
    // The row rests on `alarm` while the shown fighter's rank stays.
    LauerPassStar(StarPassGrumb& pass, Node& row, int id, WakeAlarm& alarm, std::vector<std::string>& errors);
    void update(float dt) override;

    TextComponent* Rank;
    TextComponent* InHour;
    TextComponent* Max;
    ImageComponent* Lauer;
    int Id = 0;
    int RankInt = 0;
    int InHourInt = 0;
    int MaxInt = 0;
    int Activ = 0;
    StarPassGrumb* PassGrumb;

private:
    WakeAlarm& alarm_;
};

// One flying pass coin: it scatters for half a second, then flies to the mini pass button and adds a
// pass coin when it arrives.
class FlyingPassCoin : public Controller {
public:
    FlyingPassCoin(ProfileStore& store, Node& coin, Node& target, Navigation& nav, Vec2 scatter);
    void update(float dt) override;

    Node* Target;
    float Taps = 4.0f;
    Vec2 Trasslit;
    bool move = true;
    Navigation* Nav;

private:
    ProfileStore& store_;
    Node& coin_;
};

// A slowly turning decoration behind the star pass's coin: one way or the other by `spash`.
class SpashPassGold : public Controller {
public:
    explicit SpashPassGold(ControllerContext& context);
    void update(float dt) override;

    int spash = 0;
};

} // namespace grumb
