/*
 * Lets a fighter's star pass earn coins over time and pays them out as flying coins. The
 * LauerPassStar row whose range holds the fighter's rank writes the hourly rate and cap into
 * StarPassGrumb, whose update turns the time since a stored start into PassValue. Collecting moves
 * that amount to nav->PassCoin and restarts the time; launchCopies then releases one
 * FlyingPassCoin per coin over several frames, and each adds 1 to the profile on arrival. State
 * and start time are stored per fighter. Controllers found by link are used in update, so link
 * comes first.
 */
#include "progression/star_pass_grumb.h"

#include "boxes/ad_reward.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/sound.h"
#include "fighters/infor_grumbers.h"
#include "online/global_time.h"
#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/random.h"
#include "platform/saturating.h"
#include "platform/services.h"
#include "shell/navigation.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"
#include "ui/wake_alarm.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace grumb {

namespace {

using keys::FighterKey;

constexpr Color kRowMatch{1.0f, 0.62f, 0.0f, 1.0f};
constexpr Color kRowEven{0.0f, 0.25f, 0.78f, 1.0f};
constexpr Color kRowOdd{0.0f, 0.31f, 0.83f, 1.0f};
constexpr int kLowestRank = 6;
constexpr const char* kNoValue = "-";
// The flying coin: its scatter and flight, in world units.
constexpr float kScatterTaps = 4.0f;
constexpr float kScatterSpeed = 2.0f;
// Scatter lasts while Taps is at least 1, so the drop from 4 to 1 at 6 a second takes about half a
// second.
constexpr float kTapsPerSecond = 6.0f;
constexpr float kFlightSpeed = 8.0f;
constexpr float kArrivalDistance = 0.5f;
// These bounds are compared with the coin's local x under its parent, while the speeds above move
// its world position.
constexpr float kScatterLeft = -312.0f;
constexpr float kScatterRight = 306.0f;

// Gives nine valid rows or none: one bad row discards the table. The constructor makes a
// LauerPassStar only for rows that exist, so indexing rows() by a controller's id stays in range.
std::vector<StarPassRow> readRows(const DataNode* list, std::vector<std::string>& errors) {
    std::vector<StarPassRow> rows;
    if (!list || !list->isArray() || list->size() != 9) {
        errors.push_back("value RankTable: needs nine rows [rank shown, from, to, per hour, cap]");
        return rows;
    }
    for (const auto& r : *list) {
        if (!r.isArray() || r.size() != 5 ||
            !std::all_of(r.begin(), r.end(), [](const DataNode& v) { return v.isInteger() && v.asInt() >= 0; })) {
            errors.push_back("value RankTable: each row is five whole numbers from 0");
            return {};
        }
        StarPassRow row{r[0].asInt(), r[1].asInt(), r[2].asInt(), r[3].asInt(), r[4].asInt()};
        // After a row ending at rank 8 the next may start at 9 or later, but not at 8, so at most
        // one row can match a rank. Gaps between ranges pass this check.
        if (row.rankFrom > row.rankTo || row.rankFrom < kLowestRank ||
            (!rows.empty() && row.rankFrom <= rows.back().rankTo)) {
            errors.push_back("value RankTable: rank ranges start at 6, rise and do not overlap");
            return {};
        }
        rows.push_back(row);
    }
    return rows;
}

Vec2 pointValue(ControllerContext& context, const char* name) {
    const std::vector<float> v = context.numberList(name);
    if (v.size() != 2) {
        context.error(fmt::format("value {}: needs [x, y]", name));
        return {};
    }
    return {v[0], v[1]};
}

} // namespace

