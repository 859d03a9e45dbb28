#pragma once

#include "core/key_slots.h"

#include "base/ids.h"
#include "ui/controller.h"

#include <array>
#include <string>
#include <vector>

namespace grumb {

class PictureHints;

class ControllerContext;
class Node;
class OpenBox;
class RewardTrofei;
class Game;
class GlobalTime;
class GrumbPassStadion;
class StarPassGrumb;
class Logo;
class Lunarnewyear;
class ProfileStore;
struct ImageComponent;

// Screen navigation: `NavigationInt` holds the current screen, which any controller may set. Every
// frame it shows exactly the groups of that screen, hides the menus while a box or reward is on
// screen, shows the load panel while fighter data are prepared, and picks the background.
class Navigation : public Controller, public LateUpdater {
public:
    explicit Navigation(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void start() override;
    void update(float dt) override;
    // Keeps the count of star-pass coins in flight in the profile: the fighter's store was emptied
    // when they were collected.
    void lateUpdate() override;

    // Bound to the menu buttons and the home button (home passes 0).
    void NavigatinButton(int Cursor);
    // The back button.
    void NavigationZad();
    // Asks the pass screen to scroll to the current level when it opens.
    void GrumbPassStad();

    // Whether the load panel covers the screen (the splash reads it).
    bool loadPanelShown() const;
    // The background pictures and their decorations (entries 0, 2, 4 and 1, 3, 5), and the one shown now.
    const std::vector<std::string>& backgroundPictures() const { return Sprit; }
    const std::string& backgroundPicture() const;
    // Which of the pictures 2, 0 and 4 (tried in that order) the background shows, or -1 for none:
    // what the decorations follow. Worked out again only when the background's picture was changed.
    int backgroundEntry() const { return backgroundEntryKnown_ ? backgroundEntry_ : findBackgroundEntry(); }

    // Screens 0..kScreenCount-1 exist.
    static constexpr int kScreenCount = ::grumb::kScreenCount;

    int NavigationInt = 0;
    int BoxId = 1;
    int PassCoin = 0;
    int keptFlyingCoins_ = 0;
    int Loading = 0;
    bool pusk = false;

    OpenBox* OpBox = nullptr;
    RewardTrofei* Trof = nullptr;
    Game* game = nullptr;
    GlobalTime* time = nullptr;
    GrumbPassStadion* GPStadion = nullptr;
    StarPassGrumb* Star = nullptr;
    Logo* logo = nullptr;
    Lunarnewyear* Lun = nullptr;

    // The groups that the element table switches, in the table's order.
    enum Element {
        NaimenText,
        ScrollGrumbers,
        InformaciyaVoina,
        InformaciyaVoina2,
        CoinCounter,
        GemCounter,
        TokenCounter,
        StarTokenCounter,
        NachalnoeMenu,
        Profil,
        Icon,
        EditorName,
        KnopkaNazad,
        KnopkaDomoy,
        InformaciyaYashchikov,
        Magazin,
        ColorName,
        Boxes,
        GrumbPass,
        UpdateGame,
        DayReawrds,
        ElementCount
    };

private:
    bool candidateListComplete() const;
    void showLoadPanelDuringPicking();
    void showModels();
    void chooseBackground();
    // Asks the renderer, once, to make the backgrounds the player switches to and the load panel's
    // pictures before they show.
    void hintBackgrounds();
    void applyScreenTable();
    void hideForBusy();
    bool boxOpen() const;
    bool busy() const;

    ProfileStore& store_;
    int findBackgroundEntry() const;
    mutable int backgroundEntry_ = -1;
    mutable bool backgroundEntryKnown_ = false;
    keys::TierSlots tierCounts_;
    ProfileStore::KeySlot startGame_;
    std::array<Node*, ElementCount> elements_{};
    std::vector<Node*> boxes_;
    Node* firstBg_ = nullptr; // the element of Bg's first picture
    PictureHints* hints_ = nullptr;
    bool backgroundsHinted_ = false;
    std::vector<Node*> models_;
    Node* PointObj;
    Node* RewerPointObj;
    Node* Setings;
    Node* PanelBloc;
    Node* LoadPanel;
    Node* truDBox;
    Node* GrumbPassMini;
    Node* GPPass;
    std::vector<ImageComponent*> Bg;
    std::vector<std::string> Sprit;
};

} // namespace grumb
