/*
 * Runs the season pass screen frame by frame from numbers kept in the profile store. Each update
 * reads the level and season, refreshes the bars, texts and pictures, moves the scroll content,
 * and then tells the registered cells whether they are near the view. Button handlers change the
 * store and raise scroll flags; the next update picks both up, so they need not redraw the level
 * or the balances themselves. The scroll flags are the shared state: a handler sets a flag and,
 * where needed, a speed, and scrollAssistant moves the content until its stop or a new touch
 * clears the flag. The constructor binds the scene fields, and link must find the server time,
 * language and scroll controllers before the first update.
 */
#include "progression/grumb_pass_stadion.h"

#include "base/ids.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/sound.h"
#include "online/global_time.h"
#include "platform/input.h"
#include "platform/profile_store.h"
#include "platform/saturating.h"
#include "platform/services.h"
#include "platform/system_info.h"
#include "progression/grumb_pass_point.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"
#include "ui/scroll_rect.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace grumb {

namespace {

// From this level on the level number stays at 70, the buttons for buying a level are hidden and
// the column keeps a fixed height.
constexpr int kTopLevel = 70;
constexpr float kColumnWidth = 34.37f;
constexpr float kBackgroundWidth = 790.2f;
// Replaces the height by level at the top: with cells 300 apart, the formula would give 636.69 +
// 300 * 70 = 21636.69.
constexpr float kColumnAtTop = 21725.0f;
// The indicator's target for the season's fighter: level 60's position plus a cell.
constexpr float kFighterTarget = 18300.0f;
// The scroll to the fighter ends here, 400 short of the target its speed is computed from, so the
// speed is still well above zero for a tap made anywhere before the stop.
constexpr float kFighterStop = 17900.0f;
constexpr int kFighterLevel = 60;

// "dd.MM.yyyy HH:mm:ss".
std::optional<DateTime> parseDayFirst(std::string_view text) {
    // The exact length makes the fixed positions below valid. "31.12.2030 23:59:59" is rearranged
    // to "2030-12-31 23:59:59"; the separators are checked here, the numbers by parseDateTime.
    if (text.size() != 19) return std::nullopt;
    std::string iso;
    iso.append(text.substr(6, 4)).push_back('-');
    iso.append(text.substr(3, 2)).push_back('-');
    iso.append(text.substr(0, 2)).push_back(' ');
    iso.append(text.substr(11, 8));
    if (text[2] != '.' || text[5] != '.' || text[10] != ' ') return std::nullopt;
    return parseDateTime(iso);
}

// An index outside the list leaves the present picture in place. The comparison spares a string
// assignment on frames where nothing changes, since update calls this every frame.
void setPicture(ImageComponent& image, const std::vector<std::string>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    if (image.picture != list[static_cast<size_t>(index)]) image.picture = list[static_cast<size_t>(index)];
}

// A season's picture: seasons published after the last one drawn show the last one's.
void setSeasonPicture(ImageComponent& image, const std::vector<std::string>& list, int index) {
    // With three pictures, season 5 shows index 2. A negative season passes through min unchanged
    // and is then ignored by setPicture.
    if (!list.empty()) setPicture(image, list, std::min(index, static_cast<int>(list.size()) - 1));
}

} // namespace

