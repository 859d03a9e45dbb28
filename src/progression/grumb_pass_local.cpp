/*
 * Writes the season pass's words and the star pass panel's labels in the player's language,
 * touching a text only when something it depends on has changed. A `GrumbPassLocal` takes its mode
 * from the constructor used: the screen one reads the profile store on each step, the cell one
 * reads the rewards and season its `GrumbPassPoint` holds and then rests on the alarm.
 * Constructors resolve text ids once, `link` finds the `GlobalLocal` that supplies the language,
 * and `update` compares the current inputs with the last shown ones. `link` has to succeed before
 * the first `update`, which reads the language through that pointer unchecked.
 */
#include "progression/grumb_pass_local.h"

#include "base/ids.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "fighters/fighter_names.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "progression/grumb_pass_point.h"
#include "progression/grumb_pass_stadion.h"
#include "progression/pass_tables.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

#include <fmt/format.h>

namespace grumb {

namespace {

// The group the season fighter's name is looked up in. It must agree with `kChromaticTier` and the
// `Rande` value in grumb_pass_point.cpp, or a cell would name another fighter than the one it
// gives.
constexpr int kChromatic = 7;

// Cell mode is built without a `ControllerContext`, so its ids come straight from the table.
TextId idOf(const TextTable& texts, std::string_view key) {
    TextId id;
    texts.find(key, id);
    return id;
}

} // namespace

GrumbPassLocal::GrumbPassLocal(ControllerContext& context) : texts_(context.texts()), store_(context.services.store) {
    // Sends `update` down the screen branch. In this mode `PassBR`, `alarm_`, `fighters_` and the
    // two reward name texts stay null, so nothing past that branch may run.
    StadGrumb = true;
    PanelNextLvlGem = &context.text("PanelNextLvlGem");
    PanelNextLvlGem1 = &context.text("PanelNextLvlGem1");
    PanelByuGrumbPass = &context.text("PanelByuGrumbPass");
    PanelByuGrumbPass1 = &context.text("PanelByuGrumbPass1");
    PanelByuGrumbPass2 = &context.text("PanelByuGrumbPass2");
    PanelByuGrumb1Pass2 = &context.text("PanelByuGrumb1Pass2");
    LvlGrumbPass = &context.text("LvlGrumbPass");
    NameGrumbPass = &context.text("NameGrumbPass");
    FreePass = &context.text("FreePass");
    GrumbPassActiv = &context.text("GrumbPassActiv");
    Warning = &context.text("Warning");
    Warning1 = &context.text("Warning1");
    WarningBuy1 = &context.text("WarningBuy1");
    WarningBuy2 = &context.text("WarningBuy2");
    PaidTrack = &context.text("PaidTrack");
    BuyLevel = &context.text("BuyLevel");
    PassOffer = &context.text("PassOffer");
    PassOfferSub = &context.text("PassOfferSub");
    passOfferSub_ = context.textId("pass.offer_rewards");
    paidTrack_ = context.textId("pass.paid_track");
    buyLevel_ = context.textId("pass.buy_level");
    season_ = context.textId("pass.season");
    free_ = context.textId("pass.free");
    activate_ = context.textId("pass.activate");
    levelTitle_ = context.textId("pass.level_title");
    levelText_ = context.textId("pass.level_text");
    buyTitle_ = context.textId("pass.buy_title");
    buyText_ = context.textId("pass.buy_text");
    bundleLevels_ = context.textId("pass.bundle_levels");
    bundleTitle_ = context.textId("pass.bundle_title");
    warningTitle_ = context.textId("pass.warning_title");
    warningText_ = context.textId("pass.warning_text");
    warningGo_ = context.textId("pass.warning_go");
    warningConfirm_ = context.textId("pass.warning_confirm");
    // The keys count from one: season 0 takes pass.season_title_1 and season 4 takes
    // pass.season_title_5.
    for (int s = 0; s < kSeasonTitles; ++s)
        seasonTitles_[static_cast<size_t>(s)] = context.textId(fmt::format("pass.season_title_{}", s + 1));
    composed_.reserve(96);
}

// Keeps references and pointers to its arguments, so the tables, store, cell, alarm and both texts
// must outlive this object. `StadGrumb` keeps its default of false, which selects the cell branch
// of `update`.
GrumbPassLocal::GrumbPassLocal(const TextTable& texts, const FighterTexts& fighters, ProfileStore& store,
                               GrumbPassPoint& cell, WakeAlarm& alarm, TextComponent& freeName, TextComponent& passName)
    : PassBR(&cell), TxtNameFree(&freeName), TxtNamePass(&passName), texts_(texts), fighters_(&fighters),
      alarm_(&alarm), store_(store) {
    follow(cell);
    // Listed in the order of the reward kinds, because `nameReward` uses the kind itself as the
    // index: kind 2 reads pass.reward_mega_box.
    static constexpr std::array<std::string_view, 4> kBoxes = {"pass.reward_box", "pass.reward_big_box",
                                                               "pass.reward_mega_box", "pass.reward_capsule"};
    for (size_t k = 0; k < kBoxes.size(); ++k) boxNames_[k] = idOf(texts, kBoxes[k]);
    advance_ = idOf(texts, "pass.reward_next_season");
    advanceSoon_ = idOf(texts, "pass.reward_next_season_soon");
    composed_.reserve(48);
}

void GrumbPassLocal::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, *this);
}

