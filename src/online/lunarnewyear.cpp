/*
 * Steps through a dated run of reward days, driven by the server time that GlobalTime holds. The
 * constructor reads the schedule, and scheduleRun moves it to the current start and resolves the
 * claimed flags. An update first follows a changed calendar, then applies the day in Id to the
 * nodes, and only then compares the time with RewarDate, advancing Id by at most one.
 * ExploidReward reads the kind back from the active reward node, passes the amount to the box
 * counters or the reward hub, and sets the day's flag. link must have found the other controllers
 * before the first update.
 */
#include "online/lunarnewyear.h"

#include "base/ids.h"
#include "boxes/open_box.h"
#include "core/keys.h"
#include "fighters/profil_station.h"
#include "online/global_time.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "progression/bonus_reward.h"
#include "progression/reward_trofei.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace grumb {

namespace {
// The order is shared by the nodes in both reward lists and the schedule's kind numbers, so an
// inserted value would shift all of them. KindCount equals 6, the index of the extra element in
// each list.
enum Kind { Boxes, Coins, BigBoxes, Doublers, Gems, MegaBoxes, KindCount };
constexpr size_t kEntryElement = 6;    // of `Rewards`: the event's button on the main screen
constexpr size_t kUnclaimedMarker = 6; // of `NextRewards`
constexpr int64_t kDaySeconds = 86400;

// The view points into the caller's buffer, so two numbers in one text need two buffers. The
// longest int, -2147483648, takes 11 of the 16 characters.
std::string_view digits(int value, char (&buffer)[16]) {
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, static_cast<size_t>(end - buffer)};
}

Vec2 readPosition(ControllerContext& context, std::string_view name) {
    const std::vector<float> xy = context.numberList(name);
    if (xy.size() != 2) {
        context.error(fmt::format("value {}: needs [x, y]", name));
        return {};
    }
    return {xy[0], xy[1]};
}
} // namespace

// The length is tested first, which keeps the indexed characters in range. Only the date's
// separators are checked here; the rest is left to parseDateTime.
std::optional<DateTime> parseDayMonthYear(std::string_view text) {
    // "dd.MM.yyyy HH:mm:ss" rearranged to the server's "yyyy-MM-dd HH:mm:ss".
    if (text.size() != 19 || text[2] != '.' || text[5] != '.' || text[10] != ' ') return std::nullopt;
    std::string iso;
    iso.append(text.substr(6, 4)).append("-").append(text.substr(3, 2)).append("-").append(text.substr(0, 2));
    // Index 10 is the space, so the time brings its own separator: "11.02.2027 10:00:00" becomes
    // "2027-02-11 10:00:00".
    iso.append(text.substr(10));
    return parseDateTime(iso);
}

std::string lunarFlagKey(const DateTime& start, const DateTime& firstRunStart, int day) {
    // The scene's own run keeps the undated keys; changing their form would lose the claims
    // already stored in profiles.
    if (start == firstRunStart) return "Lunarnewyear" + std::to_string(day);
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", start.year, start.month, start.day);
    return "Lunarnewyear" + std::string(date) + "_" + std::to_string(day);
}