// Scene mistakes are reported through the context and construction goes on, so later code still
// checks what may be absent, such as ScrollBarr or a sound index.
GrumbPassStadion::GrumbPassStadion(ControllerContext& context)
    : NizSkollTxt(&context.text("NizSkollTxt")), TopSkollTxt(&context.text("TopSkollTxt")),
      PassCoinTxt(&context.text("PassCoinTxt")), Hast(&context.text("Hast")), AtivPols(&context.node("AtivPols")),
      AtiBg(&context.node("AtiBg")), ScrollContent(&context.node("ScrollContent")),
      NizSkollObj(&context.node("NizSkollObj")), NizSkollTxtObj(&context.node("NizSkollTxtObj")),
      TopSkollObj(&context.node("TopSkollObj")), PanelNextLvlObj(&context.node("PanelNextLvlObj")),
      PanelBuyGpObj(&context.node("PanelBuyGpObj")), WarbingObj(&context.node("WarbingObj")),
      activObj(&context.node("activObj")), ResurcObj(&context.node("ResurcObj")),
      ButtonNextLvlObj(context.nodeList("ButtonNextLvlObj")), NizSkollImg(&context.image("NizSkollImg")),
      GrumbInPassImg(&context.image("GrumbInPassImg")), ShapcaPass(&context.image("ShapcaPass")),
      SpritGrumbUkaz(context.stringList("SpritGrumbUkaz")), GrumbinPass(context.stringList("GrumbinPass")),
      ShapcaPassSprite(context.stringList("ShapcaPassSprite")), SliderCoin(&context.slider("SliderCoin")),
      Clips(context.stringList("Clips")), PassPrice(context.number("PassPrice", 0.0f)),
      BundlePrice(context.number("BundlePrice", 0.0f)), LevelPrice(context.number("LevelPrice", 0.0f)),
      CoinPrice(context.number("CoinPrice", 0.0f)), services_(context.services), store_(context.services.store),
      level_(store_.slot(keys::LvlRewardPass)), season_(store_.slot(keys::LvlGrumbPass)),
      coins_(store_.slot(keys::PassCoin)), coinsNeeded_(store_.slot(keys::PassCoinMax)),
      freeClaimed_(store_.slot(keys::FreeAnims)), paidClaimed_(store_.slot(keys::PassAnims)),
      bundle_(store_.slot(keys::BustGrumbPass)), texts_(context.texts()),
      daysText_(context.textId("pass.countdown_days")), hoursText_(context.textId("pass.countdown_hours")),
      seasonOverText_(context.textId("pass.season_soon")) {
    std::vector<std::string> errors;
    bundleLevels_ = readLevelSteps(context.value("BundleLevels"), "BundleLevels", errors);
    bundleTaperFrom_ = context.integer("BundleTaperFrom", 66);
    cellSpacing_ = context.number("CellSpacing", 300.0f);
    for (const std::string& e : errors) context.error(e);
    const auto end = parseDayFirst(context.string("SeasonEnd", ""));
    // Both dates start from the scene's value; countDown replaces seasonEnd_ when a calendar
    // arrives and returns to the scene's date if there is none.
    if (end)
        seasonEnd_ = sceneSeasonEnd_ = *end;
    else
        context.error("value SeasonEnd: needs the season's end as \"dd.MM.yyyy HH:mm:ss\"");
    if (PassPrice <= 0.0f || BundlePrice <= 0.0f || LevelPrice <= 0.0f || CoinPrice <= 0.0f)
        context.error("values PassPrice, BundlePrice, LevelPrice, CoinPrice: each price must be above 0");
    if (SpritGrumbUkaz.size() < 2) context.error("pictures SpritGrumbUkaz: needs the level marker and a pointer");
    if (Clips.size() != 4) context.error("value Clips: needs four sounds (level, pass coin, paid track, bundle)");
    // The parent is tested before its scroll area, because a content node without a parent would
    // otherwise be dereferenced. ScrollBarr stays null on failure, and scrollAssistant then does
    // nothing.
    if (!ScrollContent->parent() || !ScrollContent->parent()->scrollArea)
        context.error("field ScrollContent: its parent must be a scroll area");
    else
        ScrollBarr = ScrollContent->parent()->scrollArea.get();

    context.methodInt("GemNextLvlPanel", [this](int id) { GemNextLvlPanel(id); });
    context.method("GemNextLvl", [this] { GemNextLvl(); });
    context.methodInt("PanelBuyGrumbPass", [this](int id) { PanelBuyGrumbPass(id); });
    context.methodInt("BuyGrumbPass", [this](int id) { BuyGrumbPass(id); });
    context.method("PassCoinAdd", [this] { PassCoinAdd(); });
    context.methodInt("Warning", [this](int id) { Warning(id); });
    context.methodInt("ScrollTaps", [this](int id) { ScrollTaps(id); });
    // Reserved once so that recomposing these texts during play seldom needs a new allocation.
    coinText_.reserve(24);
    countdown_.reserve(96);
}

