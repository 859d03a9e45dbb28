#pragma once

#include "base/geometry.h"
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
class GlobalTime;
class Node;
class OpenBox;
class ProfilStation;
class ProfileStore;
class RewardTrofei;
struct TextComponent;

// One day of the event: when it ends, its reward, the next day's preview and the day number shown.
struct LunarDay {
    DateTime ends;
    int kind = 0; // element of the reward lists: 0 boxes, 1 coins, 2 big boxes, 3 doublers, 4 gems, 5 mega boxes
    int amount = 0;
    int nextKind = -1; // -1: no preview (the last day)
    int nextAmount = 0;
    int dayNumber = 0;
};

// The Lunar New Year event: eight reward days from 10:00 to 10:00 server time, one claim a day from
// its panel, with countdowns to the next day and to the end. Boxes go to the box opening; coins,
// doublers and gems to the reward hub. `lunyearOpen` tells the main screen and the music that it runs.
class Lunarnewyear : public Controller {
public:
    explicit Lunarnewyear(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The buttons that open (non-zero) and close (0) the panel.
    void Activate(int id);
    // The claim button.
    void ExploidReward();

    std::vector<Node*> Rewards;
    std::vector<Node*> NextRewards;
    int Timer = 0;
    int Id = -1;
    int ValueRewards = 0;
    int NextValueRewards = 0;
    int Dayess = 0;
    int Activ = 0;
    int lunyearOpen = 0;
    DateTime RewarDate;
    GlobalTime* Time = nullptr;
    GlobalLocal* Loc = nullptr;
    OpenBox* OpBox = nullptr;
    RewardTrofei* TfRewards = nullptr;
    BonusReward* Bonus = nullptr;
    ProfilStation* Statis = nullptr;

    static constexpr int kDays = 8;

private:
    // The days of the run of the event that starts at `start`: the scene's schedule moved there, each
    // day with its own claimed flag.
    void scheduleRun(const DateTime& start);
    void followCalendar();
    void setUpDay();
    void showKinds(bool show);
    void refreshTexts(const DateTime& now);
    ProfileStore::KeySlot flagKey(int day) const;
    bool claimed() const;

    ProfileStore& store_;
    const TextTable& texts_;
    Node* Panel;
    std::array<Node*, 3> Reward{};
    TextComponent *Name, *Days, *NextDays, *Exploid, *ValueRew, *NextValueRew, *TimerNextDays, *MenuTime;
    std::vector<LunarDay> sceneDays_;
    std::vector<LunarDay> days_;
    DateTime sceneStart_;
    DateTime start_;
    int seenCalendar_ = -1;
    Vec2 lastDayRewardPos_, lastDayPreviewPos_, panelOpenPos_, panelClosedPos_;
    // Where the scene puts the reward and preview blocks, for a run that starts again after its last day.
    Vec2 rewardPos_, previewPos_;
    // Each day's claimed flag, resolved once.
    std::array<ProfileStore::KeySlot, kDays> flagKeys_;
    TextId title_, day_, received_, get_, hoursMinutes_, daysHours_;

    // What the texts show, so that they are composed only when it changes.
    std::string parsedTime_;
    DateTime now_;
    bool nowKnown_ = false;
    int shownLanguage_ = 0, shownId_ = -2, shownClaimed_ = -1; // shownId_: the day number the labels show
    int shownValue_ = -1, shownNext_ = -1;
    int64_t shownDayLeft_ = -1, shownEventLeft_ = -1;
    std::string composed_;
};

// The claimed flag of day `day` (0..7) of the run of the event that starts at `start`. The first run's
// flags are "Lunarnewyear0".."Lunarnewyear7"; a later run's carry its first date,
// "Lunarnewyear20270210_0".
std::string lunarFlagKey(const DateTime& start, const DateTime& firstRunStart, int day);

// Reads "dd.MM.yyyy HH:mm:ss".
std::optional<DateTime> parseDayMonthYear(std::string_view text);

} // namespace grumb