Lunarnewyear::Lunarnewyear(ControllerContext& context)
    : Rewards(context.nodeList("Rewards")), NextRewards(context.nodeList("NextRewards")),
      store_(context.services.store), texts_(context.texts()), Panel(&context.node("Panel")),
      Name(&context.text("Name")), Days(&context.text("Days")), NextDays(&context.text("NextDays")),
      Exploid(&context.text("Exploid")), ValueRew(&context.text("ValueRew")),
      NextValueRew(&context.text("NextValueRew")), TimerNextDays(&context.text("TimerNextDays")),
      MenuTime(&context.text("MenuTime")), title_(context.textId("event.title")), day_(context.textId("event.day")),
      received_(context.textId("event.received")), get_(context.textId("event.get")),
      hoursMinutes_(context.textId("event.hours_minutes")), daysHours_(context.textId("event.days_hours")) {
    // A wrong size is reported, and short lists are then padded, so the fixed indexes up to 6 stay
    // valid in the rest of the class.
    if (Rewards.size() != 7 || NextRewards.size() != 7)
        context.error("fields Rewards and NextRewards: need the six reward kinds and the entry / unclaimed element");
    while (Rewards.size() < 7) Rewards.push_back(&context.node("Rewards"));
    while (NextRewards.size() < 7) NextRewards.push_back(&context.node("NextRewards"));
    const std::vector<Node*> blocks = context.nodeList("Reward");
    if (blocks.size() != 3) context.error("field Reward: needs the reward block, the preview block and the panel");
    for (size_t i = 0; i < 3; ++i) Reward[i] = i < blocks.size() ? blocks[i] : &context.node("Reward");

    rewardPos_ = Reward[0]->rect.position;
    previewPos_ = Reward[1]->rect.position;
    lastDayRewardPos_ = readPosition(context, "LastDayRewardPos");
    lastDayPreviewPos_ = readPosition(context, "LastDayPreviewPos");
    panelOpenPos_ = readPosition(context, "PanelOpenPos");
    panelClosedPos_ = readPosition(context, "PanelClosedPos");
    const auto start = parseDayMonthYear(context.string("Start", ""));
    if (!start) context.error("value Start: needs \"dd.MM.yyyy HH:mm:ss\"");
    sceneStart_ = start.value_or(DateTime{});
    const DataNode* schedule = context.value("Days");
    if (!schedule || !schedule->isArray() || schedule->size() != kDays) {
        context.error("value Days: needs the eight days of the event");
    } else {
        for (const DataNode& d : *schedule) {
            LunarDay day;
            const auto ends = d.isObject() && d.contains("ends") && d["ends"].isString()
                                  ? parseDayMonthYear(d["ends"].string())
                                  : std::nullopt;
            // A missing or non-integer entry becomes -1. The check below refuses that for every
            // field except nextKind, where -1 means that no preview follows.
            const auto whole = [&](const char* key, int fallback) {
                return d.isObject() && d.contains(key) && d[key].isInteger() ? d[key].asInt() : fallback;
            };
            day.kind = whole("kind", -1);
            day.amount = whole("amount", -1);
            day.nextKind = whole("nextKind", -1);
            day.nextAmount = whole("nextAmount", -1);
            day.dayNumber = whole("day", -1);
            if (!ends || day.kind < 0 || day.kind >= KindCount || day.amount < 0 || day.nextKind >= KindCount ||
                day.nextAmount < 0 || day.dayNumber < 0) {
                context.error("value Days: each day needs \"ends\" (dd.MM.yyyy HH:mm:ss), \"kind\" 0..5, \"amount\", "
                              "\"nextKind\" (-1 for none), \"nextAmount\" and \"day\"");
                day.kind = 0;
            }
            day.ends = ends.value_or(DateTime{});
            days_.push_back(day);
        }
    }
    // After a refused schedule this fills in default days, so that day indexes 0 to 7 and
    // days_.back() exist.
    days_.resize(kDays);
    // This unshifted copy must be taken before scheduleRun, which computes from it.
    sceneDays_ = days_;
    scheduleRun(sceneStart_);
    context.methodInt("Activate", [this](int id) { Activate(id); });
    context.method("ExploidReward", [this] { ExploidReward(); });
    composed_.reserve(96);
}