// Resolves the other controllers, which countDown uses without null checks. The scroll controller
// is recognised by the content node it moves, not by a name, so another scroll list in the same
// scene is not taken for this one.
void GrumbPassStadion::link(Scene& scene, std::vector<std::string>& errors) {
    Times = scene.require<GlobalTime>(errors, *this);
    Loc = scene.require<GlobalLocal>(errors, *this);
    for (const auto& c : scene.controllers())
        if (auto* rect = dynamic_cast<ScrollRect*>(c.get()); rect && rect->Content == ScrollContent) scroll_ = rect;
    if (!scroll_) errors.push_back("controller GrumbPassStadion: no ScrollRect moves its ScrollContent");
}

// Keeps a plain pointer, so the cell must live as long as this screen is updated. contentY must
// use the same units and origin as the scroll position, because cullCells compares the two.
void GrumbPassStadion::addCell(GrumbPassPoint* cell, float contentY) {
    cells_.push_back({cell, contentY});
}

// ScrollBollDefault is left out: it is a request that scrollAssistant turns into a direction, not
// a movement in progress.
bool GrumbPassStadion::running() const {
    return ScrollBollTop || ScrollBollNiz || ScrollBollNizDef || ScrollBollRewards;
}

void GrumbPassStadion::playSound(size_t index) {
    if (index < Clips.size()) playEffect(services_, Clips[index]);
}

// Builds the season's key and looks up its slot only when the season differs from the last one
// asked for, so frames within one season reuse the slot.
ProfileStore::KeySlot GrumbPassStadion::goldOf(int season) {
    if (season != goldSeason_) {
        goldSeason_ = season;
        gold_ = store_.slot(keys::passGoldKey(season));
    }
    return gold_;
}

// The order matters. The first unclaimed level and GpString must be current before scrollAssistant
// uses them, and culling comes last so that cells are judged by the position this frame ends with.
void GrumbPassStadion::update(float dt) {
    const int level = store_.getInt(level_);
    const int season = store_.getInt(season_);
    showLevelProgress(level);
    showPassCoins();
    findFirstUnclaimed(season);
    activObj->setActive(store_.getInt(goldOf(season)) != 1);
    if (PanelBlocInt > 0) --PanelBlocInt;

    setSeasonPicture(*ShapcaPass, ShapcaPassSprite, season);
    setSeasonPicture(*GrumbInPassImg, GrumbinPass, season);
    // The remaining background shrinks by one cell per level: with a spacing of 300, level 0 gives
    // 21011.2 and level 70 gives 11.2.
    vectoresBg = 21011.2f - cellSpacing_ * static_cast<float>(level);
    AtiBg->setSize({kBackgroundWidth, vectoresBg});
    AtivPols->setSize({kColumnWidth, vectoresActiv});

    countDown();
    if (level + 1 != shownTopText_) {
        shownTopText_ = level + 1;
        TopSkollTxt->set(NumberText(static_cast<float>(level + 1)).view());
    }
    if (season != shownSeason_) {
        shownSeason_ = season;
        GpString.assign("GP").append(NumberText(static_cast<float>(season + 1)).view());
    }
    scrollAssistant(dt, level);
    rewriteBundle(level);
    cullCells(scroll_ ? scroll_->position() : 0.0f);
}

