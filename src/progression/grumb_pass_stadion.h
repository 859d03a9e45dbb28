#pragma once

#include "platform/date_time.h"
#include "platform/profile_store.h"
#include "progression/pass_tables.h"
#include "ui/controller.h"
#include "ui/text_table.h"

#include <optional>
#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class GlobalLocal;
class GlobalTime;
class GrumbPassPoint;
class Node;
class ProfileStore;
class ScrollRect;
struct ImageComponent;
struct ScrollAreaComponent;
struct Services;
struct SliderComponent;
struct TextComponent;

// The season pass screen around its reward cells: level progress, the pass-coin bar, the season's
// pictures, the countdown to the season's end (it also computes `SeosonEnd` of the server time, which
// the star pass and the fighter list read), the four purchases (paid track, bundle, one level, one
// pass coin), the warning when a season is left with rewards unclaimed, and the scroll assistant that
// brings the current level, the first unclaimed reward or the season's fighter into view.
class GrumbPassStadion : public Controller {
public:
    explicit GrumbPassStadion(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    void GemNextLvlPanel(int Id);
    void GemNextLvl();
    void PanelBuyGrumbPass(int Id);
    void BuyGrumbPass(int Id);
    void PassCoinAdd();
    void Warning(int Id);
    void ScrollTaps(int Id);

    // The next season: index + 1 with its paid track not bought, level 0, both cursors back to 0, and the
    // screen scrolls to the current level. Only a season the maker has published starts: one past it
    // would be put back at the next start, and the pass of the season left with it.
    void startNextSeason();
    bool nextSeasonPublished() const;
    // The cells the screen scrolls over (the cell list registers them).
    void addCell(GrumbPassPoint* cell, float contentY);

    TextComponent* NizSkollTxt;
    TextComponent* TopSkollTxt;
    TextComponent* PassCoinTxt;
    TextComponent* Hast;
    float vectoresActiv = 636.69f;
    float vectoresBg = 21011.2f;
    float TopSckrollsNumber = 0.0f;
    float NizSckrollsNumber = 0.0f;
    Node* AtivPols;
    Node* AtiBg;
    Node* ScrollContent;
    Node* NizSkollObj;
    Node* NizSkollTxtObj;
    Node* TopSkollObj;
    Node* PanelNextLvlObj;
    Node* PanelBuyGpObj;
    Node* WarbingObj;
    Node* activObj;
    Node* ResurcObj;
    std::vector<Node*> ButtonNextLvlObj;
    ImageComponent* NizSkollImg;
    ImageComponent* GrumbInPassImg;
    ImageComponent* ShapcaPass;
    std::vector<std::string> SpritGrumbUkaz;
    std::vector<std::string> GrumbinPass;
    std::vector<std::string> ShapcaPassSprite;
    ScrollAreaComponent* ScrollBarr = nullptr;
    GlobalTime* Times = nullptr;
    GlobalLocal* Loc = nullptr;
    SliderComponent* SliderCoin;
    int IdNizScroll = 0;
    int PanelBlocInt = 0;
    int idscrolrewards = 0;
    float idscrolrewardsPozition = 0.0f;
    std::string GpString = "GP1";
    bool ScrollBollTop = false;
    bool ScrollBollNiz = false;
    bool ScrollBollNizDef = false;
    bool ScrollBollDefault = false;
    bool ScrollBollRewards = false;
    // Sounds: 0 level bought, 1 pass coin bought, 2 paid track bought, 3 bundle bought.
    std::vector<std::string> Clips;

    // Prices and the bundle's levels (scene data).
    float PassPrice = 169.0f;
    float BundlePrice = 249.0f;
    float LevelPrice = 30.0f;
    float CoinPrice = 2.0f;

private:
    bool running() const;
    bool oneFinger() const;
    void startRewardsScroll();
    void showLevelProgress(int level);
    void showPassCoins();
    void findFirstUnclaimed(int season);
    void countDown();
    void scrollAssistant(float dt, int level);
    void showIndicators(float y, int level, int season);
    void rewriteBundle(int level);
    void cullCells(float y);
    void playSound(size_t index);

    Services& services_;
    ProfileStore& store_;
    // The keys read every frame, resolved once; the gold key of the season whenever the season changes.
    ProfileStore::KeySlot level_;
    ProfileStore::KeySlot season_;
    ProfileStore::KeySlot coins_;
    ProfileStore::KeySlot coinsNeeded_;
    ProfileStore::KeySlot freeClaimed_;
    ProfileStore::KeySlot paidClaimed_;
    ProfileStore::KeySlot bundle_;
    // The time text last read and the seconds it left until the season's end (none when unreadable).
    std::string parsedTime_;
    std::optional<int64_t> parsedSpan_;
    ProfileStore::KeySlot gold_;
    int goldSeason_ = -1;
    ProfileStore::KeySlot goldOf(int season);
    const TextTable& texts_;
    ScrollRect* scroll_ = nullptr;
    // The season's end: the published calendar's, or the scene's while none was ever received.
    DateTime seasonEnd_;
    DateTime sceneSeasonEnd_;
    int seenCalendar_ = -1;
    LevelSteps bundleLevels_;
    int bundleTaperFrom_ = 66;
    float cellSpacing_ = 300.0f;
    struct Cell {
        GrumbPassPoint* cell;
        float contentY; // the cell's centre below the content's top
    };
    std::vector<Cell> cells_;
    float viewHeight_ = 0.0f;
    float shownY_ = -1e9f;
    // The upward and indicator scrolls fix their speed from where the content was the frame before.
    float lastY_ = 0.0f;
    bool indicatorToFighter_ = false;
    // The countdown as last composed: its unit values and language.
    int shownA_ = -1, shownB_ = -1, shownMode_ = -1, shownLanguage_ = -1;
    int shownSeason_ = -1, shownCoin_ = -1, shownCoinMax_ = -1, shownLevelText_ = -1, shownTopText_ = -1;
    std::string coinText_, countdown_, number_;
    TextId daysText_, hoursText_, seasonOverText_;
};

} // namespace grumb