void Lunarnewyear::scheduleRun(const DateTime& start) {
    start_ = start;
    // With a scene start of 1 February 10:00 and a new start of 11 February 10:00, the shift is
    // 864000 s and each day's end moves by ten days.
    const int64_t shift = toUnixSeconds(start) - toUnixSeconds(sceneStart_);
    for (size_t d = 0; d < days_.size(); ++d) {
        // Starting from the scene's copy keeps shifts from adding up, and a return to the scene's
        // start brings back its own day numbers.
        days_[d] = sceneDays_[d];
        if (shift == 0) continue;
        days_[d].ends = fromUnixSeconds(toUnixSeconds(sceneDays_[d].ends) + shift);
        // A moved run shows the dates its days begin on.
        days_[d].dayNumber = fromUnixSeconds(toUnixSeconds(days_[d].ends) - kDaySeconds).day;
    }
    // The start is part of a moved run's key, so its days do not inherit the claims of the scene's
    // run.
    for (int d = 0; d < kDays; ++d)
        flagKeys_[static_cast<size_t>(d)] = store_.slot(lunarFlagKey(start, sceneStart_, d));
    RewarDate = start_;
}

// A calendar that moves the event starts its schedule again from before the first day, as a start
// of the game does.
void Lunarnewyear::followCalendar() {
    // seenCalendar_ starts at -1 while the counter starts at 0, so the first update gets past this
    // test. That is how a calendar restored from the profile, which does not raise the counter, is
    // picked up.
    if (Time->CalendarChanges == seenCalendar_) return;
    seenCalendar_ = Time->CalendarChanges;
    const DateTime start = Time->Calendar ? Time->Calendar->eventStart : sceneStart_;
    if (start == start_) return;
    // setUpDay only switches kind nodes on, so those of the old day have to be hidden here.
    if (Id >= 0 && Id < kDays) showKinds(false);
    scheduleRun(start);
    Id = -1;
    // Undoes what setUpDay did late in the old run: it moves both blocks on the last day and hides
    // Panel after it.
    Panel->setActive(true);
    Reward[0]->setPosition(rewardPos_);
    Reward[1]->setPosition(previewPos_);
}

void Lunarnewyear::link(Scene& scene, std::vector<std::string>& errors) {
    Time = scene.require<GlobalTime>(errors, *this);
    Loc = scene.require<GlobalLocal>(errors, *this);
    OpBox = scene.require<OpenBox>(errors, *this);
    TfRewards = scene.require<RewardTrofei>(errors, *this);
    Bonus = scene.require<BonusReward>(errors, *this);
    Statis = scene.require<ProfilStation>(errors, *this);
}

ProfileStore::KeySlot Lunarnewyear::flagKey(int day) const {
    return flagKeys_[static_cast<size_t>(day)];
}

// An Id outside 0..7 gives false, so a false result alone does not mean that there is a day to
// claim.
bool Lunarnewyear::claimed() const {
    return Id >= 0 && Id < kDays && store_.getInt(flagKey(Id)) != 0;
}

void Lunarnewyear::Activate(int id) {
    Activ = id;
}

void Lunarnewyear::ExploidReward() {
    // Only a running event pays, and only for the day it shows: with no time, in a time-service error
    // or after the end the day is not known, and a claim then could pay a day twice.
    if (lunyearOpen != 1 || Id < 0 || Id >= kDays || claimed()) return;
    // The kind paid is the first active node among the six; the entry button at index 6 is outside
    // the scan. If none is active, nothing is paid and the flag stays unset.
    int shown = -1;
    for (int k = 0; k < KindCount; ++k)
        if (Rewards[static_cast<size_t>(k)]->active) {
            shown = k;
            break;
        }
    if (shown < 0) return;
    // The hub presents one reward at a time: while it shows another, a coin, doubler or gem claim would
    // overwrite that reward's amount or kind, so the claim waits until the hub is free again.
    const bool forHub = shown == Coins || shown == Doublers || shown == Gems;
    if (forHub && (TfRewards->Activ != 0.0f || Bonus->RewarFloaty > 0.0f || TfRewards->Mani > 0.0f)) return;
    const float amount = static_cast<float>(ValueRewards);
    switch (shown) {
    case Boxes:
        OpBox->BoxSkoc += ValueRewards;
        break;
    case Coins:
        // The amount is assigned, not added, which is why the hub must be free at this point.
        TfRewards->Mani = amount;
        TfRewards->SobytieMani = 2;
        TfRewards->Activ = 2;
        break;
    case BigBoxes:
        OpBox->BidBoxSkoc += ValueRewards;
        break;
    case Doublers:
    case Gems:
        TfRewards->SobytieBonus = 2;
        Bonus->Tips = shown == Doublers ? 1 : 2;
        TfRewards->Activ = 2;
        Bonus->RewarFloaty += amount;
        if (shown == Gems) Statis->StatiProgres[keys::kGemsStat] += amount;
        break;
    case MegaBoxes:
        OpBox->MegaBoxSkoc += ValueRewards;
        break;
    default:
        return;
    }
    // Reached only after a payout: the early returns above leave the day claimable, and from here
    // on claimed() stops a second payment.
    store_.setInt(flagKey(Id), 1);
}