// Shows the level being worked towards, capped at 70: level 10 shows 11, while levels 69 and 70
// both show 70. With a spacing of 300, level 10 makes the column 636.69 + 3000 = 3636.69 high.
// update applies that height afterwards.
void GrumbPassStadion::showLevelProgress(int level) {
    const bool top = level >= kTopLevel;
    vectoresActiv = top ? kColumnAtTop : 636.69f + cellSpacing_ * static_cast<float>(level);
    const int shown = top ? kTopLevel : level + 1;
    if (shown != shownLevelText_) {
        shownLevelText_ = shown;
        NizSkollTxt->set(NumberText(static_cast<float>(shown)).view());
    }
    for (Node* button : ButtonNextLvlObj) button->setActive(!top);
}

void GrumbPassStadion::showPassCoins() {
    const int coins = store_.getInt(coins_);
    const int need = store_.getInt(coinsNeeded_);
    SliderCoin->value = static_cast<float>(coins);
    SliderCoin->maxValue = static_cast<float>(need);
    // The slider is set every frame, but the text, such as "3/10", is rebuilt only when one of its
    // two numbers changes.
    if (coins == shownCoin_ && need == shownCoinMax_) return;
    shownCoin_ = coins;
    shownCoinMax_ = need;
    coinText_.assign(NumberText(static_cast<float>(coins)).view());
    coinText_.push_back('/');
    coinText_.append(NumberText(static_cast<float>(need)).view());
    PassCoinTxt->set(coinText_);
}

// Picks the level the rewards scroll aims at, the lower of the two claim cursors. The paid cursor
// counts only once the paid track is bought: with free at 12 and paid at 7, the result is 7 for a
// buyer and 12 otherwise.
void GrumbPassStadion::findFirstUnclaimed(int season) {
    const int free = store_.getInt(freeClaimed_);
    const int paid = store_.getInt(paidClaimed_);
    if (free < paid)
        idscrolrewards = free;
    else if (paid < free)
        idscrolrewards = store_.getInt(goldOf(season)) == 1 ? paid : free;
    else
        idscrolrewards = free;
}

// Turns the server's time text into seconds left, publishes them in Times for other readers, and
// rewrites the countdown only when a displayed number, the mode or the language changes.
void GrumbPassStadion::countDown() {
    if (Times->CalendarChanges != seenCalendar_) {
        seenCalendar_ = Times->CalendarChanges;
        seasonEnd_ = Times->Calendar ? Times->Calendar->seasonEnd : sceneSeasonEnd_;
        // The cached span was measured to the old end date. Clearing the text forces a new
        // calculation even if the clock text has not changed.
        parsedTime_.clear();
    }
    if (Times->Time.empty()) return;
    // The time text changes once a second or so: it is read again only then.
    if (Times->Time != parsedTime_) {
        parsedTime_ = Times->Time;
        const auto now = parseDateTime(Times->Time);
        parsedSpan_ = now ? std::optional<int64_t>(toUnixSeconds(seasonEnd_) - toUnixSeconds(*now)) : std::nullopt;
    }
    // An unreadable time leaves the last countdown and the last published SeosonEnd as they were.
    if (!parsedSpan_) return;
    const int64_t span = *parsedSpan_;
    // The clamp keeps a distant date within an int. Publishing comes before the language check, so
    // readers of SeosonEnd get it even when no countdown text can be shown.
    Times->SeosonEnd = static_cast<int>(std::clamp<int64_t>(span, -2000000000, 2000000000));
    Times->SeosonEndKnown = true;
    const int language = Loc->GlobLoc;
    if (!isKnownLanguage(language)) return;
    // TimeSpan parts truncate toward zero.
    const int64_t days = span / 86400;
    // A span of 93784 seconds gives 1 day and 2 hours, shown with the days text. A span of 7500
    // gives 0 days, 2 hours and 5 minutes, shown with the hours text.
    const int64_t hours = (span % 86400) / 3600;
    const int64_t minutes = (span % 3600) / 60;
    // Mode 0 is days and hours, 1 is hours and minutes, 2 is season over. In mode 2 both numbers
    // stay 0, so a growing negative span does not rewrite the text.
    int mode = 2;
    int a = 0, b = 0;
    if (Times->SeosonEnd > 0) {
        mode = days >= 1 ? 0 : 1;
        a = static_cast<int>(days >= 1 ? days : hours);
        b = static_cast<int>(days >= 1 ? hours : minutes);
    }
    if (mode == shownMode_ && a == shownA_ && b == shownB_ && language == shownLanguage_) return;
    shownMode_ = mode;
    shownA_ = a;
    shownB_ = b;
    shownLanguage_ = language;
    if (mode == 2) {
        Hast->set(texts_.get(seasonOverText_, language));
        return;
    }
    countdown_.clear();
    const NumberText first(static_cast<float>(a));
    const NumberText second(static_cast<float>(b));
    texts_.format(countdown_, mode == 0 ? daysText_ : hoursText_, language, {first.view(), second.view()});
    Hast->set(countdown_);
}