StarPassGrumb::StarPassGrumb(ControllerContext& context)
    : picup(&context.text("picup")), picup2(&context.text("picup2")), Hour(&context.text("Hour")),
      MaxTex(&context.text("MaxTex")), Target(&context.node("Target")),
      PassCoinTemplate(&context.node("PassCoinTemplate")), Bloc(&context.node("Bloc")),
      MenuRect(&context.node("MenuRect")), InforPanel(&context.node("InforPanel")), ImActiv(&context.image("ImActiv")),
      Activs(context.stringList("Activs")), StarHour(&context.text("StarHour")), ValuePass(&context.text("ValuePass")),
      StarMax(&context.text("StarMax")), Clip(context.string("Clip", "")), ActivButton(&context.node("ActivButton")),
      But1x(&context.button("But1x")), But2x(&context.button("But2x")), FlightTarget(&context.node("FlightTarget")),
      collectOnce_(&context.node("But1x")), collectTwice_(&context.node("But2x")), services_(context.services),
      store_(context.services.store), scene_(context.scene) {
    std::vector<std::string> errors;
    rows_ = readRows(context.value("RankTable"), errors);
    for (const std::string& e : errors) context.error(e);
    if (Activs.size() != 2) context.error("pictures Activs: needs the off and the on picture");
    openAt_ = pointValue(context, "PanelOpen");
    closedBelow_ = context.number("PanelClosedBelow", 48.001f);
    infoOpenAt_ = pointValue(context, "InformationOpen");
    infoClosedBelow_ = context.number("InformationClosedBelow", 24.0f);
    PassCoinTemplate->setActive(false);

    context.method("Active", [this] { Active(); });
    context.methodInt("PickStar", [this](int id) { PickStar(id); });
    context.method("Menu", [this] { Menu(); });
    context.methodInt("Information", [this](int id) { Information(id); });

    // The rows of the rank table live on the information panel, one "Групп (n)" each.
    Node& table = context.node("RankRows");
    // All rows share this alarm on Rang and rest on it after each update. Rang is the only
    // changing input a row's update reads from the pass; a further input would have to be watched
    // as well.
    WakeAlarm& rowsAlarm = scene_.makeAlarm();
    rowsAlarm.watch(Rang);
    for (int id = 0; id < static_cast<int>(rows_.size()); ++id) {
        Node* row = table.find(fmt::format("Групп ({})", id + 1));
        if (!row) {
            context.error(fmt::format("field RankRows: no row \"Групп ({})\"", id + 1));
            continue;
        }
        auto controller = std::make_unique<LauerPassStar>(*this, *row, id, rowsAlarm, errors);
        controller->host = row;
        controller->typeName = "LauerPassStar";
        scene_.addController(std::move(controller));
    }
    for (const std::string& e : errors) context.error(e);
}

void StarPassGrumb::link(Scene& scene, std::vector<std::string>& errors) {
    GrumbId = scene.require<InforGrumbers>(errors, *this);
    Times = scene.require<GlobalTime>(errors, *this);
    nav = scene.require<Navigation>(errors, *this);
    Ad = scene.require<ADReward>(errors, *this);
}

const std::string& StarPassGrumb::fighter() const {
    return GrumbId->BrString;
}

// Steps the stored state: 0 becomes 1 and starts the pass, 1 becomes 2 and stops it. Coins already
// earned are collected before the stop, because the next update sees a state above 1, resets it to
// 0 and removes the start time. Does nothing while the fighter's rank earns no hourly coins.
void StarPassGrumb::Active() {
    if (HourStar <= 0.0f || shownFighter_.empty()) return;
    const int state = store_.getInt(stateKey_);
    if (state == 1 && PassValue > 0) collect(PassValue);
    store_.setInt(stateKey_, addSaturating(state, 1));
    Activ = store_.getInt(stateKey_);
}

// Id 0 collects at once; id 1 asks for an advertisement that doubles the coins. The fighter, its
// time key, start time and coins are remembered, since another fighter may be shown by the time
// the advertisement ends.
void StarPassGrumb::PickStar(int Id) {
    if (PassValue <= 0) return;
    if (Id == 0) collect(PassValue);
    if (Id == 1) {
        adFighter_ = shownFighter_;
        adTimeKey_ = timeKey_;
        adStart_ = store_.getString(timeKey_);
        adCoins_ = PassValue;
        Ad->request(kAdSlot);
    }
}

void StarPassGrumb::Menu() {
    MenuAc = MenuAc == 0 ? 1 : 0;
}

// Id 0 opens the information panel and any other id closes it; update moves the panel.
void StarPassGrumb::Information(int Id) {
    ActivInfor = Id == 0 ? 1 : 0;
}

// PassValueFl has to be cleared along with PassValue: update recomputes PassValue from it before
// accumulate runs again, and the collected coins would otherwise reappear for a frame.
void StarPassGrumb::collect(int coins) {
    if (coins <= 0) return;
    launchCollection(coins);
    PassValueFl = 0.0f;
    PassValue = 0;
    if (!shownFighter_.empty() && !Times->Time.empty()) store_.setString(timeKey_, Times->Time);
}

