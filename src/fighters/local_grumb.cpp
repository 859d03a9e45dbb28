/*
 * Writes a fighter card's texts in the current language: labels, name, power caption and unlock
 * hint. CardTexts resolves the text ids up front and collects those it can't find, so the
 * per-frame work uses ids instead of searching by string. Each localGrumb serves one GrumbersID
 * card, reading the card's numbers and writing into its text components. The caption and the hint
 * are composed only when their inputs change, and the update ends by resting on the alarm.
 */
#include "fighters/local_grumb.h"

#include "base/float_bits.h"
#include "base/ids.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "fighters/fighter_names.h"
#include "fighters/grumbers_id.h"
#include "platform/profile_store.h"
#include "shell/global_local.h"
#include "ui/components.h"

#include <array>
#include <charconv>

namespace grumb {

namespace {

constexpr int kChromaticTier = 7;

// Total trophies that unlock the starting fighters 2..12 on the trophy road.
constexpr std::array<int, 11> kRoadTrophies = {10, 60, 250, 500, 1000, 2000, 3000, 4000, 6000, 8000, 10000};

// The digits of a whole number, in `buffer`.
std::string_view intText(char (&buffer)[16], int value) {
    // 16 characters hold any 32-bit int with its sign, so the error code needs no check. The
    // returned view points into `buffer` and lasts only as long as it does.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, static_cast<size_t>(end - buffer)};
}

TextId resolve(const TextTable& table, std::string_view id, std::vector<std::string>& missing) {
    TextId found;
    if (!table.find(id, found)) missing.emplace_back(id);
    return found;
}

} // namespace

// The resolve() calls append to `missing` during initialisation, so that member must be declared
// before the text ids.
CardTexts::CardTexts(const TextTable& t)
    : table(t), fighters(t), rank(resolve(t, "fighter_card.rank", missing)),
      maxLevel(resolve(t, "fighter_card.max_level", missing)), upgrade(resolve(t, "fighter_card.upgrade", missing)),
      roadHint(resolve(t, "fighter_card.hint.road", missing)), passHint(resolve(t, "fighter_card.hint.pass", missing)),
      boxHint(resolve(t, "fighter_card.hint.boxes", missing)) {
    missing.insert(missing.end(), fighters.missing().begin(), fighters.missing().end());
}

localGrumb::localGrumb(ProfileStore& store, GrumbersID& card, const CardTexts& texts, WakeAlarm& alarm)
    : Grumb(&card), store_(store), texts_(texts), alarm_(alarm) {
    follow(card);
    caption_.reserve(32);
    hint_.reserve(96);
}

// Shows the upgrade text once the points cover the need, otherwise a pair such as 30/50.
void localGrumb::showPowerCaption() {
    if (Grumb->RealOpet >= Grumb->MaxOpet) {
        Grumb->OpetTxt->set(texts_.table.get(texts_.upgrade, Layen));
        return;
    }
    TextComponent& text = *Grumb->OpetTxt;
    const auto bits = [](float v) { return floatBits(v); };
    // Comparing bits lets even a NaN match itself. The revision shows whether the text was changed
    // elsewhere since the last composition, which calls for a new one.
    if (captionComposed_ && bits(Grumb->RealOpet) == bits(captionPower_) &&
        bits(Grumb->MaxOpet) == bits(captionNeed_) && text.revision == captionRevision_)
        return;
    caption_.assign(NumberText(Grumb->RealOpet).view());
    caption_.push_back('/');
    caption_.append(NumberText(Grumb->MaxOpet).view());
    text.set(caption_);
    captionPower_ = Grumb->RealOpet;
    captionNeed_ = Grumb->MaxOpet;
    // Taken after set(), so this write is not mistaken for a change from elsewhere.
    captionRevision_ = text.revision;
    captionComposed_ = true;
}

void localGrumb::showHint() {
    const int tier = Grumb->Rage;
    const int number = Grumb->GrumbID;
    // Only the pass hint of a chromatic fighter changes while the game runs; the others are built once
    // per language.
    const int season = tier == kChromaticTier ? store_.getInt(keys::LvlGrumbPass) : 0;
    // Tier and number are not compared, so the kept hint relies on a card staying with one
    // fighter.
    if (Layen != hintLanguage_ || season != hintSeason_) {
        hintLanguage_ = Layen;
        hintSeason_ = season;
        hint_.clear();
        char digits[16];
        // The table starts at number 2: number 4 reads entry 2, which is 250 trophies. Number 1
        // gets no hint.
        if (tier == 1 && number >= 2 && number <= static_cast<int>(kRoadTrophies.size()) + 1) {
            texts_.table.format(hint_, texts_.roadHint, Layen,
                                {intText(digits, kRoadTrophies[static_cast<size_t>(number - 2)])});
        } else if (tier == kChromaticTier && number > season) {
            // Names the next season: with season 2 stored, fighter 4 shows 3. Once the season
            // reaches the fighter's number, the box hint below applies.
            texts_.table.format(hint_, texts_.passHint, Layen, {intText(digits, season + 1)});
        } else if (tier >= 2 && tier <= kChromaticTier) {
            hint_.append(texts_.table.get(texts_.boxHint, Layen));
        }
    }
    TextComponent& text = *Grumb->Lactivtext;
    text.set(hint_);
    const float largest = Layen == kRussian ? kHintSizeRussian : kHintSizeEnglish;
    // These fields are written directly, so the revision is raised by hand, and only on a real
    // change.
    if (!text.autoFit || text.autoFitMax != largest) {
        text.autoFit = true;
        text.autoFitMax = largest;
        ++text.revision;
    }
}

// `Loc` must be set before the first call. An unknown language returns early, leaving the texts as
// they are and without resting.
void localGrumb::update(float) {
    Layen = Loc->GlobLoc;
    if (!isKnownLanguage(Layen)) return;
    Grumb->Lrang->set(texts_.table.get(texts_.rank, Layen));
    Grumb->MaxLvlTxt->set(texts_.table.get(texts_.maxLevel, Layen));
    showPowerCaption();
    showHint();
    Grumb->NaimGrumblers->set(texts_.fighters.name(Grumb->Rage, Grumb->GrumbID, Layen));
    restOn(alarm_);
}

} // namespace grumb
