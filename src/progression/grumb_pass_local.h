#pragma once

#include "ui/controller.h"
#include "ui/text_table.h"

#include <array>
#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class FighterTexts;
class GlobalLocal;
class GrumbPassPoint;
class ProfileStore;
struct TextComponent;
class WakeAlarm;

// The season pass's words in the player's language. On a reward cell (`StadGrumb` false) it names the
// cell's two rewards; on the pass screen (`StadGrumb` true) it writes the screen's titles, the purchase
// and warning panels and the season's title.
class GrumbPassLocal : public Controller {
public:
    // Screen mode, from the scene.
    explicit GrumbPassLocal(ControllerContext& context);
    // Cell mode, made by the cell list for each cell.
    // It rests with its cell on `alarm`.
    GrumbPassLocal(const TextTable& texts, const FighterTexts& fighters, ProfileStore& store, GrumbPassPoint& cell,
                   WakeAlarm& alarm, TextComponent& freeName, TextComponent& passName);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    GlobalLocal* Loc = nullptr;
    GrumbPassPoint* PassBR = nullptr;
    TextComponent* TxtNameFree = nullptr;
    TextComponent* TxtNamePass = nullptr;
    TextComponent* PanelNextLvlGem = nullptr;
    TextComponent* PanelNextLvlGem1 = nullptr;
    TextComponent* PanelByuGrumbPass = nullptr;
    TextComponent* PanelByuGrumbPass1 = nullptr;
    TextComponent* PanelByuGrumbPass2 = nullptr;
    TextComponent* PanelByuGrumb1Pass2 = nullptr;
    TextComponent* LvlGrumbPass = nullptr;
    TextComponent* NameGrumbPass = nullptr;
    TextComponent* FreePass = nullptr;
    TextComponent* GrumbPassActiv = nullptr;
    TextComponent* Warning = nullptr;
    TextComponent* Warning1 = nullptr;
    TextComponent* WarningBuy1 = nullptr;
    TextComponent* WarningBuy2 = nullptr;
    // The paid track's caption and the level purchase button's caption.
    TextComponent* PaidTrack = nullptr;
    TextComponent* BuyLevel = nullptr;
    // The paid track's offer on the purchase panel: its name and what it unlocks.
    TextComponent* PassOffer = nullptr;
    TextComponent* PassOfferSub = nullptr;
    bool StadGrumb = false;

    static constexpr int kSeasonTitles = 5;

private:
    struct Shown {
        int kind = -1, value = -1, season = -1, language = -1;
        bool nextPublished = false;
    };
    void nameReward(TextComponent& text, Shown& shown, int kind, int value, int season, int language, bool paid);
    void screenTexts(int language);

    const TextTable& texts_;
    const FighterTexts* fighters_ = nullptr;
    WakeAlarm* alarm_ = nullptr; // cell mode
    ProfileStore& store_;
    // Reward names by kind 0..3, the season-advance wordings.
    std::array<TextId, 4> boxNames_{};
    TextId advance_{}, advanceSoon_{};
    // Screen texts.
    TextId season_{}, free_{}, activate_{}, levelTitle_{}, levelText_{}, buyTitle_{}, buyText_{}, bundleLevels_{},
        bundleTitle_{}, warningTitle_{}, warningText_{}, warningGo_{}, warningConfirm_{}, paidTrack_{}, buyLevel_{},
        passOfferSub_{};
    std::array<TextId, kSeasonTitles> seasonTitles_{};
    Shown freeShown_, passShown_;
    int shownSeason_ = -1, shownLanguage_ = -1, shownMissing_ = -1, shownBundle_ = -1;
    std::string composed_;
};

// The star pass panel's labels in the player's language.
class LocalStarPass : public Controller {
public:
    explicit LocalStarPass(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    GlobalLocal* GlobLoc = nullptr;
    TextComponent* Receiv;
    TextComponent* Receive2X;
    TextComponent* Hour;
    TextComponent* Ranck;
    TextComponent* StapInfHour;
    TextComponent* Max;
    // The information panel's cap heading, the panel's title and the cover's words for a low rank.
    TextComponent* InfoMax;
    TextComponent* Title;
    TextComponent* Locked;
    // What running the star pass costs the fighter.
    TextComponent* Note;

private:
    const TextTable& texts_;
    std::array<TextId, 10> ids_{};
    int textsLanguage_ = -1; // the language the fixed texts were last set in
};

} // namespace grumb