// If the fighter is still on screen, its present PassValue is doubled, including what was earned
// during the advertisement. For another fighter the remembered coins are doubled, 30 paying 60,
// but only if its start time is unchanged; a different one means those coins were collected or the
// pass was restarted meanwhile.
void StarPassGrumb::payAdvertisedCollection() {
    if (adFighter_.empty() || adFighter_ == shownFighter_) {
        collect(2 * PassValue);
    } else if (store_.getString(adTimeKey_) == adStart_ && !Times->Time.empty()) {
        // Its own coins as they stood when the advertisement was asked for: they are not on screen now.
        launchCollection(2 * adCoins_);
        store_.setString(adTimeKey_, Times->Time);
    }
    adFighter_.clear();
}

// nav->PassCoin counts coins that have not arrived yet, `nonstop` is the number to launch and
// Skokpass the number already launched.
void StarPassGrumb::launchCollection(int coins) {
    if (coins <= 0) return;
    if (nav->PassCoin > 0) {
        // Coins of an earlier collection are still on their way: these join them rather than cut
        // their count short.
        nav->PassCoin = addSaturating(nav->PassCoin, coins);
        // Only the unlaunched rest is carried over: with 100 to launch, 40 of them gone and 50 new
        // ones, `nonstop` becomes 110 and Skokpass starts again from 0.
        nonstop = nonstop - static_cast<float>(Skokpass) + static_cast<float>(coins);
        Skokpass = 0;
    } else {
        nav->PassCoin = coins;
        nonstop = static_cast<float>(coins);
    }
}

// Each copy stands for exactly one coin, so `copies` must match what launchCopies adds to
// Skokpass. The scene owns the controller, while Target owns the node it moves.
void StarPassGrumb::launch(int copies) {
    for (int k = 0; k < copies; ++k) {
        auto copy = PassCoinTemplate->clone();
        copy->setActive(true);
        copy->setPosition({});
        Node& coin = Target->addChild(std::move(copy));
        const Vec2 scatter{services_.random.range(-kScatterSpeed, kScatterSpeed),
                           services_.random.range(-kScatterSpeed, kScatterSpeed)};
        auto flying = std::make_unique<FlyingPassCoin>(store_, coin, *FlightTarget, *nav, scatter);
        flying->host = &coin;
        flying->typeName = "FlyingPassCoin";
        scene_.addController(std::move(flying));
    }
}

// Releases at most 16 coins a call, so a large collection streams out over several frames. With 62
// left, one call launches 10, 5 and 1, leaving 46; the next launches 5 and 1, leaving 40. Each
// threshold is at least as large as its batch, so the total is not overshot. The last 10 coins go
// one per call, without the sound.
void StarPassGrumb::launchCopies() {
    const int total = static_cast<int>(nonstop);
    if (nav->PassCoin <= 0) {
        Skokpass = 0;
        return;
    }
    if (total - Skokpass > 50) {
        launch(10);
        Skokpass += 10;
    }
    if (total - Skokpass > 10) {
        launch(5);
        Skokpass += 5;
        playEffect(services_, Clip);
    }
    if (total - Skokpass > 0) {
        launch(1);
        Skokpass += 1;
    }
}

// Derives the amount afresh from the stored start time instead of adding up frames, so time spent
// away from the game counts too. A running pass without a start time gets the current time as its
// start.
void StarPassGrumb::accumulate() {
    if (Times->Time.empty()) return;
    if (!store_.has(timeSlot_)) {
        PassValueFl = 0.0f;
        if (Activ == 1) store_.setString(timeKey_, Times->Time);
        return;
    }
    const auto start = parseDateTime(store_.getString(timeKey_));
    const auto now = parseDateTime(Times->Time);
    // Without a readable current time the last computed amount stays as it is.
    if (!now) return;
    if (!start) {
        // A start time that cannot be read counts nothing; the star pass starts over from now.
        services_.log.warning(
            fmt::format("star pass: the start time of {} cannot be read; it starts again now", shownFighter_));
        store_.setString(timeKey_, Times->Time);
        PassValueFl = 0.0f;
        return;
    }
    // At 20 coins an hour, 5400 seconds give 30 coins. A start later than now gives a negative
    // amount, which update clamps to 0; the cap is applied there as well.
    const double seconds = static_cast<double>(toUnixSeconds(*now) - toUnixSeconds(*start));
    PassValueFl = static_cast<float>(static_cast<double>(HourStar) / 3600.0 * seconds);
}