// Keeps the bundle's size in the store, where BuyGrumbPass reads how many levels to add. Above
// level 70 the stored value is left alone.
void GrumbPassStadion::rewriteBundle(int level) {
    if (level > kTopLevel) return;
    const int levels = level >= bundleTaperFrom_ ? level - kTopLevel : bundleLevels_.at(level);
    store_.setInt(bundle_, levels);
}

void GrumbPassStadion::cullCells(float y) {
    if (!scroll_ || !scroll_->host) return;
    const float view = scroll_->host->layout.rect.h;
    // Cells are told again only after the content has moved or the view's height has changed.
    if (y == shownY_ && view == viewHeight_) return;
    shownY_ = y;
    viewHeight_ = view;
    const float margin = cellSpacing_;
    // One cell of margin on each side readies cells before they scroll in. With y 3000, a view
    // 1000 high and a spacing of 300, cells from 2700 to 4300 count as on view.
    for (const Cell& c : cells_) c.cell->setOnView(c.contentY >= y - margin && c.contentY <= y + view + margin);
}

// Resolves a pending request, lets a new touch cancel, moves the content for each raised flag, and
// finally updates the indicators from the resulting position. The level's resting place is 100
// before its cell position, so level 10 stops at 2900 with a spacing of 300.
void GrumbPassStadion::scrollAssistant(float dt, int level) {
    if (!scroll_ || !ScrollBarr) return;
    const float L = static_cast<float>(level);
    const float r = static_cast<float>(idscrolrewards);
    const float levelStop = cellSpacing_ * L - 100.0f;
    float y = scroll_->position();

    // Which target the lower indicator stands for is read back from the picture showIndicators
    // gave it in an earlier frame. It is held while the indicator's scroll runs, and any other
    // picture leaves it unchanged.
    if (!ScrollBollNiz && SpritGrumbUkaz.size() >= 2) {
        if (NizSkollImg->picture == SpritGrumbUkaz[0])
            IdNizScroll = 0;
        else if (NizSkollImg->picture == GpString)
            IdNizScroll = 1;
    }
    // A request made by a level purchase or a new season waits until here, so the direction is
    // chosen with the new level. Within 250 before and 50 after the level's position no scroll
    // starts.
    if (ScrollBollDefault) {
        if (y < cellSpacing_ * L - 250.0f) {
            ScrollBollNizDef = true;
        } else if (y > cellSpacing_ * L + 50.0f) {
            ScrollBollTop = true;
            // The -4 makes the speed clearly negative, since the content must move back. Near the
            // threshold, 50 past the level, it is about 250 / 312 - 4 = -3.2.
            TopSckrollsNumber = (cellSpacing_ * L + 300.0f - lastY_) / 312.0f - 4.0f;
        }
        ScrollBollDefault = false;
    }
    // A finger put down takes control back from the assistant. This stands after the request
    // above, so a scroll started this frame is cancelled too.
    if (services_.input.touchCount() > 0 && services_.input.firstTouchPhase() == TouchPhase::Began)
        ScrollBollTop = ScrollBollNiz = ScrollBollNizDef = ScrollBollRewards = false;

    // While a scroll runs, the scroll area's own velocity, deceleration and elasticity are zeroed
    // so that they do not compete with the movement below.
    if (running()) {
        ScrollBarr->deceleration = 0.0f;
        ScrollBarr->elasticity = 0.0f;
        ScrollBarr->velocity = {};
    } else {
        ScrollBarr->deceleration = IdNizScroll == 1 ? 0.05f : 0.04f;
        ScrollBarr->elasticity = 0.05f;
    }
    // Speeds are in world units a second, four times v.
    auto move = [&](float v) {
        // Multiplying by dt makes the distance independent of the frame rate. y is read back
        // afterwards because the stop tests need the position the scroll controller really holds.
        scroll_->moveBy(v * 4.0f * dt * kCanvasUnitsPerWorldUnit);
        y = scroll_->position();
    };
    auto stopAt = [&](float at) {
        scroll_->setPosition(at);
        y = at;
    };
    if (ScrollBollNizDef) {
        // The speed is recomputed each frame, so the scroll slows as it nears the level. Its aim
        // lies 400 past the stop, which keeps it at 400 / 312, about 1.28, or more and lets it
        // reach the stop.
        move((cellSpacing_ * L + 300.0f - y) / 312.0f);
        // The second limit ends the scroll for levels whose stop lies beyond 20100. With a spacing
        // of 300, level 68 stops at 20300, and the content is set there once it passes 20100.
        if (y > levelStop || y > 20100.0f) {
            stopAt(levelStop);
            ScrollBollNizDef = false;
        }
    }
    if (ScrollBollTop) {
        move(TopSckrollsNumber);
        if (y < 0.0f || y < levelStop) {
            stopAt(levelStop);
            ScrollBollTop = false;
        }
    }
    if (ScrollBollNiz) {
        // This speed stays as ScrollTaps fixed it, and so does the choice of stop, so a change of
        // the indicator cannot redirect a scroll under way.
        move(NizSckrollsNumber);
        if (!indicatorToFighter_ && (y > 20473.0f || y > levelStop)) {
            stopAt(levelStop);
            ScrollBollNiz = false;
        } else if (indicatorToFighter_ && y > kFighterStop) {
            stopAt(kFighterStop);
            ScrollBollNiz = false;
        }
    }
    if (ScrollBollRewards) {
        // Moves with the speed set earlier, then computes the next one from the new position, so a
        // cursor that changes meanwhile is followed.
        move(idscrolrewardsPozition);
        idscrolrewardsPozition = (cellSpacing_ * r - 300.0f - y) / 312.0f;
        // This scroll runs back towards lower levels. With a first unclaimed level of 5 and a
        // spacing of 300 it aims at 1200 and stops at 1400, so it does not slow to nothing.
        // Content already before 1400 is set there on the first frame.
        if (y < 0.0f || y < cellSpacing_ * r - 100.0f || (idscrolrewards > 69 && y > 20100.0f)) {
            stopAt(cellSpacing_ * r - 100.0f);
            ScrollBollRewards = false;
        }
    }
    showIndicators(y, level, store_.getInt(season_));
    lastY_ = y;
}