// With false, the && never reads days_, so Id may be out of range; with true, Id must be 0..7. A
// nextKind of -1 matches no node, and element 6 of both lists is left alone.
void Lunarnewyear::showKinds(bool show) {
    for (size_t k = 0; k < KindCount; ++k) {
        Rewards[k]->setActive(show && static_cast<int>(k) == days_[static_cast<size_t>(Id)].kind);
        NextRewards[k]->setActive(show && static_cast<int>(k) == days_[static_cast<size_t>(Id)].nextKind);
    }
}

// Runs on every update before the time check, so a change of Id made there reaches the nodes,
// amounts and RewarDate on the next update.
void Lunarnewyear::setUpDay() {
    if (Id < 0) {
        // Before the first day the countdown runs to the start itself; reaching it moves Id from
        // -1 to 0.
        RewarDate = start_;
        return;
    }
    if (Id >= kDays) {
        // update places the panel after this call, so clearing Activ closes it within the same
        // update.
        Activ = 0;
        Rewards[kEntryElement]->setActive(false);
        Panel->setActive(false);
        return;
    }
    const LunarDay& day = days_[static_cast<size_t>(Id)];
    RewarDate = day.ends;
    ValueRewards = day.amount;
    // On the last day NextValueRewards keeps its earlier value, as there is no preview to show it.
    if (day.nextKind >= 0) NextValueRewards = day.nextAmount;
    Dayess = day.dayNumber;
    Rewards[static_cast<size_t>(day.kind)]->setActive(true);
    if (day.nextKind >= 0) NextRewards[static_cast<size_t>(day.nextKind)]->setActive(true);
    if (day.nextKind < 0) {
        Reward[0]->setPosition(lastDayRewardPos_);
        Reward[1]->setPosition(lastDayPreviewPos_);
    }
}

void Lunarnewyear::refreshTexts(const DateTime& now) {
    const int language = Loc->GlobLoc;
    if (!isKnownLanguage(language)) return;
    char a[16], b[16];
    const int64_t dayLeft = toUnixSeconds(RewarDate) - toUnixSeconds(now);
    const int64_t eventLeft = toUnixSeconds(days_.back().ends) - toUnixSeconds(now);
    const bool languageChanged = language != shownLanguage_;
    // Whole minutes are what the countdowns show.
    if (languageChanged || dayLeft / 60 != shownDayLeft_) {
        shownDayLeft_ = dayLeft / 60;
        // When update has just advanced Id, RewarDate is still the finished day's end, so the
        // difference can be zero or negative; it is shown as 0.
        const int64_t left = std::max<int64_t>(dayLeft, 0);
        composed_.clear();
        // % and / work from left to right: 7380 s left gives 7380 % 86400 / 3600 = 2 hours and
        // 7380 % 3600 / 60 = 3 minutes.
        texts_.format(
            composed_, hoursMinutes_, language,
            {digits(static_cast<int>(left % kDaySeconds / 3600), a), digits(static_cast<int>(left % 3600 / 60), b)});
        TimerNextDays->set(composed_);
    }
    if (languageChanged || eventLeft / 60 != shownEventLeft_) {
        shownEventLeft_ = eventLeft / 60;
        const int64_t left = std::max<int64_t>(eventLeft, 0);
        composed_.clear();
        // The end countdown changes its form at one day: 180000 s gives 2 days and 2 hours, while
        // 86399 s gives 23 hours and 59 minutes.
        if (left < kDaySeconds)
            texts_.format(composed_, hoursMinutes_, language,
                          {digits(static_cast<int>(left / 3600), a), digits(static_cast<int>(left % 3600 / 60), b)});
        else
            texts_.format(composed_, daysHours_, language,
                          {digits(static_cast<int>(left / kDaySeconds), a),
                           digits(static_cast<int>(left % kDaySeconds / 3600), b)});
        MenuTime->set(composed_);
    }
    const int isClaimed = claimed() ? 1 : 0;
    if (languageChanged || Dayess != shownId_ || isClaimed != shownClaimed_) {
        shownId_ = Dayess;
        shownClaimed_ = isClaimed;
        Name->set(texts_.get(title_, language));
        composed_.clear();
        texts_.format(composed_, day_, language, {digits(Dayess, a)});
        Days->set(composed_);
        composed_.clear();
        texts_.format(composed_, day_, language, {digits(Dayess + 1, a)});
        NextDays->set(composed_);
        Exploid->set(texts_.get(isClaimed ? received_ : get_, language));
    }
    NextRewards[kUnclaimedMarker]->setActive(isClaimed == 0);
    shownLanguage_ = language;
}