void StarPassGrumb::showNumbers() {
    if (PassMax != shownMax_) {
        shownMax_ = PassMax;
        StarMax->set(NumberText(static_cast<float>(PassMax)).view());
    }
    // -1 stands for a pass that is not running and is shown as a dash. Real values are not
    // negative, so it cannot be mistaken for one, and texts are set only when the number changes.
    const int hour = Activ == 1 ? static_cast<int>(HourStar) : -1;
    const int value = Activ == 1 ? PassValue : -1;
    if (hour != shownHour_) {
        shownHour_ = hour;
        StarHour->set(hour < 0 ? std::string_view(kNoValue) : NumberText(HourStar).view());
    }
    if (value != shownValue_) {
        shownValue_ = value;
        ValuePass->set(value < 0 ? std::string_view(kNoValue) : NumberText(static_cast<float>(PassValue)).view());
    }
}

void StarPassGrumb::update(float) {
    const std::string& f = fighter();
    // Keys and slots are rebuilt only when the fighter changes; everything below reads and writes
    // through them, so this has to come first.
    if (f != shownFighter_) {
        shownFighter_ = f;
        rankKey_ = f + std::string(keys::suffix(FighterKey::Rang));
        stateKey_ = f + std::string(keys::suffix(FighterKey::ActivesPassCoin));
        timeKey_ = f + std::string(keys::suffix(FighterKey::TimePass));
        rankSlot_ = store_.slot(rankKey_);
        stateSlot_ = store_.slot(stateKey_);
        timeSlot_ = store_.slot(timeKey_);
    }
    const bool known = !shownFighter_.empty();
    Rang = known ? store_.getFloat(rankSlot_) : 0.0f;
    Activ = known ? store_.getInt(stateSlot_) : 0;

    ActivButton->setActive(Times->ERROR == 0 && Times->SeosonEnd > 0);
    const bool seasonOver = Times->SeosonEndKnown && Times->SeosonEnd <= 0;
    // Two cases end a pass: the season is known to be over while the pass runs, or Active() has
    // raised the state above 1. Removing the start time makes accumulate clear the amount later in
    // this update.
    if (known && ((seasonOver && Activ == 1 && nav->Loading == 1 && Times->ERROR == 0) || Activ > 1)) {
        store_.setInt(stateKey_, 0);
        store_.remove(timeKey_);
        Activ = 0;
    }
    // Closed panels wait just below the screen, however tall it is (on a 1280-unit canvas at -1304 and
    // -1328.001).
    const float below = scene_.canvas.h;
    InforPanel->setPosition(ActivInfor == 1 ? infoOpenAt_ : Vec2{0.0f, -(below + infoClosedBelow_)});
    if (Activs.size() == 2 && ImActiv->picture != Activs[Activ == 1 ? 1 : 0])
        ImActiv->picture = Activs[Activ == 1 ? 1 : 0];

    // The inner clamp keeps the float within int range before the cast, which would be undefined
    // beyond it. Fractions are dropped and the cap applied: 30.7 shows 30, and 1234.9 with a cap
    // of 500 shows 500. The amount is the one accumulate left in the previous update.
    PassValue =
        std::clamp(static_cast<int>(std::trunc(std::clamp(PassValueFl, -2.0e9f, 2.0e9f))), 0, std::max(PassMax, 0));
    showNumbers();
    MenuRect->setPosition(MenuAc == 1 ? openAt_ : Vec2{0.0f, -(below + closedBelow_)});

    launchCopies();
    if (known)
        accumulate();
    else
        PassValueFl = 0.0f;

    int& slot = Ad->idAds[kAdSlot];
    // Returning the slot to Idle right after paying keeps the next update from paying the same
    // advertisement again.
    if (slot == ADReward::Finished) {
        payAdvertisedCollection();
        slot = ADReward::Idle;
    }
    // Closing the menu withdraws a request that is still in the Requested state; other states are
    // left alone.
    if (slot == ADReward::Requested && MenuAc == 0) slot = ADReward::Idle;

    Bloc->setActive(HourStar <= 0.0f);
    But1x->interactable = PassValue > 0;
    But2x->interactable = PassValue > 0;
    collectOnce_->opacity = PassValue > 0 ? 1.0f : 0.55f;
    collectTwice_->opacity = collectOnce_->opacity;
}

