/*
 * Sums the fighters' stored rates into three totals and writes them to the labels in each update,
 * while separate one-second timers pay the income out. The timers read the totals that update left
 * in Jeton, Mani and Gem, and credit both the store and the statistics, so the frame rate has no
 * effect on what is earned. link must run before update, because it finds the time, language and
 * statistics controllers and resolves the store slots.
 */
#include "core/time_resurces_grumb.h"

#include "base/ids.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "fighters/profil_station.h"
#include "online/global_time.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

#include <cmath>
#include <limits>

namespace grumb {

namespace {
constexpr float kRoutineSeconds = 1.0f;
// Rates are per minute and a step runs once a second, so a step pays a sixtieth: a total of 30
// adds 0.5.
constexpr float kSecondsPerMinute = 60.0f;
// Coins and gems start earning once their total reaches this rate per minute.
constexpr double kRoutineThreshold = 0.1;
constexpr int kFirstGemTier = 4;
constexpr std::array<keys::StatisticSlot, 3> kStatisticsSlot = {keys::kTokensStat, keys::kCoinsStat, keys::kGemsStat};
} // namespace

TimeResurcesGrumb::TimeResurcesGrumb(ControllerContext& context)
    : services_(context.services), store_(context.services.store), JetonTex(&context.text("JetonTex")),
      ManiTex(&context.text("ManiTex")), GemTex(&context.text("GemTex")), Caption(&context.text("Caption")),
      texts_(context.texts()), captionText_(context.textId("income.caption")),
      shownJeton_(std::numeric_limits<float>::quiet_NaN()), shownMani_(std::numeric_limits<float>::quiet_NaN()),
      shownGem_(std::numeric_limits<float>::quiet_NaN()) {}

TimeResurcesGrumb::~TimeResurcesGrumb() {
    // The timer callbacks capture this object, so none may stay pending after it is gone.
    services_.timers.cancelAll(this);
}

void TimeResurcesGrumb::link(Scene& scene, std::vector<std::string>& errors) {
    Station = scene.require<ProfilStation>(errors, *this);
    GlobTime = scene.require<GlobalTime>(errors, *this);
    Loc = scene.require<GlobalLocal>(errors, *this);
    tokenRates_ = keys::fighterSlots(store_, keys::FighterKey::Jet);
    coinRates_ = keys::fighterSlots(store_, keys::FighterKey::Man);
    gemRates_ = keys::fighterSlots(store_, keys::FighterKey::Gem);
    for (const keys::Fighter& f : keys::fighters()) earnsGems_[static_cast<size_t>(f.index)] = f.tier >= kFirstGemTier;
    // All three kinds of rate share one watch group, so a single change count tells update that
    // any of them moved.
    rates_ = store_.watchGroup();
    for (size_t n = 0; n < tokenRates_.size(); ++n) {
        store_.watch(tokenRates_[n], rates_);
        store_.watch(coinRates_[n], rates_);
        store_.watch(gemRates_[n], rates_);
    }
}

void TimeResurcesGrumb::show(TextComponent& text, float total, float& shown) {
    // Formatted only when the total changes.
    if (total == shown) return;
    shown = total;
    text.set(NumberText(total).view());
}

void TimeResurcesGrumb::update(float) {
    // Nothing is earned while the time service is in error, nor before it has told the time once.
    const bool earning = GlobTime->ERROR == 0 && !GlobTime->Time.empty();
    // The sums are taken again only when a rate changed (a level up, a new fighter, a wipe).
    const uint64_t rateChanges = store_.changes(rates_);
    // A flip of earning also forces a new sum, since the sums are zero while nothing is earned and
    // no rate changes at that moment.
    if (!summed_ || earning != summedEarning_ || rateChanges != summedChanges_) {
        float tokens = 0.0f, coins = 0.0f, gems = 0.0f;
        if (earning)
            for (size_t n = 0; n < tokenRates_.size(); ++n) {
                tokens += store_.getFloat(tokenRates_[n]);
                coins += store_.getFloat(coinRates_[n]);
                // Gem rates of the first three tiers are never read.
                if (earnsGems_[n]) gems += store_.getFloat(gemRates_[n]);
            }
        summedTokens_ = tokens;
        summedCoins_ = coins;
        summedGems_ = gems;
        summedEarning_ = earning;
        summedChanges_ = rateChanges;
        summed_ = true;
    }
    Jeton = summedTokens_;
    Mani = summedCoins_;
    Gem = summedGems_;
    show(*JetonTex, Jeton, shownJeton_);
    show(*ManiTex, Mani, shownMani_);
    show(*GemTex, Gem, shownGem_);
    // An unknown language leaves the caption as it was.
    if (isKnownLanguage(Loc->GlobLoc) && Loc->GlobLoc != shownLanguage_) {
        shownLanguage_ = Loc->GlobLoc;
        Caption->set(texts_.get(captionText_, shownLanguage_));
    }

    // Tokens have no threshold: their routine starts at once and adds 0 while the total is 0.
    if (Activ[Tokens] == 0.0f) startRoutine(Tokens);
    // The threshold only delays the start; a routine already running goes on if its total later
    // drops below it.
    if (static_cast<double>(Mani) >= kRoutineThreshold && Activ[Coins] == 0.0f) startRoutine(Coins);
    if (static_cast<double>(Gem) >= kRoutineThreshold && Activ[Gems] == 0.0f) startRoutine(Gems);
}

// The flag is raised with the first timer and is not lowered here. That keeps a second chain of
// timers from starting and doubling the income.
void TimeResurcesGrumb::startRoutine(Routine routine) {
    Activ[routine] = 1.0f;
    Resurces[routine] = services_.timers.after(this, kRoutineSeconds, [this, routine] { routineStep(routine); });
}

void TimeResurcesGrumb::routineStep(Routine routine) {
    static constexpr std::array<std::string_view, 3> kKeys = {keys::RealJeton, keys::RealMani, keys::RealGems};
    // The total is read when the step runs, so a changed rate counts from the next step on.
    const float total = routine == Tokens ? Jeton : routine == Coins ? Mani : Gem;
    const float share = total / kSecondsPerMinute;
    const std::string_view key = kKeys[routine];
    store_.setFloat(key, store_.getFloat(key) + share);
    Station->StatiProgres[kStatisticsSlot[routine]] += share;
    // Each timer fires once, so the step must arm the next one itself or the income stops.
    Resurces[routine] = services_.timers.after(this, kRoutineSeconds, [this, routine] { routineStep(routine); });
}

} // namespace grumb
