#pragma once

#include "fighters/fighter_names.h"
#include "ui/controller.h"
#include "ui/text_table.h"

#include <cstdint>
#include <string>

namespace grumb {

class GrumbersID;
class GlobalLocal;
class ProfileStore;
class WakeAlarm;

// The texts every fighter card shows, resolved once by the card list and shared by its cards.
struct CardTexts {
    explicit CardTexts(const TextTable& table);
    const TextTable& table;
    FighterTexts fighters;
    TextId rank, maxLevel, upgrade, roadHint, passHint, boxHint;
    // The ids the tables lack, for the card list to report.
    std::vector<std::string> missing;
};

// The texts of one fighter card in the language of `GlobLoc`: the rank and max-level captions, the
// power-point caption (upgrade, or held / need), the unlock hint with its largest fitting size, and
// the fighter's display name.
class localGrumb : public Controller {
public:
    // It rests with its card on `alarm`.
    localGrumb(ProfileStore& store, GrumbersID& card, const CardTexts& texts, WakeAlarm& alarm);
    void update(float dt) override;

    GrumbersID* Grumb;
    int Layen = 0;
    GlobalLocal* Loc = nullptr;

    // Largest size of the unlock hint when it is fitted to its box.
    static constexpr float kHintSizeRussian = 13.0f;
    static constexpr float kHintSizeEnglish = 15.0f;

private:
    void showPowerCaption();
    void showHint();

    ProfileStore& store_;
    const CardTexts& texts_;
    WakeAlarm& alarm_;
    std::string caption_;
    std::string hint_;
    int hintLanguage_ = 0;
    int hintSeason_ = -1;
    // The power caption as last composed, so that it is formatted again only when it changes.
    float captionPower_ = 0.0f;
    float captionNeed_ = 0.0f;
    uint32_t captionRevision_ = 0;
    bool captionComposed_ = false;
};

} // namespace grumb
