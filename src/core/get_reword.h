#pragma once

#include "platform/date_time.h"
#include "platform/profile_store.h"
#include "ui/controller.h"
#include "ui/text_table.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace grumb {

class BonusReward;
class ControllerContext;
class GlobalLocal;
class WakeAlarm;
class GlobalTime;
class Node;
class OpenBox;
class PointRewrdFloat;
class ProfileStore;
class ProfilStation;
class RewardTrofei;
struct ButtonComponent;
struct ImageComponent;
struct Services;
struct TextComponent;

// What a calendar day gives.
enum class RewardType { Gold = 0, Box = 1, BigBox = 2, MegaBox = 3, PowerCoin = 4, JetonX2 = 5, Gem = 6 };
inline constexpr int kRewardTypeCount = 7;

// One calendar entry: the reward and a second value, the streak stars, added to "StarCoinValueDay".
struct Reword {
    RewardType Type = RewardType::Gold;
    int VaueReward = 0;
    int ValueCoin = 0;
};

// One day cell of the calendar, a copy of the cell template.
class RewordPref {
public:
    RewordPref(Node& cell, const std::array<std::string, kRewardTypeCount>& pictures, std::string defSprit,
               std::string rewSprit);

    // Fills the cell for day `day` (0-based) of an entry, with the current streak.
    void SetRewardData(int day, int streak, const Reword& entry, const std::string& dayText);
    // Plays the current day's clip while a claim is possible, else the resting one.
    void showClaimable(bool claimable);

    Node& cell;

private:
    TextComponent* dayText;
    TextComponent* RewardText;
    TextComponent* CoinText;
    ImageComponent* RewardIcon;
    ImageComponent* Backgorund;
    Node* anim;
    Node* claimed_;
    const std::array<std::string, kRewardTypeCount>& RewardId;
    std::string DefSprit;
    std::string RewSprit;
};

// The 30-day reward calendar (screen 11). One claim a day moves the streak a day on, wrapping after day
// 30; a claim unlocks again at 10:00 of the server's clock. Without the server time nothing can be
// claimed. The unlock moment is kept in "LastClaimDay", written day first. It rests while its keys, the
// server time and the language stay.
class GetReword : public Controller {
public:
    explicit GetReword(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The claim button.
    void ClaimRewards();

    std::vector<Reword> rewards;
    int maxStreakCoin = 30;
    bool canClaimRewards = false;

    OpenBox* opBox = nullptr;
    PointRewrdFloat* Pointes = nullptr;
    RewardTrofei* TfRewards = nullptr;
    BonusReward* Bonus = nullptr;
    ProfilStation* Statis = nullptr;
    GlobalTime* Times = nullptr;
    GlobalLocal* Loc = nullptr;

    // The streak position 0..29 ("DayRewordes"); a stored value outside that range counts modulo 30.
    int currentStreak() const;
    // The moment the next claim unlocks, or none.
    std::optional<DateTime> lastClaimTime();

private:
    void readRewards(ControllerContext& context);
    void makeCells(ControllerContext& context);
    void updateClaimState();
    void display();
    void showStatus(int language);
    void handOver(const Reword& entry);

    Services& services_;
    ProfileStore& store_;
    const TextTable& texts_;
    Node* rewardPref;
    Node* rewardsGrid;
    ButtonComponent* claimBtm;
    ImageComponent* claimLook_;
    std::string readyPicture_;
    std::string waitingPicture_;
    std::string claimSound_;
    TextComponent* status;
    TextComponent* valueStarCoin;
    TextComponent* Get;
    TextComponent* NamLay;
    std::vector<RewordPref> cells_;
    std::array<std::string, kRewardTypeCount> pictures_;
    int columns_ = 5;
    float cellWidth_ = 124.0f;
    float cellHeight_ = 112.0f;
    float spacing_ = 8.0f;
    TextId titleText_, getText_, readyText_, waitText_, dayText_;

    // What the display last showed, so that texts are composed only when it changes.
    int shownStreak_ = -1;
    int shownLanguage_ = 0;
    int shownStars_ = -1;
    long long shownWait_ = -2; // minutes left; -1 = claimable
    std::string parsedText_;
    std::optional<DateTime> parsed_;
    bool warnedBadTime_ = false;
    // The server time text as last parsed: it changes about once a second, the frame comes 60 times.
    std::string parsedNowText_;
    std::optional<DateTime> parsedNow_;
    ProfileStore::KeySlot lastClaimSlot_, streakSlot_, starsSlot_;
    // What the calendar waits for while it rests: its keys, the server time, the language.
    WakeAlarm& alarm_;
    std::string scratch_;

    // The server time, parsed again only when its text changed.
    std::optional<DateTime> serverNow();
};

} // namespace grumb
