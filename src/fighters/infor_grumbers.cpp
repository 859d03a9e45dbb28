/*
 * Drives the fighter details screen: `BrString` selects the stored fighter, while `Rage` and
 * `GrumbID` select its model, background and income. Each update reads the fighter's numbers from
 * the profile store, looks up steps, needs and prices in the roster tables, and fills texts, bars
 * and buttons from them. The two purchase handlers work on the fields the last update left and
 * write their results to the store, where the next update reads them. The top-level and top-rank
 * steps must follow the ordinary bar drawing, because they replace its result. The screen has to
 * be linked before it is updated or pressed.
 */
#include "fighters/infor_grumbers.h"

#include "core/game.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/sound.h"
#include "fighters/roster_tables.h"
#include "online/global_time.h"
#include "platform/input.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "platform/system_info.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

#include <limits>

namespace grumb {

namespace {

using keys::FighterKey;

constexpr float kSmallestShownRate = 0.1f;
// The highest total at which a trophy can still be bought: a press at 1249 leads to 1250, and the
// next one is refused.
constexpr float kLastBuyableTrophy = 1249.0f;
constexpr float kExperiencePerUpgrade = 2.0f;
// Upgrading is refused above this level, so the last upgrade leads from 8 to 9.
constexpr float kLastUpgradeLevel = 8.0f;

// Sizes of the rate row for the groups it has to hold: tokens alone, tokens with coins, or all
// three.
constexpr Vec2 kRowTokens{106.0f, 50.0f};
constexpr Vec2 kRowTokensCoins{205.0f, 50.0f};
constexpr Vec2 kRowAll{302.0f, 50.0f};

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kHalfWhite{1.0f, 1.0f, 1.0f, 0.5f};
constexpr Color kRateRed{0.9f, 0.0f, 0.0f, 1.0f};
constexpr Color kPriceRed{1.0f, 0.031f, 0.1355f, 1.0f};
constexpr Color kHalfPriceRed{1.0f, 0.031f, 0.1355f, 0.5f};

constexpr std::string_view kStarIcon = "StarLvl";
constexpr std::string_view kStarIconTop = "StarLvlMAX";
constexpr std::string_view kBarCollecting = "Очки полного меню шкала ОчкиСилыV2";
constexpr std::string_view kBarReady = "Очки полного меню шкалаV2";
constexpr std::string_view kBarTop = "Очки полного меню шкалаFinalV2";

// Formats a number into its text only when it differs from the one shown.
void showNumber(TextComponent& text, float& shown, float value) {
    // A `shown` of NaN equals nothing, so the first call writes the text whatever the value is.
    if (value == shown) return;
    shown = value;
    text.set(NumberText(value).view());
}

// Compares first, so the calls made every frame copy no string while the picture stays the same.
void setPicture(ImageComponent& image, std::string_view picture) {
    if (image.picture != picture) image.picture.assign(picture);
}

void setBar(SliderComponent& bar, float value, float maximum) {
    bar.value = value;
    bar.maxValue = maximum;
}

// "a/b", composed again only when a or b changed.
void showPair(TextComponent& text, std::string& buffer, std::array<float, 2>& shown, float a, float b) {
    // Putting -1/-1 into `shown` makes the next ordinary pair count as changed.
    if (shown[0] == a && shown[1] == b) return;
    shown = {a, b};
    // The buffer belongs to the caller and keeps its capacity, so recomposing needs no new
    // allocation while the text fits.
    buffer.assign(NumberText(a).view());
    buffer.push_back('/');
    buffer.append(NumberText(b).view());
    text.set(buffer);
}

} // namespace

// Resolves the screen's parts by name and reports wrong list sizes through the context. `Time` and
// `Games` stay null until link() has run. The upgrade button is held twice, as a button and as the
// image whose picture changes with its state.
InforGrumbers::InforGrumbers(ControllerContext& context)
    : JetonObject(&context.node("JetonObject")), ManiObject(&context.node("ManiObject")),
      GemsObject(&context.node("GemsObject")), ButtUpObject(&context.node("ButtUpObject")),
      ButtTrofeiObject(&context.node("ButtTrofeiObject")), Block(&context.node("Block")),
      Grumb(context.nodeList("Grumb")), Strofui(&context.slider("Strofui")), Sopet(&context.slider("Sopet")),
      TrofiButton(&context.button("TrofiButton")), OpetButton(&context.button("OpetButton")),
      NaimGrumblers(&context.text("NaimGrumblers")), RangTxt(&context.text("RangTxt")),
      BuiTroofiTxt(&context.text("BuiTroofiTxt")), UpgraidTxt(&context.text("UpgraidTxt")),
      TipGrumblersTxt(&context.text("TipGrumblersTxt")), LvlTxt(&context.text("LvlTxt")),
      JetonTxt(&context.text("JetonTxt")), ManiTxt(&context.text("ManiTxt")), GemsTxt(&context.text("GemsTxt")),
      TrofeiTxt(&context.text("TrofeiTxt")), OpetTxt(&context.text("OpetTxt")), LvlRangTxt(&context.text("LvlRangTxt")),
      BuiManiTxt(&context.text("BuiManiTxt")), ManTxt(&context.text("ManTxt")), GrumbClass(&context.text("GrumbClass")),
      FonsRage(&context.image("FonsRage")), StarLvl(&context.image("StarLvl")), RangImg(&context.image("RangImg")),
      SckalaOpet(&context.image("SckalaOpet")), RankUp(context.string("RankUp", "")),
      ResucVoid(&context.node("ResucVoid")), RageSprite(context.stringList("RageSprite")), services_(context.services),
      store_(context.services.store), upgradeLook_(OpetButton), upgradeImage_(&context.image("OpetButton")),
      upgradeLooks_(context.stringList("UpgradeLooks")) {
    if (Grumb.size() != static_cast<size_t>(kShowcaseCount))
        context.error(fmt::format("field Grumb: needs the {} showcase models", kShowcaseCount));
    if (RageSprite.size() != static_cast<size_t>(keys::kTierCount))
        context.error("pictures RageSprite: needs one tier background per tier (7)");
    if (RankUp.empty()) context.error("value RankUp: needs the rank-up sound");
    if (upgradeLooks_.size() != 2)
        context.error("pictures UpgradeLooks: needs the upgrade button's normal and inactive look");
    // showBarsAndButtons() reads entries 0 and 1 without a check, so the list must hold two even
    // after a wrong count was reported.
    upgradeLooks_.resize(2);
    // The coin text is optional; the pointer stays null without it and update() skips that part.
    if (context.optionalNode("CoinsTxt")) coinsTxt_ = &context.text("CoinsTxt");
    shownNumbers_.fill(std::numeric_limits<float>::quiet_NaN());
    trophyText_.reserve(24);
    powerText_.reserve(24);
    // Both handlers capture `this`, so the screen must stay at its address for as long as they can
    // be called.
    context.method("BuiTrofei", [this] { BuiTrofei(); });
    context.method("BuiUpgraid", [this] { BuiUpgraid(); });
}

// Finds the other controllers the screen needs. update() and the purchases use both pointers
// without a null check.
void InforGrumbers::link(Scene& scene, std::vector<std::string>& errors) {
    Time = scene.require<GlobalTime>(errors, *this);
    Games = scene.require<Game>(errors, *this);
}

// Maps tier and number, both counted from 1, to a place in one flat model list. Tier 3, number 2
// gives 15 + 2 - 1 = 16. Tier 1 has only places 0 to 10 before tier 2 starts at 11, so its number
// 12 sits at the very end, at 44.
int InforGrumbers::showcaseIndex(int tier, int number) {
    static constexpr std::array<int, 7> kFirstEntry = {0, 11, 15, 20, 27, 34, 39};
    if (tier == 1 && number == 12) return 44;
    if (tier == 1 && number >= 1 && number <= 11) return number - 1;
    if (tier < 2 || tier > keys::kTierCount || number < 1 || number > keys::tierSize(tier)) return -1;
    return kFirstEntry[static_cast<size_t>(tier - 1)] + number - 1;
}

// A purchase needs exactly one touch, so a press with two fingers down buys nothing. A development
// build passes whatever the touch count is.
bool InforGrumbers::oneFinger() const {
    return services_.input.touchCount() == 1 || services_.system.developmentBuild;
}

// Looks the fighter up again only when `BrString` no longer matches the kept one. An id without a
// fighter gives null, and callers must stop there.
const keys::Fighter* InforGrumbers::shownFighter() {
    if (!fighter_ || fighter_->id != BrString) fighter_ = keys::fighterById(BrString);
    return fighter_;
}

// Trades coins for one trophy at a price equal to the rank: at rank 5 it costs 5 coins. A trophy
// that completes the step does not raise the rank here; rankUp() does that in the next update.
void InforGrumbers::BuiTrofei() {
    const keys::Fighter* f = shownFighter();
    if (!f || Block->active || Trofei > kLastBuyableTrophy || Games->RealMani < Rang || !oneFinger()) return;
    Games->add(Currency::Coins, -Rang);
    // The total and the progress within the rank rise together. The fields change along with the
    // store, so another press before the next update counts on from them.
    LvlTrofei += 1.0f;
    Trofei += 1.0f;
    store_.setFloat(keyOf(*f, FighterKey::Trofei), Trofei);
    store_.setFloat(keyOf(*f, FighterKey::LvlTrofei), LvlTrofei);
}

// Pays coins and power points for one level. All conditions are checked before anything is
// deducted, so a refused press changes nothing.
void InforGrumbers::BuiUpgraid() {
    const keys::Fighter* f = shownFighter();
    if (!f || Lvl > kLastUpgradeLevel || Games->RealMani < UpgraidLvlMani || !oneFinger()) return;
    // The button's look follows the last frame; the points held now decide.
    if (Opet < MaxOpet) return;
    Games->add(Currency::Coins, -UpgraidLvlMani);
    // Points beyond the need are kept: with 60 held and 50 needed, 10 remain for the next level.
    Opet -= MaxOpet;
    Lvl += 1.0f;
    store_.setFloat(keys::PlayerExperience, store_.getFloat(keys::PlayerExperience) + kExperiencePerUpgrade);
    store_.setFloat(keyOf(*f, FighterKey::Lvl), Lvl);
    store_.setFloat(keyOf(*f, FighterKey::RealOpet), Opet);
}

// Shows the groups whose rate is at least 0.1 and sizes the row to fit.
void InforGrumbers::showRateGroups() {
    JetonObject->setActive(Jeton >= kSmallestShownRate);
    if (Mani >= kSmallestShownRate) {
        ManiObject->setActive(true);
        // With gems above 0 the size is left to the gem branch below; a gem rate between 0 and 0.1
        // leaves the row as it was.
        if (Gems <= 0.0f) ResucVoid->setSize(kRowTokensCoins);
    } else {
        ManiObject->setActive(false);
        ResucVoid->setSize(kRowTokens);
    }
    // Comes after the coin branch so that its wider size wins, even when the coins are hidden.
    if (Gems >= kSmallestShownRate) {
        GemsObject->setActive(true);
        ResucVoid->setSize(kRowAll);
    } else {
        GemsObject->setActive(false);
    }
}

// Every single-number text has its own entry in `shownNumbers_`. The rank appears in two texts, as
// rank and as trophy price, and needs two entries so that both get written.
void InforGrumbers::showTexts() {
    showNumber(*LvlTxt, shownNumbers_[0], Lvl);
    showNumber(*JetonTxt, shownNumbers_[1], Jeton);
    showNumber(*ManiTxt, shownNumbers_[2], Mani);
    showNumber(*GemsTxt, shownNumbers_[3], Gems);
    showNumber(*LvlRangTxt, shownNumbers_[4], Rang);
    showPair(*TrofeiTxt, trophyText_, shownTrophies_, Trofei, MaxTrofiNewRang);
    if (Lvl < static_cast<float>(roster::kTopUpgradeLevel)) {
        showPair(*OpetTxt, powerText_, shownPower_, Opet, MaxOpet);
    } else {
        // The caption belongs to the texts controller at the top levels; compose again when it returns.
        shownPower_ = {-1.0f, -1.0f};
    }
    showNumber(*ManTxt, shownNumbers_[5], UpgraidLvlMani);
    showNumber(*BuiManiTxt, shownNumbers_[6], Rang);
}

// When the income is suppressed, only the stored rates become 0. The fields keep the real rates,
// so the texts still show them, but in red.
void InforGrumbers::storeRates(const keys::Fighter& f) {
    const bool suppressed = store_.getInt(keyOf(f, FighterKey::ActivesPassCoin)) != 0 || Time->ERROR != 0;
    const Color colour = suppressed ? kRateRed : kWhite;
    JetonTxt->setColor(colour);
    ManiTxt->setColor(colour);
    GemsTxt->setColor(colour);
    store_.setFloat(keyOf(f, FighterKey::Jet), suppressed ? 0.0f : Jeton);
    store_.setFloat(keyOf(f, FighterKey::Man), suppressed ? 0.0f : Mani);
    store_.setFloat(keyOf(f, FighterKey::Gem), suppressed ? 0.0f : Gems);
}

void InforGrumbers::showBarsAndButtons() {
    // At the top rank this bar is left to showTopRank(), which draws it full.
    if (Rang <= 34.0f) setBar(*Strofui, LvlTrofei, MaxTrofei);
    const bool upgradeLevels = Lvl <= kLastUpgradeLevel;
    if (upgradeLevels) setBar(*Sopet, Opet, MaxOpet);

    const float coins = Games->RealMani;
    if (coins < Rang) {
        TrofiButton->interactable = false;
        BuiManiTxt->setColor(kPriceRed);
    } else {
        TrofiButton->interactable = true;
        BuiManiTxt->setColor(kWhite);
    }

    std::string_view fill;
    // Three states: too few points, enough points but too few coins, and both sufficient. With a
    // need of 50 and a cost of 100, holding 30 points gives the inactive look, 50 points with 80
    // coins a red price, and 50 points with 100 coins a white one.
    if (Opet < MaxOpet) {
        UpgraidTxt->setColor(kHalfWhite);
        setPicture(*upgradeImage_, upgradeLooks_[1]);
        upgradeLook_->interactable = false;
        // Between cost - 1 and the cost the price keeps the colour it had.
        if (coins <= UpgraidLvlMani - 1.0f) ManTxt->setColor(kHalfPriceRed);
        if (coins >= UpgraidLvlMani) ManTxt->setColor(kHalfWhite);
        fill = kBarCollecting;
    } else if (coins < UpgraidLvlMani) {
        ManTxt->setColor(kPriceRed);
        UpgraidTxt->setColor(kWhite);
        setPicture(*upgradeImage_, upgradeLooks_[0]);
        // The normal look, but the press does nothing.
        upgradeLook_->interactable = true;
        fill = kBarReady;
    } else {
        UpgraidTxt->setColor(kWhite);
        ManTxt->setColor(kWhite);
        setPicture(*upgradeImage_, upgradeLooks_[0]);
        upgradeLook_->interactable = true;
        fill = kBarReady;
    }
    // Above the last upgrade level the bar's picture is not touched here; showTopLevels() sets it.
    if (upgradeLevels) setPicture(*SckalaOpet, fill);
}

// Raises the rank by at most one per update. It relies on `MaxTrofei` having been loaded for the
// current rank earlier in the same update.
void InforGrumbers::rankUp(const keys::Fighter& f) {
    // Rank 35 has no step: the step kept from another rank (or none yet, 0) must not rank it up further.
    if (Rang >= static_cast<float>(roster::kTopRank)) return;
    if (LvlTrofei < MaxTrofei || Trofei > roster::kMaxFighterTrophies) return;
    Rang += 1.0f;
    playEffect(services_, RankUp);
    // The surplus counts towards the next rank: 23 trophies against a step of 20 leave 3. If the
    // rest also covers the next step, the following update ranks up again.
    LvlTrofei -= MaxTrofei;
    store_.setFloat(keyOf(f, FighterKey::LvlTrofei), LvlTrofei);
    store_.setFloat(keyOf(f, FighterKey::Rang), Rang);
}

// Replaces the upgrade button with a full bar at the two top levels. 1 of 1 stands for full, since
// no need applies there.
void InforGrumbers::showTopLevels() {
    const int level = static_cast<int>(Lvl);
    if (level == roster::kTopUpgradeLevel || level == roster::kStarLevel) {
        ButtUpObject->setActive(false);
        setBar(*Sopet, 1.0f, 1.0f);
        setPicture(*SckalaOpet, kBarTop);
    } else {
        ButtUpObject->setActive(true);
    }
}

// Uses the rank after rankUp(), so reaching the top hides the buy button in the same update.
void InforGrumbers::showTopRank() {
    if (Rang < static_cast<float>(roster::kTopRank)) {
        ButtTrofeiObject->setActive(true);
    } else if (Rang == static_cast<float>(roster::kTopRank)) {
        ButtTrofeiObject->setActive(false);
        setBar(*Strofui, 1.0f, 1.0f);
    }
}

// Fighters are compared by address, so a fighter's record must not move while its slots are kept.
ProfileStore::KeySlot InforGrumbers::keyOf(const keys::Fighter& fighter, FighterKey k) {
    if (&fighter != slotsOf_) {
        slotsOf_ = &fighter;
        // The enum value is the array index, so the keys must run from 0 up to `Count` without
        // gaps.
        for (size_t n = 0; n < fighterSlots_.size(); ++n)
            fighterSlots_[n] = store_.slot(fighter.key(static_cast<FighterKey>(n)));
    }
    return fighterSlots_[static_cast<size_t>(k)];
}

void InforGrumbers::update(float) {
    const int entry = showcaseIndex(Rage, GrumbID);
    if (entry >= 0 && static_cast<size_t>(entry) < Grumb.size()) Grumb[static_cast<size_t>(entry)]->setActive(true);
    // Tiers count from 1 and pictures from 0; a tier outside the list keeps the background already
    // set.
    if (Rage >= 1 && Rage <= static_cast<int>(RageSprite.size()))
        setPicture(*FonsRage, RageSprite[static_cast<size_t>(Rage - 1)]);
    // The rates follow the level read in the previous frame; a level outside the table keeps them.
    if (const auto rates = roster::income(Rage, static_cast<int>(Lvl))) {
        Jeton = rates->tokens;
        Mani = rates->coins;
        Gems = rates->gems;
    }
    const keys::Fighter* f = shownFighter();
    if (!f) return;
    Lvl = store_.getFloat(keyOf(*f, FighterKey::Lvl));
    Rang = store_.getFloat(keyOf(*f, FighterKey::Rang));
    Trofei = store_.getFloat(keyOf(*f, FighterKey::Trofei));
    LvlTrofei = store_.getFloat(keyOf(*f, FighterKey::LvlTrofei));
    Opet = store_.getFloat(keyOf(*f, FighterKey::RealOpet));
    store_.setFloat(keyOf(*f, FighterKey::MaxOpet), MaxOpet);
    const int level = static_cast<int>(Lvl);
    const int rank = static_cast<int>(Rang);
    if (level <= roster::kTopUpgradeLevel) setPicture(*StarLvl, kStarIcon);
    if (level == roster::kStarLevel) setPicture(*StarLvl, kStarIconTop);
    showRateGroups();
    // A table without an entry for this rank leaves the earlier value in place, as does a rank
    // outside the range.
    if (rank >= 1 && rank <= roster::kTopRank) {
        if (const auto step = roster::rankStep(rank)) MaxTrofei = *step;
        if (const auto emblem = roster::rankEmblem(rank)) setPicture(*RangImg, *emblem);
        if (const auto target = roster::rankTarget(rank)) MaxTrofiNewRang = *target;
    }
    if (const auto need = roster::levelNeed(level)) MaxOpet = *need;
    if (const auto cost = roster::levelCost(level)) UpgraidLvlMani = *cost;
    showTexts();
    storeRates(*f);
    showBarsAndButtons();
    // Runs after the texts and bars, so a new rank's number and step appear with the next update.
    rankUp(*f);
    showTopLevels();
    showTopRank();
    Block->setActive(store_.getInt(keyOf(*f, FighterKey::ActivesPassCoin)) != 0);
    // Compares whole coins, so a change from 12.3 to 12.8 does not rebuild the text.
    if (coinsTxt_ && wholePart(Games->RealMani) != shownCoins_) {
        shownCoins_ = wholePart(Games->RealMani);
        coinsTxt_->set(NumberText(shownCoins_).view());
    }
}

} // namespace grumb
