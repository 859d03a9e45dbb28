/*
 * Keeps one fighter card in step with the store: each update reads the fighter's keys, shows the
 * locked or the owned layout and rests once its derived values have settled. It also writes back,
 * raising a zero level or rank to 1, clearing the pass mark after a season and keeping the star
 * key in line with the level. A fighter's cards in both sections run the same update and differ
 * only in the list rule. The controllers set from outside, such as Nav and GlobTime, must be in
 * place before the first update.
 */
#include "fighters/grumbers_id.h"

#include "base/ids.h"
#include "boxes/grumb_point_box.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "fighters/card_parts.h"
#include "fighters/infor_grumbers.h"
#include "fighters/oblast_scroll_grumb.h"
#include "fighters/roster_tables.h"
#include "online/global_time.h"
#include "platform/profile_store.h"
#include "shell/navigation.h"
#include "ui/node.h"
#include "ui/wake_alarm.h"

namespace grumb {

namespace {

using keys::FighterKey;

// A rate group is shown from this rate on.
constexpr float kSmallestShownRate = 0.1f;
// Trophies up to this fill the trophy bar by the rank step; above it the bar is full.
constexpr float kLastTrophyOfSteps = 1249.0f;

constexpr std::string_view kStarPicture = "StarLvlMAX";
constexpr std::string_view kPlate = "ПодЛвлГрумбер";
constexpr std::string_view kPlateTop = "ПодЛвлГрумберMAX";
constexpr std::string_view kBarReady = "Очки полного меню шкалаV2";
constexpr std::string_view kBarCollecting = "Очки полного меню шкала ОчкиСилыV2";

// Skips the assignment when the picture is already right, as update asks for the same pictures on
// every pass.
void setPicture(ImageComponent& image, std::string_view picture) {
    if (image.picture != picture) image.picture.assign(picture);
}

void setBar(SliderComponent& bar, float value, float maximum) {
    bar.value = value;
    bar.maxValue = maximum;
}

} // namespace

GrumbersID::GrumbersID(ProfileStore& store, const keys::Fighter& fighter, int block, CardParts& parts,
                       ProfileStore::WatchGroup group, WakeAlarm& alarm)
    : Rage(fighter.tier), GrumbID(fighter.number), Astarlvl(&parts.node("Face/StarLevel")),
      Atrofei(&parts.node("Face/Trophies")), Ajeton(&parts.node("Face/Rates/Tokens")),
      Amani(&parts.node("Face/Rates/Coins")), Agems(&parts.node("Face/Rates/Gems")), Aopet(&parts.node("Face/Power")),
      Aopen(&parts.node(kOpenPath)), Ablock(&parts.node("Face/Block")), AmaxLvlTxt(&parts.node("Face/MaxLevel")),
      Grumbs(&parts.card()), Lactivtext(&parts.text("Face/Block/Hint")),
      Lrang(&parts.text("Face/Trophies/RankCaption")), IconGrumbllers(&parts.image("Face/Portrait")),
      FonsRage(&parts.image("Face/Background")), StarLvl(&parts.image("Face/StarLevel/Star")),
      RangImg(&parts.image("Face/Trophies/Rank")), FonOpet(&parts.image("Face/StarLevel/Plate")),
      SOpet(&parts.image("Face/Power/Bar/Fill")), NaimGrumblers(&parts.text("Face/NamePlate/Name")),
      TrofeiTxt(&parts.text("Face/Trophies/Count")), LvlTxt(&parts.text("Face/StarLevel/Plate/Level")),
      RangTxt(&parts.text("Face/Trophies/Rank/Number")), OpetTxt(&parts.text("Face/Power/Caption")),
      MaxLvlTxt(&parts.text("Face/MaxLevel/Text")), Strofei(&parts.slider("Face/Trophies/Bar")),
      Sopet(&parts.slider("Face/Power/Bar")), JetonTxt(&parts.text("Face/Rates/Tokens/Text")),
      ManiTxt(&parts.text("Face/Rates/Coins/Text")), GemsTxt(&parts.text("Face/Rates/Gems/Text")), Block(block),
      store_(store), alarm_(alarm), fighter_(fighter), slots_{store.slot(fighter.key(FighterKey::Activate)),
                                                              store.slot(fighter.key(FighterKey::ActivesPassCoin)),
                                                              store.slot(fighter.key(FighterKey::Trofei)),
                                                              store.slot(fighter.key(FighterKey::LvlTrofei)),
                                                              store.slot(fighter.key(FighterKey::Lvl)),
                                                              store.slot(fighter.key(FighterKey::Rang)),
                                                              store.slot(fighter.key(FighterKey::RealOpet)),
                                                              store.slot(fighter.key(FighterKey::Star))},
      trophyLabel_(*TrofeiTxt), levelLabel_(*LvlTxt), rankLabel_(*RangTxt), tokenLabel_(*JetonTxt),
      coinLabel_(*ManiTxt), gemLabel_(*GemsTxt) {
    // A key that update starts to read must join this list, or a change to it will not wake a
    // resting card.
    for (ProfileStore::KeySlot slot : {slots_.owned, slots_.passCoin, slots_.trophies, slots_.rankTrophies,
                                       slots_.level, slots_.rank, slots_.power, slots_.star})
        store_.watch(slot, group);
}

void GrumbersID::showRates() {
    // Only the figures on this card are cleared; the stored rates stay as they are.
    const bool suppressed = store_.getInt(slots_.passCoin) != 0 || GlobTime->ERROR != 0;
    if (suppressed) {
        Jeton = Mani = Gems = 0.0f;
        return;
    }
    // The level read in the previous frame; a level outside the table keeps the rates as they were.
    if (const auto rates = roster::income(Rage, static_cast<int>(Lvl))) {
        Jeton = rates->tokens;
        Mani = rates->coins;
        Gems = rates->gems;
    }
}

void GrumbersID::releaseAfterSeason() {
    const int season = GlobTime->SeosonEnd;
    // A countdown of 0 may just mean that no time has arrived yet. The flag latches once the
    // countdown is known or not zero, so a start at 0 releases nothing, while 5 running down to 0
    // does.
    countdownSeen_ = countdownSeen_ || GlobTime->SeosonEndKnown || season != 0;
    if (countdownSeen_ && season < 1 && store_.getInt(slots_.passCoin) == 1 && Nav->Loading == 1 &&
        GlobTime->ERROR == 0) {
        // showRates has already run in this pass, so the rates come back in the next one, which
        // this change to a watched key brings about.
        store_.setInt(slots_.passCoin, 0);
        store_.remove(fighter_.key(FighterKey::TimePass));
    }
}

void GrumbersID::showLocked() {
    for (Node* group : {Astarlvl, Atrofei, Aopet, Aopen, Agems, Amani, Ajeton, AmaxLvlTxt}) group->setActive(false);
    Ablock->setActive(true);
}

// The order matters: labels and bars are filled before the level and rank are corrected and their
// limits looked up. After a level change the bar therefore has the old maximum for one pass, and
// update does not rest until the new one has been used.
void GrumbersID::showOwned() {
    Astarlvl->setActive(true);
    Aopen->setActive(true);
    Atrofei->setActive(true);
    Ablock->setActive(false);

    Trofei = store_.getFloat(slots_.trophies);
    LvlTrofei = store_.getFloat(slots_.rankTrophies);
    Lvl = store_.getFloat(slots_.level);
    Rang = store_.getFloat(slots_.rank);
    RealOpet = store_.getFloat(slots_.power);

    trophyLabel_.show(Trofei);
    levelLabel_.show(Lvl);
    rankLabel_.show(Rang);
    tokenLabel_.show(Jeton);
    coinLabel_.show(Mani);
    gemLabel_.show(Gems);

    setBar(*Sopet, RealOpet, MaxOpet);
    // Past the last step there is nothing left to fill towards, so the bar is drawn as 1 of 1.
    if (Trofei <= kLastTrophyOfSteps)
        setBar(*Strofei, LvlTrofei, MaxTrofei);
    else
        setBar(*Strofei, 1.0f, 1.0f);

    // The label above has already been given 0, so the corrected level appears in the next pass.
    if (Lvl == 0.0f) {
        Lvl = 1.0f;
        store_.setFloat(slots_.level, Lvl);
    }
    if (Rang == 0.0f) {
        Rang = 1.0f;
        store_.setFloat(slots_.rank, Rang);
    }
    // The tables take whole numbers. A level or rank they do not hold leaves the previous limit or
    // emblem in place.
    const int level = static_cast<int>(Lvl);
    const int rank = static_cast<int>(Rang);

    if (level == roster::kStarLevel) setPicture(*StarLvl, kStarPicture);
    if (const auto step = roster::rankStep(rank)) MaxTrofei = *step;
    if (const auto emblem = roster::rankEmblem(rank)) setPicture(*RangImg, *emblem);
    if (const auto need = roster::levelNeed(level)) MaxOpet = *need;

    // Rates cleared by showRates fall below this limit too, so a suppressed card hides all three
    // groups.
    Ajeton->setActive(Jeton >= kSmallestShownRate);
    Amani->setActive(Mani >= kSmallestShownRate);
    Agems->setActive(Gems >= kSmallestShownRate);

    // Up to level 8 the power bar shows. Above it only the two named levels switch to the maximum
    // caption; another value leaves both groups as they were.
    if (Lvl <= 8.0f) {
        Aopet->setActive(true);
        AmaxLvlTxt->setActive(false);
        // MaxOpet is already the need of the current level here: with a need of 50, a power of 50
        // shows the ready bar and 49 the collecting one.
        setPicture(*SOpet, RealOpet >= MaxOpet ? kBarReady : kBarCollecting);
    } else if (level == roster::kTopUpgradeLevel || level == roster::kStarLevel) {
        AmaxLvlTxt->setActive(true);
        Aopet->setActive(false);
    }
}

// The star key is 1 exactly at the top upgrade level and goes back to 0 on any other, higher ones
// included. reStar is raised only when the key really changes, so the counter is not asked to
// recount on every pass, and the fighter's second card finds the key already right.
void GrumbersID::keepStarFlag() {
    const float star = store_.getFloat(slots_.star);
    if (Lvl == static_cast<float>(roster::kTopUpgradeLevel)) {
        if (star == 0.0f) {
            store_.setFloat(slots_.star, 1.0f);
            Grumb->reStar = true;
        }
    } else if (star == 1.0f) {
        store_.setFloat(slots_.star, 0.0f);
        Grumb->reStar = true;
    }
}

void GrumbersID::applyListRule() {
    // On other screens the cards keep the visibility they had.
    if (Nav->NavigationInt != kScreenFighterList) return;
    // An owned-section card follows ownership both ways, whereas a locked-section card is only
    // ever hidden here. When the count goes from 0 to 1, the first is switched on and the second
    // off.
    if (Block == 0)
        Grumbs->setActive(ActivGrumb > 0);
    else if (ActivGrumb > 0)
        Grumbs->setActive(false);
}

void GrumbersID::update(float) {
    // The rates and the bars use what the last step read; the card rests once they agree.
    const float level = Lvl, powerNeed = MaxOpet, rankStep = MaxTrofei;
    setPicture(*IconGrumbllers, fighter_.id);
    setPicture(*FonsRage, roster::tierCardBackground(Rage));
    showRates();
    releaseAfterSeason();
    // A negative count calls neither layout, so the card's groups stay as they are.
    ActivGrumb = store_.getInt(slots_.owned);
    if (ActivGrumb == 0)
        showLocked();
    else if (ActivGrumb > 0)
        showOwned();
    setPicture(*FonOpet, Lvl <= 9.0f ? kPlate : kPlateTop);
    keepStarFlag();
    applyListRule();
    // Equal values mean this pass already drew with its final level and limits; otherwise one more
    // pass is needed.
    if (Lvl == level && MaxOpet == powerNeed && MaxTrofei == rankStep) restOn(alarm_);
}

void GrumbersID::StatsGrumbs() {
    // A press is ignored while the drag area's scrol is 1, so that moving the list does not open a
    // fighter.
    if (dragArea && dragArea->scrol == 1) return;
    Stats->Rage = Rage;
    Stats->GrumbID = GrumbID;
    // update puts the fighter's id into the portrait's picture, so this hands on the id.
    Stats->BrString = IconGrumbllers->picture;
    if (GrumbsInf) {
        // The details node is optional; any rotation or turn left on it is undone before the
        // screen opens.
        GrumbsInf->rect.rotation = 0.0f;
        GrumbsInf->rect.turn = 0.0f;
    }
    // Comes last, so the details are filled in before the screen changes.
    Nav->NavigationInt = kScreenFighterDetails;
}

} // namespace grumb