LauerPassStar::LauerPassStar(StarPassGrumb& pass, Node& row, int id, WakeAlarm& alarm, std::vector<std::string>& errors)
    : Id(id), PassGrumb(&pass), alarm_(alarm) {
    auto text = [&](const char* name) -> TextComponent* {
        Node* n = row.find(name);
        if (n && n->text) return n->text.get();
        errors.push_back(fmt::format("star pass row {}: no text \"{}\"", id + 1, name));
        // A missing text is reported, and its writes go to this shared component, so Rank, InHour
        // and Max can be used without a null check. It is static because the pointers outlive the
        // constructor.
        static TextComponent standIn;
        return &standIn;
    };
    Rank = text("Ранг");
    InHour = text("В час");
    Max = text("Макс");
    if (!row.image) {
        errors.push_back(fmt::format("star pass row {}: the row has no image", id + 1));
        row.image = std::make_unique<ImageComponent>();
    }
    Lauer = row.image.get();
    const StarPassRow& values = pass.rows()[static_cast<size_t>(id)];
    RankInt = values.rankShown;
    InHourInt = values.perHour;
    MaxInt = values.cap;
    Rank->set(NumberText(static_cast<float>(RankInt)).view());
    InHour->set(NumberText(static_cast<float>(InHourInt)).view());
    Max->set(NumberText(static_cast<float>(MaxInt)).view());
}

// Only the matching row publishes its rate and cap. Below rank 6 no row matches, so each writes
// zeros, which blocks the pass; as all write the same values, the order of the rows does not
// matter.
void LauerPassStar::update(float) {
    const StarPassRow& values = PassGrumb->rows()[static_cast<size_t>(Id)];
    const float rank = PassGrumb->Rang;
    Activ = rank >= static_cast<float>(values.rankFrom) && rank <= static_cast<float>(values.rankTo) ? 1 : 0;
    if (Activ == 1) {
        PassGrumb->HourStar = static_cast<float>(InHourInt);
        PassGrumb->PassMax = MaxInt;
    }
    if (rank < static_cast<float>(kLowestRank)) {
        PassGrumb->HourStar = 0.0f;
        PassGrumb->PassMax = 0;
    }
    Lauer->color = Activ == 1 ? kRowMatch : (Id % 2 == 0 ? kRowEven : kRowOdd);
    restOn(alarm_);
}

FlyingPassCoin::FlyingPassCoin(ProfileStore& store, Node& coin, Node& target, Navigation& nav, Vec2 scatter)
    : Target(&target), Trasslit(scatter), Nav(&nav), store_(store), coin_(coin) {
    Taps = kScatterTaps;
}

// Runs in two phases: the coin drifts along its random scatter until Taps falls below 1, then
// heads for the target. Reaching a side bound ends the scatter early.
void FlyingPassCoin::update(float dt) {
    if (finished) return;
    if (move && Taps >= 1.0f) {
        coin_.setWorldPosition(coin_.worldPosition() + Trasslit * dt);
        Taps -= kTapsPerSecond * dt;
    }
    const float x = coin_.rect.position.x;
    if (x <= kScatterLeft || x >= kScatterRight) Taps = 0.0f;
    if (Taps >= 1.0f) return;
    const Vec2 here = coin_.worldPosition();
    // The direction is taken anew each frame, so a moving target is followed. The step is not
    // limited to the remaining distance; at 60 frames a second it is about 0.13 units, well inside
    // the 0.5 arrival radius.
    const Vec2 direction = (Target->worldPosition() - here).normalized();
    coin_.setWorldPosition(here + direction * (kFlightSpeed * dt));
    if ((Target->worldPosition() - coin_.worldPosition()).length() < kArrivalDistance) {
        // The coin enters the profile only here, and the count of coins under way drops with it.
        // `finished` stops any further update from crediting it twice before its node is removed.
        store_.setInt(keys::PassCoin, addSaturating(store_.getInt(keys::PassCoin), 1));
        Nav->PassCoin -= 1;
        finished = true;
        removeHost = true;
    }
}

SpashPassGold::SpashPassGold(ControllerContext& context) : spash(context.integer("spash", 0)) {}

void SpashPassGold::update(float dt) {
    host->rect.rotation += (spash == 0 ? -8.1f : 5.1f) * dt;
    // fmod keeps the sign, so -365 becomes -5 and the picture does not jump. Wrapping keeps the
    // angle small enough for small steps to register in a float.
    if (host->rect.rotation > 360.0f || host->rect.rotation < -360.0f)
        host->rect.rotation = std::fmod(host->rect.rotation, 360.0f);
}

} // namespace grumb