// Chooses which jump buttons are offered at this position. Their state also steers ScrollTaps:
// ResurcObj decides where the upper one leads, and the lower one's picture decides its target.
void GrumbPassStadion::showIndicators(float y, int level, int season) {
    if (ScrollBollTop || ScrollBollNiz) {
        TopSkollObj->setActive(false);
        NizSkollObj->setActive(false);
        return;
    }
    const float L = static_cast<float>(level);
    const float r = static_cast<float>(idscrolrewards);
    TopSkollObj->setActive(y >= cellSpacing_ * r + 200.0f);
    // Less than 450 past the current level, the upper button leads to the first unclaimed reward;
    // farther on, it leads to the level first.
    if (y > cellSpacing_ * r + 200.0f) ResurcObj->setActive(y < cellSpacing_ * L + 450.0f);
    // With level 10 and a spacing of 300, positions above 2550 and up to 17250 point to the
    // fighter, and those up to 2550 point to the level.
    if (y <= 17250.0f && y > cellSpacing_ * L - 450.0f && level < kFighterLevel) {
        NizSkollObj->setActive(true);
        NizSkollTxtObj->setActive(false);
        // Entry 0 is the level marker, so the seasons' pointers start at 1.
        setPicture(*NizSkollImg, SpritGrumbUkaz, season + 1);
    } else if ((y <= cellSpacing_ * L - 450.0f && level < kTopLevel) || (y <= 20250.0f && level > 69)) {
        NizSkollObj->setActive(true);
        NizSkollTxtObj->setActive(true);
        setPicture(*NizSkollImg, SpritGrumbUkaz, 0);
    } else {
        NizSkollObj->setActive(false);
    }
}

