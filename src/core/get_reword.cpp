/*
 * Runs the daily reward calendar: it reads the rewards, builds one cell per day and lets the
 * player claim one when the server time allows it. The profile keeps three things: the next unlock
 * time, the position in the calendar and the star coins. update() works out from them whether a
 * claim is open, draws the result and then rests on an alarm that watches those keys, the server
 * time and the language. ClaimRewards() checks again, passes the reward to the controller that
 * presents it, stores the new state and redraws.
 */
#include "core/get_reword.h"

#include "base/ids.h"
#include "boxes/box_animator.h"
#include "boxes/open_box.h"
#include "boxes/point_rewrd_float.h"
#include "core/daily_clock.h"
#include "core/keys.h"
#include "core/sound.h"
#include "fighters/profil_station.h"
#include "online/global_time.h"
#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "progression/bonus_reward.h"
#include "progression/reward_trofei.h"
#include "shell/global_local.h"
#include "ui/animation.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"
#include "ui/wake_alarm.h"

#include <fmt/format.h>

#include <charconv>

namespace grumb {

namespace {

// The position in this list is cast straight to RewardType and also picks the picture, so the
// order must match the enum and the RewardPictures list.
constexpr std::array<const char*, kRewardTypeCount> kTypeNames = {"Gold",      "Box",     "BigBox", "MegaBox",
                                                                  "PowerCoin", "JetonX2", "Gem"};
constexpr float kFromAnotherSource = 2.0f;
// A nonzero Activ holds back the payment in Game::creditPending() until the presentation has set
// it back to 0.
constexpr float kPresenting = 2.0f;
// These two values must agree with the Tips values tested in Game::creditPending(), which chooses
// the currency by them.
constexpr int kDoublerBonus = 1;
constexpr int kGemBonus = 2;
const std::string kClaimClip = "RewardClaim";
const std::string kRestClip = "RewrdFold";

std::string intText(long long value) {
    // The longest value, the lowest 64-bit number, takes 20 characters with its sign, so the
    // conversion cannot run out of room and its error code is not checked.
    std::array<char, 24> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

} // namespace

// Looks up the parts of one cell and keeps pointers to them. The lookups are used without a null
// check, so the nodes must exist: makeCells() checks the same paths on the template before it
// copies any cell.
RewordPref::RewordPref(Node& node, const std::array<std::string, kRewardTypeCount>& pictures, std::string defSprit,
                       std::string rewSprit)
    : cell(node), dayText(node.find("Card/Day")->text.get()), RewardText(node.find("Card/Reward")->text.get()),
      CoinText(node.find("Card/Stars/Text")->text.get()), RewardIcon(node.find("Card/Icon")->image.get()),
      Backgorund(node.find("Card")->image.get()), anim(node.find("Card")), claimed_(node.find("Card/Claimed")),
      RewardId(pictures), DefSprit(std::move(defSprit)), RewSprit(std::move(rewSprit)) {}

// Both day and streak count from 0, and streak is the day to be claimed next. With streak 3, the
// cells Day1 to Day3 show as claimed and Day4 gets the highlighted background.
void RewordPref::SetRewardData(int day, int streak, const Reword& entry, const std::string& text) {
    dayText->set(text);
    const std::string& picture = RewardId[static_cast<size_t>(entry.Type)];
    if (RewardIcon->picture != picture) RewardIcon->picture = picture;
    RewardText->set(intText(entry.VaueReward));
    CoinText->set(intText(entry.ValueCoin));
    const std::string& background = day == streak ? RewSprit : DefSprit;
    if (Backgorund->picture != background) Backgorund->picture = background;
    // The days before the streak's position are the ones claimed in this round of the calendar.
    claimed_->setActive(day < streak);
}

void RewordPref::showClaimable(bool claimable) {
    // The background set by SetRewardData() is what marks the current day, so that method must
    // have run first and the two background pictures must differ.
    if (claimable && Backgorund->picture == RewSprit) {
        keepPlaying(*anim, kClaimClip);
        return;
    }
    // The rest clip sets the cell's still pose and ends there: played once, it holds, so it is not
    // played again (replayed, 29 cells would sample it every frame).
    const AnimationPlayerComponent* player = anim->animation.get();
    if (!player || !player->current || player->current->name != kRestClip) playClip(*anim, kRestClip);
}

GetReword::GetReword(ControllerContext& context)
    : maxStreakCoin(context.integer("maxStreakCoin", 30)), services_(context.services), store_(context.services.store),
      texts_(context.texts()), rewardPref(&context.node("rewardPref")), rewardsGrid(&context.node("rewardsGrid")),
      claimBtm(&context.button("claimBtm")), claimLook_(&context.image("claimBtm")),
      readyPicture_(context.string("ClaimReady", "button_green")),
      waitingPicture_(context.string("ClaimWaiting", "button_grey")),
      claimSound_(context.string("ClaimSound", "daily_claim")), status(&context.text("status")),
      valueStarCoin(&context.text("valueStarCoin")), Get(&context.text("Get")), NamLay(&context.text("NamLay")),
      columns_(context.integer("Columns", 5)), cellWidth_(context.number("CellWidth", 124.0f)),
      cellHeight_(context.number("CellHeight", 112.0f)), spacing_(context.number("Spacing", 8.0f)),
      titleText_(context.textId("titles.daily_rewards")), getText_(context.textId("daily.get")),
      readyText_(context.textId("daily.ready")), waitText_(context.textId("daily.wait")),
      dayText_(context.textId("daily.day")), alarm_(context.scene.makeAlarm()) {
    lastClaimSlot_ = store_.slot(keys::LastClaimDay);
    streakSlot_ = store_.slot(keys::DayRewordes);
    starsSlot_ = store_.slot(keys::StarCoinValueDay);
    const ProfileStore::WatchGroup calendarKeys = store_.watchGroup();
    // One watch group covers the three keys, so a change to any of them wakes the calendar,
    // including a change made by other code.
    for (ProfileStore::KeySlot slot : {lastClaimSlot_, streakSlot_, starsSlot_}) store_.watch(slot, calendarKeys);
    alarm_.watch(store_.changes(calendarKeys));
    if (maxStreakCoin < 1) context.error("value maxStreakCoin: the calendar needs at least one day");
    if (columns_ < 1) context.error("value Columns: needs at least one column");
    // The rewards and pictures must be read before the cells are made, because each cell is given
    // the pictures when it is built.
    readRewards(context);
    makeCells(context);
    context.method("ClaimRewards", [this] { ClaimRewards(); });
}

void GetReword::readRewards(ControllerContext& context) {
    const std::vector<std::string> pictures = context.stringList("RewardPictures");
    if (pictures.size() != pictures_.size())
        context.error("value RewardPictures: needs the pictures of the seven reward types");
    // Copies only as many as both lists hold, so a list of the wrong length, already reported
    // above, is not read past its end.
    for (size_t i = 0; i < pictures.size() && i < pictures_.size(); ++i) pictures_[i] = pictures[i];

    const DataNode* list = context.value("Rewards");
    if (!list || !list->isArray()) {
        context.error("value Rewards: needs the calendar, a list of {Type, VaueReward, ValueCoin}");
        return;
    }
    for (const DataNode& item : *list) {
        Reword entry;
        const DataNode* type = item.find("Type");
        // Stays -1 when the type is absent, not a string or not in the list, and the entry is then
        // refused.
        int typeIndex = -1;
        if (type && type->isString())
            for (size_t i = 0; i < kTypeNames.size(); ++i)
                if (type->string() == kTypeNames[i]) typeIndex = static_cast<int>(i);
        const DataNode* value = item.find("VaueReward");
        const DataNode* coin = item.find("ValueCoin");
        // The size test also refuses an entry with an extra key, so a misspelt or leftover field
        // is reported and not silently ignored.
        if (typeIndex < 0 || !value || !value->isInteger() || !coin || !coin->isInteger() || value->asInt() <= 0 ||
            coin->asInt() < 0 || item.size() != 3) {
            context.error(fmt::format("value Rewards: day {} needs a Type (Gold, Box, BigBox, MegaBox, PowerCoin, "
                                      "JetonX2, Gem), a VaueReward above 0 and a ValueCoin of 0 or more",
                                      rewards.size() + 1));
            continue;
        }
        entry.Type = static_cast<RewardType>(typeIndex);
        entry.VaueReward = value->asInt();
        entry.ValueCoin = coin->asInt();
        rewards.push_back(entry);
    }
    // A longer list is accepted; the entries past maxStreakCoin are not reached, because the
    // position wraps at that number.
    if (static_cast<int>(rewards.size()) < maxStreakCoin)
        context.error(fmt::format("value Rewards: the calendar needs an entry for each of its {} days", maxStreakCoin));
}

void GetReword::makeCells(ControllerContext& context) {
    const std::string defSprit = context.string("DefSprit", "day_cell");
    const std::string rewSprit = context.string("RewSprit", "all_74");
    // Checked once on the template, since the cells are copies of it and would all lack the same
    // part.
    for (std::string_view path : {"Card", "Card/Day", "Card/Reward", "Card/Stars/Text", "Card/Icon", "Card/Claimed"})
        if (!rewardPref->find(path)) {
            context.error(fmt::format("field rewardPref: the day cell template lacks \"{}\"", path));
            return;
        }
    cells_.reserve(static_cast<size_t>(std::max(0, maxStreakCoin)));
    // Rounds up so that a partly filled last row counts: 30 days in 5 columns give 6 rows, 31 days
    // give 7.
    const int rows = (maxStreakCoin + columns_ - 1) / std::max(1, columns_);
    const float width = static_cast<float>(columns_) * cellWidth_ + static_cast<float>(columns_ - 1) * spacing_;
    const float height = static_cast<float>(rows) * cellHeight_ + static_cast<float>(rows - 1) * spacing_;
    for (int day = 0; day < maxStreakCoin; ++day) {
        // A copy of the template's contents under a node of its own name, "Day1" .. "Day30".
        auto cell = std::make_unique<Node>(fmt::format("Day{}", day + 1));
        cell->editRect() = rewardPref->rect;
        cell->setSize({cellWidth_, cellHeight_});
        const int column = day % columns_;
        const int row = day / columns_;
        // The grid is centred on its parent's origin and fills from the top left. With the default
        // sizes it is 652 wide and 712 high, so day 0 sits at (-264, 300). Day 7, in column 2 and
        // row 1, sits at (0, 180).
        cell->setPosition({-width / 2 + cellWidth_ / 2 + static_cast<float>(column) * (cellWidth_ + spacing_),
                           height / 2 - cellHeight_ / 2 - static_cast<float>(row) * (cellHeight_ + spacing_)});
        for (const auto& child : rewardPref->children()) cell->addChild(child->clone());
        // The grid now owns the node and the local pointer is empty, so the cell is built on the
        // returned reference.
        Node& added = rewardsGrid->addChild(std::move(cell));
        cells_.emplace_back(added, pictures_, defSprit, rewSprit);
    }
}

void GetReword::link(Scene& scene, std::vector<std::string>& errors) {
    opBox = scene.require<OpenBox>(errors, *this);
    Pointes = scene.require<PointRewrdFloat>(errors, *this);
    TfRewards = scene.require<RewardTrofei>(errors, *this);
    Bonus = scene.require<BonusReward>(errors, *this);
    Statis = scene.require<ProfilStation>(errors, *this);
    Times = scene.require<GlobalTime>(errors, *this);
    Loc = scene.require<GlobalLocal>(errors, *this);
    // A controller that was not found has been reported in errors; skipping its watch lets linking
    // finish and report the rest.
    if (Times) alarm_.watch(Times->TimeChanges);
    if (Loc) alarm_.watch(Loc->GlobLoc);
}

// Brings the stored position into 0 to n - 1 whatever the profile holds. For 30 days a stored 31
// becomes 1, and -1 becomes 29, since the remainder of a negative number is negative until n is
// added.
int GetReword::currentStreak() const {
    const int n = std::max(1, maxStreakCoin);
    const int stored = store_.getInt(streakSlot_);
    return ((stored % n) + n) % n;
}

// Despite its name, this returns the time when the next reward unlocks: ClaimRewards() stores the
// result of nextUnlock() under this key. It returns nothing when the key is empty or cannot be
// read, and it warns about unreadable text only once.
std::optional<DateTime> GetReword::lastClaimTime() {
    const std::string& text = store_.getString(lastClaimSlot_);
    if (text != parsedText_) {
        // Parsed again only when the stored text changes.
        parsedText_ = text;
        parsed_ = text.empty() ? std::nullopt : daily::parseDayFirst(text);
        if (!text.empty() && !parsed_ && !warnedBadTime_) {
            warnedBadTime_ = true;
            services_.log.warning(fmt::format(
                "the stored next daily reward time \"{}\" is not a day-first date-time; the reward counts as unlocked",
                text));
        }
    }
    return parsed_;
}

void GetReword::updateClaimState() {
    // Without the server time there is no claim: it could not be told when the next one unlocks.
    const std::optional<DateTime> now = serverNow();
    canClaimRewards = daily::claimable(daily::mendFarUnlock(store_, services_.log, lastClaimTime(), now), now);
}

// The server's time arrives as text and is parsed again only when that text changes. The result is
// empty when the text is not a date-time.
std::optional<DateTime> GetReword::serverNow() {
    if (Times->Time != parsedNowText_) {
        parsedNowText_ = Times->Time;
        parsedNow_ = parseDateTime(Times->Time);
    }
    return parsedNow_;
}

void GetReword::showStatus(int language) {
    // A wait of -1 stands for a reward that is ready; otherwise the wait is in whole minutes.
    long long wait = -1;
    if (!canClaimRewards) {
        const std::optional<DateTime> now = serverNow();
        const std::optional<DateTime> last = lastClaimTime();
        // Without the time the text stays as it was.
        if (!now || !last) return;
        // Seconds are dropped: 12340 seconds give 205 minutes, shown as 3 hours and 25 minutes,
        // and the last minute shows as 0 and 0.
        wait = (toUnixSeconds(*last) - toUnixSeconds(*now)) / 60;
    }
    // The text is rebuilt only when the minute or the language changes, not on each update.
    if (wait == shownWait_ && language == shownLanguage_) return;
    shownWait_ = wait;
    if (wait < 0) {
        status->set(texts_.get(readyText_, language));
        return;
    }
    // Hours in all (a wait of more than a day is not cut to its hours of the day) and minutes.
    scratch_.clear();
    texts_.format(scratch_, waitText_, language, {intText(wait / 60), intText(wait % 60)});
    status->set(scratch_);
}

void GetReword::display() {
    // An unknown language number falls back to English before it is used to look up a text.
    const int language = isKnownLanguage(Loc->GlobLoc) ? Loc->GlobLoc : kEnglish;
    claimBtm->interactable = canClaimRewards;
    const std::string& look = canClaimRewards ? readyPicture_ : waitingPicture_;
    if (claimLook_->picture != look) claimLook_->picture = look;
    showStatus(language);
    const int streak = currentStreak();
    // The cells' texts and pictures depend only on the position and the language, so they are left
    // alone while both stay the same.
    if (streak != shownStreak_ || language != shownLanguage_) {
        for (size_t day = 0; day < cells_.size() && day < rewards.size(); ++day) {
            scratch_.clear();
            texts_.format(scratch_, dayText_, language, {intText(static_cast<long long>(day) + 1)});
            cells_[day].SetRewardData(static_cast<int>(day), streak, rewards[day], scratch_);
        }
        Get->set(texts_.get(getText_, language));
        NamLay->set(texts_.get(titleText_, language));
        shownStreak_ = streak;
    }
    // Set only after showStatus() and the cell block, because both compare with the old value to
    // notice a change of language.
    shownLanguage_ = language;
    // Runs on each display, since a claim can open while position and language stay the same. It
    // comes after SetRewardData() because it reads the background chosen there.
    for (RewordPref& cell : cells_) cell.showClaimable(canClaimRewards);
    const int stars = store_.getInt(starsSlot_);
    if (stars != shownStars_) {
        shownStars_ = stars;
        valueStarCoin->set("- " + intText(stars));
    }
}

void GetReword::update(float) {
    updateClaimState();
    display();
    // Resting comes last, when the screen already shows the values just read.
    restOn(alarm_);
}

// Passes the reward to the controllers that present it; nothing is added to the player's balances
// here. Gold, doublers and gems wait there until Game::creditPending() finds the presentation
// over.
void GetReword::handOver(const Reword& entry) {
    const float value = static_cast<float>(entry.VaueReward);
    switch (entry.Type) {
    case RewardType::Gold:
        // Added to what is already waiting, so earlier unpaid coins are kept. The coin statistic
        // is left to Game::creditPending(), which counts them as it pays; counting here too would
        // double them.
        TfRewards->Mani += value;
        TfRewards->SobytieMani = kFromAnotherSource;
        TfRewards->Activ = kPresenting;
        break;
    case RewardType::Box:
        opBox->BoxSkoc += entry.VaueReward;
        break;
    case RewardType::BigBox:
        opBox->BidBoxSkoc += entry.VaueReward;
        break;
    case RewardType::MegaBox:
        opBox->MegaBoxSkoc += entry.VaueReward;
        break;
    case RewardType::PowerCoin:
        // Unlike the coins and boxes, the points are set and not added, so the value replaces
        // whatever was there.
        Pointes->Point = value;
        TfRewards->SobytiePoit = 1.0f;
        TfRewards->Capsul = 2.0f;
        break;
    case RewardType::JetonX2:
    case RewardType::Gem:
        TfRewards->SobytieBonus = kFromAnotherSource;
        TfRewards->Activ = kPresenting;
        Bonus->Tips = entry.Type == RewardType::JetonX2 ? kDoublerBonus : kGemBonus;
        Bonus->RewarFloaty += value;
        // Gems are counted here because Game::creditPending() pays them without touching the
        // statistics.
        if (entry.Type == RewardType::Gem) Statis->StatiProgres[keys::kGemsStat] += value;
        break;
    }
}

void GetReword::ClaimRewards() {
    // The tap does not rely on the state of the last update: the time or the profile may have
    // changed since, and a second tap must find the reward already taken.
    updateClaimState();
    if (!canClaimRewards || rewards.empty()) return;
    // Read before the position is advanced below, so the reward, its star coins and the next
    // position all follow from the same day.
    const int streak = currentStreak();
    const Reword& entry = rewards[static_cast<size_t>(streak) % rewards.size()];
    handOver(entry);
    playEffect(services_, claimSound_);
    store_.setInt(keys::StarCoinValueDay, store_.getInt(keys::StarCoinValueDay) + entry.ValueCoin);
    if (const std::optional<DateTime> now = parseDateTime(Times->Time)) {
        // The next unlock is reckoned from the server's time, not the device clock. Storing it is
        // what closes the claim until then.
        store_.setString(keys::LastClaimDay, daily::formatDayFirst(daily::nextUnlock(*now)));
        // After the last day the calendar starts over: with 30 days, position 29 becomes 0. Missed
        // days do not set the position back here.
        store_.setInt(keys::DayRewordes, (streak + 1) % std::max(1, maxStreakCoin));
    }
    // Worked out again from the values just stored, so the button is switched off before this call
    // returns and not at some later update.
    updateClaimState();
    display();
}

} // namespace grumb