void Lunarnewyear::update(float) {
    followCalendar();
    setUpDay();
    Reward[2]->setPosition(Activ != 0 ? panelOpenPos_ : panelClosedPos_);
    // The closed panel is also hidden, so that none of its buttons waits off the screen.
    Reward[2]->setActive(Activ != 0);

    if (Time->ERROR == 0 && !Time->Time.empty()) {
        // now_ changes only when a new server text arrives and is not advanced by frame time, so
        // the countdowns move in steps with the replies. A text that does not parse clears
        // nowKnown_, which holds the day and its texts as they are.
        if (Time->Time != parsedTime_) {
            parsedTime_ = Time->Time;
            const auto parsed = parseDateTime(parsedTime_);
            nowKnown_ = parsed.has_value();
            if (parsed) now_ = *parsed;
        }
        if (nowKnown_) {
            const int64_t left = toUnixSeconds(RewarDate) - toUnixSeconds(now_);
            Timer = static_cast<int>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
            // The exact end already counts as passed. One step is taken per update because
            // setUpDay must first supply the next RewarDate: a game started on the third day goes
            // from -1 to 2 in three updates. Stepping past day 7 gives 8, the ended state.
            if (Timer <= 0 && Id < kDays) {
                // Must come before the step, so that the finished day's nodes do not stay visible
                // beside those of the new day.
                if (Id >= 0) showKinds(false);
                Id += 1;
            }
            if (Id >= 0 && Id < kDays) refreshTexts(now_);
        }
    }
    char buffer[16];
    // shownValue_ starts at -1, which no accepted amount equals, so even a 0 is written the first
    // time.
    if (ValueRewards != shownValue_) {
        shownValue_ = ValueRewards;
        ValueRew->set(digits(ValueRewards, buffer));
    }
    if (NextValueRewards != shownNext_) {
        shownNext_ = NextValueRewards;
        NextValueRew->set(digits(NextValueRewards, buffer));
    }
    // Computed after the step above, so the entry button and lunyearOpen follow a new Id in the
    // same update.
    const bool closed = Id < 0 || Id >= kDays || Time->ERROR != 0;
    Rewards[kEntryElement]->setActive(!closed);
    lunyearOpen = closed ? 0 : 1;
    // An error sends the run back to before its first day. Once the time returns, Id climbs again
    // from -1, and the stored flags keep claimed days claimed.
    if (Time->ERROR == 1) {
        if (Id >= 0 && Id < kDays) showKinds(false);
        Id = -1;
        Activ = 0;
        Rewards[kEntryElement]->setActive(false);
    }
}

} // namespace grumb