// Purchases require exactly one touch, so a press made with several fingers buys nothing.
// Development builds skip the test.
bool GrumbPassStadion::oneFinger() const {
    return services_.input.touchCount() == 1 || services_.system.developmentBuild;
}

void GrumbPassStadion::GemNextLvlPanel(int Id) {
    if (Id == 0) PanelNextLvlObj->setActive(true);
    if (Id == 1) PanelNextLvlObj->setActive(false);
}

// Buys one level with gems and sets the pass coins back to 0. A refused purchase changes nothing
// and leaves the panel open.
void GrumbPassStadion::GemNextLvl() {
    const float gems = store_.getFloat(keys::RealGems);
    if (!oneFinger() || gems < LevelPrice) return;
    store_.setInt(keys::LvlRewardPass, addSaturating(store_.getInt(keys::LvlRewardPass), 1));
    ScrollBollDefault = true;
    playSound(0);
    PanelNextLvlObj->setActive(false);
    store_.setFloat(keys::RealGems, gems - LevelPrice);
    store_.setInt(keys::PassCoin, 0);
}

void GrumbPassStadion::PanelBuyGrumbPass(int Id) {
    if (Id == 0) PanelBuyGpObj->setActive(true);
    if (Id == 1) PanelBuyGpObj->setActive(false);
}

// Id 0 buys the paid track alone, Id 1 the track with extra levels. The bundle needs a stored size
// above 0, and its levels are added with saturation so that a huge level cannot overflow. A
// refusal returns early and keeps the panel open.
void GrumbPassStadion::BuyGrumbPass(int Id) {
    if (!oneFinger()) return;
    const float gems = store_.getFloat(keys::RealGems);
    const int season = store_.getInt(keys::LvlGrumbPass);
    // The panel's look follows the last frame: a season's paid track is sold once.
    if (store_.getInt(keys::passGoldKey(season)) == 1) return;
    if (Id == 0 && gems >= PassPrice) {
        store_.setInt(keys::passGoldKey(season), 1);
        playSound(2);
        store_.setFloat(keys::RealGems, gems - PassPrice);
    } else if (Id == 1 && gems >= BundlePrice && store_.getInt(keys::BustGrumbPass) > 0) {
        store_.setInt(keys::passGoldKey(season), 1);
        playSound(3);
        store_.setFloat(keys::RealGems, gems - BundlePrice);
        store_.setInt(keys::LvlRewardPass,
                      addSaturating(store_.getInt(keys::LvlRewardPass), store_.getInt(keys::BustGrumbPass)));
    } else {
        return;
    }
    // The first speed uses the cursor from the last frame. The next update sees the bought track,
    // which may bring in a lower paid cursor, and the scroll then follows it.
    startRewardsScroll();
    PanelBuyGpObj->setActive(false);
}