void GrumbPassLocal::update(float) {
    const int language = Loc->GlobLoc;
    // An unknown language leaves the texts as they are and returns before `restOn`, so the names
    // are still tried on a later step.
    if (!isKnownLanguage(language)) return;
    if (StadGrumb) {
        screenTexts(language);
        return;
    }
    // The season and rewards are the cell's own members, so the names follow what the cell's
    // `update` last put there, including a paid reward it replaced.
    const int season = PassBR->LvlGrumbPass;
    nameReward(*TxtNameFree, freeShown_, PassBR->TipRewardFree, PassBR->RewardValueFree, season, language, false);
    nameReward(*TxtNamePass, passShown_, PassBR->TipRewardPass, PassBR->RewardValuePass, season, language, true);
    restOn(*alarm_);
}

// Chooses the wording by kind: boxes by name, the free slot's other kinds and paid kinds with an
// amount by their number, then the season advance and the season's fighter. Any other paid kind
// leaves the text as it was.
void GrumbPassLocal::nameReward(TextComponent& text, Shown& shown, int kind, int value, int season, int language,
                                bool paid) {
    // Past the game's own seasons the advance cell names the next season once the maker publishes it.
    const bool nextPublished =
        kind == kPassSeasonAdvance && season > 3 && PassBR->GPStadion && PassBR->GPStadion->nextSeasonPublished();
    // `nextPublished` is compared too, because publishing a season changes the advance cell's
    // wording while kind, value, season and language stay the same. The numbers in `Shown` start
    // at -1, so a real reward kind differs on the first call.
    if (kind == shown.kind && value == shown.value && season == shown.season && language == shown.language &&
        nextPublished == shown.nextPublished)
        return;
    // Stored before a branch is picked, so an input that writes no text also counts as handled and
    // is not tried again until something changes.
    shown = {kind, value, season, language, nextPublished};
    if (kind >= kPassBox && kind <= kPassCapsule) {
        text.set(texts_.get(boxNames_[static_cast<size_t>(kind)], language));
    } else if (!paid || passKindHasAmount(kind)) {
        // The free slot names every other kind by its amount.
        text.set(NumberText(static_cast<float>(value)).view());
    } else if (kind == kPassSeasonAdvance) {
        // From season 4 on, an advance cell with no published successor keeps its text. Season 3
        // still goes on and gets the `advanceSoon_` wording.
        if (season < 0 || (season > 3 && !nextPublished)) return;
        composed_.clear();
        // Seasons are stored from zero and shown from one, so the next one is shown as season + 2:
        // stored season 0 gives 2 with `advance_`, season 3 gives 5 with `advanceSoon_`, and
        // season 4 with a published successor gives 6 with `advance_`.
        texts_.format(composed_, season <= 2 || nextPublished ? advance_ : advanceSoon_, language,
                      {NumberText(static_cast<float>(season + 2)).view()});
        text.set(composed_);
    } else if (kind == kPassSeasonFighter) {
        // Fighters count from one, so season 0 names fighter 1, the same number `applyClaim` hands
        // out.
        if (fighters_) text.set(fighters_->name(kChromatic, season + 1, language));
    }
}

