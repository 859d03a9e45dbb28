#include "fighters/local_grumb.h"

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

constexpr int kRussian = 1;
constexpr int kEnglish = 2;
constexpr int kChromaticTier = 7;

// Total trophies that unlock the starting fighters 2..12 on the trophy road.
constexpr std::array<int, 11> kRoadTrophies = {10, 60, 250, 500, 1000, 2000, 3000, 4000, 6000, 8000, 10000};

void appendInt(std::string& out, int value) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<size_t>(end - digits));
}

} // namespace

localGrumb::localGrumb(ProfileStore& store, GrumbersID& card) : Grumb(&card), store_(store) {
    caption_.reserve(32);
    hint_.reserve(96);
}

void localGrumb::showPowerCaption() {
    if (Grumb->RealOpet >= Grumb->MaxOpet) {
        Grumb->OpetTxt->set(Layen == kRussian ? "УЛУЧШИТЬ" : "UPGRADE");
        return;
    }
    caption_.assign(NumberText(Grumb->RealOpet).view());
    caption_.push_back('/');
    caption_.append(NumberText(Grumb->MaxOpet).view());
    Grumb->OpetTxt->set(caption_);
}

void localGrumb::showHint() {
    const int tier = Grumb->Rage;
    const int number = Grumb->GrumbID;
    // Only the pass hint of a chromatic fighter changes while the game runs; the others are built once
    // per language.
    const int season = tier == kChromaticTier ? store_.getInt(keys::LvlGrumbPass) : 0;
    if (Layen != hintLanguage_ || season != hintSeason_) {
        hintLanguage_ = Layen;
        hintSeason_ = season;
        hint_.clear();
        const bool russian = Layen == kRussian;
        if (tier == 1 && number >= 2 && number <= static_cast<int>(kRoadTrophies.size()) + 1) {
            hint_.append(russian ? "Чтобы разблокировать, собери " : "Reach ");
            appendInt(hint_, kRoadTrophies[static_cast<size_t>(number - 2)]);
            hint_.append(russian ? " трофеев" : " total trophies to unlock");
        } else if (tier == kChromaticTier && number > season) {
            hint_.append(russian ? "Разблокировать можно в GRUMB PASS " : "Unlock in GRUMB PASS SEASON ");
            appendInt(hint_, season + 1);
            if (russian) hint_.append("-Й СЕЗОН");
        } else if (tier >= 2 && tier <= kChromaticTier) {
            hint_.append(russian ? "Чтобы разблокировать, открывай ящики!" : "Open Grumb Boxes to unlock");
        }
    }
    TextComponent& text = *Grumb->Lactivtext;
    text.set(hint_);
    const float largest = Layen == kRussian ? kHintSizeRussian : kHintSizeEnglish;
    if (!text.autoFit || text.autoFitMax != largest) {
        text.autoFit = true;
        text.autoFitMax = largest;
        ++text.revision;
    }
}

void localGrumb::update(float) {
    Layen = Loc->GlobLoc;
    if (Layen != kRussian && Layen != kEnglish) return;
    const bool russian = Layen == kRussian;
    Grumb->Lrang->set(russian ? "РАНГ" : "RANK");
    Grumb->MaxLvlTxt->set(russian ? "МАКС. УРОВЕНЬ" : "MAX LEVEL");
    showPowerCaption();
    showHint();
    Grumb->NaimGrumblers->set(fighterDisplayName(Grumb->Rage, Grumb->GrumbID, Layen));
}

} // namespace grumb