// Exchanges tokens for one pass coin. It raises only the coin count; the level is not touched
// here.
void GrumbPassStadion::PassCoinAdd() {
    const float tokens = store_.getFloat(keys::RealJeton);
    if (!oneFinger() || tokens < CoinPrice) return;
    store_.setFloat(keys::RealJeton, tokens - CoinPrice);
    store_.setInt(keys::PassCoin, addSaturating(store_.getInt(keys::PassCoin), 1));
    playSound(1);
}

bool GrumbPassStadion::nextSeasonPublished() const {
    const int season = store_.getInt(keys::LvlGrumbPass);
    // The game's own early seasons lead up to the one before the last, whose successor only shows as
    // coming soon.
    if (season < keys::kCurrentSeason) return season < keys::kCurrentSeason - 1;
    // Without a calendar the built-in season counts as the latest, so no later one can start.
    const int published = Times && Times->Calendar ? Times->Calendar->seasonIndex() : keys::kCurrentSeason;
    return season < published;
}

// Leaves the store untouched unless a next season is available. The index is moved first, then the
// new season's paid track, level and cursors are reset.
void GrumbPassStadion::startNextSeason() {
    if (!nextSeasonPublished()) return;
    const int next = addSaturating(store_.getInt(keys::LvlGrumbPass), 1);
    store_.setInt(keys::LvlGrumbPass, next);
    store_.setInt(keys::passGoldKey(next), 0);
    store_.setInt(keys::LvlRewardPass, 0);
    store_.setInt(keys::FreeAnims, 0);
    store_.setInt(keys::PassAnims, 0);
    ScrollBollDefault = true;
}

// Sets only the starting speed; scrollAssistant recomputes it after the first move.
void GrumbPassStadion::startRewardsScroll() {
    ScrollBollRewards = true;
    const float y = scroll_ ? scroll_->position() : 0.0f;
    idscrolrewardsPozition = (cellSpacing_ * static_cast<float>(idscrolrewards) - 300.0f - y) / 312.0f;
}

// Answers the warning: 0 goes back to the unclaimed rewards, 1 starts the next season and 2 just
// closes it. After 1 the panel closes even if no season could start.
void GrumbPassStadion::Warning(int Id) {
    if (Id == 0) {
        startRewardsScroll();
        WarbingObj->setActive(false);
    } else if (Id == 1) {
        startNextSeason();
        WarbingObj->setActive(false);
    } else if (Id == 2) {
        WarbingObj->setActive(false);
    }
}

void GrumbPassStadion::ScrollTaps(int Id) {
    const float y = scroll_ ? scroll_->position() : 0.0f;
    const float L = static_cast<float>(store_.getInt(keys::LvlRewardPass));
    if (Id == 1) {
        ScrollBollNiz = true;
        // The target is fixed at the tap and kept for the whole scroll. For level 10 from position
        // 0, with a spacing of 300, the speed is 3300 / 312, about 10.6; for the fighter it is
        // 18300 / 312, about 58.7.
        indicatorToFighter_ = IdNizScroll == 1;
        NizSckrollsNumber =
            indicatorToFighter_ ? (kFighterTarget - y) / 312.0f : (cellSpacing_ * L + 300.0f - y) / 312.0f;
    } else if (Id == 0) {
        if (!ResurcObj->active) {
            ScrollBollTop = true;
            // From position 5000 at level 10, with a spacing of 300, this gives (3300 - 5000) /
            // 312 - 4, about -9.4, held until the stop at 2900.
            TopSckrollsNumber = (cellSpacing_ * L + 300.0f - y) / 312.0f - 4.0f;
        } else {
            startRewardsScroll();
        }
    }
}

} // namespace grumb