// Splits the texts by what they depend on: those of language alone, then the season, the missing
// coins and the bundle size. A language change rewrites all the groups; otherwise only the group
// whose number moved is formatted again.
void GrumbPassLocal::screenTexts(int language) {
    const int season = store_.getInt(keys::LvlGrumbPass);
    // Coins still needed for the next level: with a maximum of 500 and 120 held, the panel says
    // 380.
    const int missing = store_.getInt(keys::PassCoinMax) - store_.getInt(keys::PassCoin);
    const int bundle = store_.getInt(keys::BustGrumbPass);
    const bool languageChanged = language != shownLanguage_;
    if (languageChanged) {
        FreePass->set(texts_.get(free_, language));
        GrumbPassActiv->set(texts_.get(activate_, language));
        PanelNextLvlGem->set(texts_.get(levelTitle_, language));
        PanelByuGrumbPass->set(texts_.get(buyTitle_, language));
        PanelByuGrumbPass1->set(texts_.get(buyText_, language));
        PanelByuGrumb1Pass2->set(texts_.get(bundleTitle_, language));
        Warning->set(texts_.get(warningTitle_, language));
        Warning1->set(texts_.get(warningText_, language));
        WarningBuy1->set(texts_.get(warningGo_, language));
        WarningBuy2->set(texts_.get(warningConfirm_, language));
        PaidTrack->set(texts_.get(paidTrack_, language));
        BuyLevel->set(texts_.get(buyLevel_, language));
        PassOffer->set(texts_.get(paidTrack_, language));
        PassOfferSub->set(texts_.get(passOfferSub_, language));
    }
    if (languageChanged || season != shownSeason_) {
        composed_.clear();
        texts_.format(composed_, season_, language, {NumberText(static_cast<float>(season + 1)).view()});
        LvlGrumbPass->set(composed_);
        // Guards the index into the five season titles. A season outside 0..4 keeps the title
        // already shown, while its number above is still written.
        if (season >= 0 && season < kSeasonTitles)
            NameGrumbPass->set(texts_.get(seasonTitles_[static_cast<size_t>(season)], language));
    }
    if (languageChanged || missing != shownMissing_) {
        // `composed_` is one buffer shared by the formatted texts, so it is emptied before each
        // use.
        composed_.clear();
        texts_.format(composed_, levelText_, language, {NumberText(static_cast<float>(missing)).view()});
        PanelNextLvlGem1->set(composed_);
    }
    if (languageChanged || bundle != shownBundle_) {
        composed_.clear();
        texts_.format(composed_, bundleLevels_, language, {NumberText(static_cast<float>(bundle)).view()});
        PanelByuGrumbPass2->set(composed_);
    }
    // Saved after the last comparison, since each group above has to be checked against the values
    // of the earlier step.
    shownLanguage_ = language;
    shownSeason_ = season;
    shownMissing_ = missing;
    shownBundle_ = bundle;
}

LocalStarPass::LocalStarPass(ControllerContext& context)
    : Receiv(&context.text("Receiv")), Receive2X(&context.text("Receive2X")), Hour(&context.text("Hour")),
      Ranck(&context.text("Ranck")), StapInfHour(&context.text("StapInfHour")), Max(&context.text("Max")),
      InfoMax(&context.text("InfoMax")), Title(&context.text("Title")), Locked(&context.text("Locked")),
      Note(&context.text("Note")), texts_(context.texts()) {
    // The order is a contract with the `texts` array in `update`: entry k here is the wording of
    // entry k there. `Max` and `InfoMax` share one wording, so its key stands twice.
    static constexpr std::array<std::string_view, 10> kIds = {
        "star_pass.receive",   "star_pass.receive_twice", "star_pass.per_hour",    "star_pass.rank",
        "star_pass.info_hour", "star_pass.max_storage",   "star_pass.max_storage", "star_pass.title",
        "star_pass.locked",    "star_pass.note"};
    for (size_t k = 0; k < kIds.size(); ++k) ids_[k] = context.textId(kIds[k]);
}

void LocalStarPass::link(Scene& scene, std::vector<std::string>& errors) {
    GlobLoc = scene.require<GlobalLocal>(errors, *this);
}

// These labels contain no numbers, so the language is their only input and one pass per language
// is enough.
void LocalStarPass::update(float) {
    const int language = GlobLoc->GlobLoc;
    if (!isKnownLanguage(language) || language == textsLanguage_) return;
    textsLanguage_ = language;
    // Must list the components in the order of `kIds` and have as many entries as `ids_`, because
    // the loop below is bounded by `ids_` alone.
    TextComponent* texts[] = {Receiv, Receive2X, Hour, Ranck, StapInfHour, Max, InfoMax, Title, Locked, Note};
    for (size_t k = 0; k < ids_.size(); ++k) texts[k]->set(texts_.get(ids_[k], language));
}

} // namespace grumb
