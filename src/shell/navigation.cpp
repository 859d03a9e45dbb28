/*
 * Decides each frame which elements, panels and background picture are shown, from one screen
 * number, NavigationInt, and the states of linked controllers. The navigation buttons change only
 * that number; update then carries the change through. It settles the load panel first, next the
 * models and the background, and then either lets the screen table set the elements or, while
 * something covers the screen, hides most of them. Later steps read LoadPanel->active, so that
 * order matters. The store also keeps a count of pass coins in flight, which start folds into the
 * balance and lateUpdate keeps current.
 */
#include "shell/navigation.h"

#include "base/ids.h"
#include "boxes/open_box.h"
#include "boxes/point_grumb.h"
#include "core/game.h"
#include "core/keys.h"
#include "online/global_time.h"
#include "online/lunarnewyear.h"
#include "platform/profile_store.h"
#include "platform/saturating.h"
#include "platform/services.h"
#include "progression/grumb_pass_stadion.h"
#include "progression/reward_trofei.h"
#include "progression/star_pass_grumb.h"
#include "shell/logo.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

#include <algorithm>

namespace grumb {

namespace {

// What each group does on each screen: '1' shown, '0' hidden, ' ' left as it is, 't' the token
// counter (hidden only while no tap token flies), 'S' shown once a name exists, 'M' shown unless the
// star pass menu is open, 'B' the chosen box.
constexpr std::array<const char*, Navigation::ElementCount> kScreenTable = {{
    "01110S101001", // NaimenText
    "010000000000", // ScrollGrumbers
    "000000000000", // ИнформацияВоина
    "000010000000", // ИнформацияВоина2
    "100000010000", // coin counter
    "100000010000", // gem counter
    "1tttttt1tttt", // token counter
    "100000010000", // star-token counter
    "100000000000", // НачальноеМеню
    "001000000000", // Профиль
    "000100000000", // Icon
    "000001000000", // EditorName
    "0111MS111101", // КнопкаНазад
    "0111MS001000", // КнопкаДомой
    "000 00100000", // ИнформацияЯщиков
    "000000010000", // Магазин
    "000000001000", // ColorName
    "000000B00000", // Box1..Box4
    "000000000100", // GrumbPass
    "0         10", // UpdateGame
    "0          1", // DayReawrds
}};

// Where back leads from screens 1..11.
constexpr std::array<int, 11> kBackTable = {0, 0, 2, 1, 2, 7, 0, 2, 0, 0, 0};

constexpr float kMiniBarHidden = -272.0f;
constexpr float kMiniBarShown = 175.6992f;

// In the same element order as the rows of kScreenTable. The empty name stands at Boxes, which
// come as a list instead of one node.
const char* const kElementFields[Navigation::ElementCount] = {"NaimenText",
                                                              "ScrollGrumbers",
                                                              "ИнформацияВоина",
                                                              "ИнформацияВоина2",
                                                              "ПоказательЗолота",
                                                              "ПоказательГемов",
                                                              "ПоказательЖетонов",
                                                              "ПоказательЗвездныйЖетонов",
                                                              "НачальноеМеню",
                                                              "Профиль",
                                                              "Icon",
                                                              "EditorName",
                                                              "КнопкаНазад",
                                                              "КнопкаДомой",
                                                              "ИнформацияЯщиков",
                                                              "Магазин",
                                                              "ColorName",
                                                              "",
                                                              "GrumbPass",
                                                              "UpdateGame",
                                                              "DayReawrds"};

} // namespace

Navigation::Navigation(ControllerContext& context)
    : store_(context.services.store), tierCounts_(keys::tierSlots(store_)), startGame_(store_.slot(keys::StartGame)),
      PointObj(&context.node("PointObj")), RewerPointObj(&context.node("RewerPointObj")),
      Setings(&context.node("Setings")), PanelBloc(&context.node("PanelBloc")), LoadPanel(&context.node("LoadPanel")),
      truDBox(&context.node("truDBox")), GrumbPassMini(&context.node("GrumbPassMini")), GPPass(&context.node("GPPass")),
      Sprit(context.stringList("Sprit")) {
    for (int e = 0; e < ElementCount; ++e)
        if (e != Boxes) elements_[static_cast<size_t>(e)] = &context.node(kElementFields[e]);
    boxes_ = context.nodeList("Boxes");
    if (context.optionalNode("Grumb3dParent"))
        for (const auto& model : context.node("Grumb3dParent").children()) models_.push_back(model.get());
    for (Node* bg : context.nodeList("Bg")) {
        if (bg->image) {
            Bg.push_back(bg->image.get());
            if (!firstBg_) firstBg_ = bg;
        } else
            context.error(fmt::format("field Bg: node \"{}\" has no image", bg->path()));
    }
    if (Sprit.size() != 6) context.error("value Sprit: needs six pictures (three backgrounds and their decorations)");
    context.methodInt("NavigatinButton", [this](int screen) { NavigatinButton(screen); });
    context.method("NavigationZad", [this] { NavigationZad(); });
    context.method("GrumbPassStad", [this] { GrumbPassStad(); });
    // The settings panel stays on so that its controller runs.
    Setings->setActive(true);
}

void Navigation::link(Scene& scene, std::vector<std::string>& errors) {
    OpBox = scene.require<OpenBox>(errors, *this);
    Trof = scene.require<RewardTrofei>(errors, *this);
    game = scene.require<Game>(errors, *this);
    time = scene.require<GlobalTime>(errors, *this);
    // These four may be absent and stay null, so the code here checks them before use; the ones
    // above are used unchecked.
    GPStadion = scene.controller<GrumbPassStadion>();
    Star = scene.controller<StarPassGrumb>();
    logo = scene.controller<Logo>();
    Lun = scene.controller<Lunarnewyear>();
    hints_ = &scene.pictureHints;
}

void Navigation::start() {
    // The splash starts the loading; a scene without one loads from the first frame.
    Loading = logo ? 0 : 1;
    // Coins that were still flying when the game closed land at once.
    const int flying = store_.getInt(keys::PassCoinFlying);
    // Added before the in-flight count is cleared: 30 kept and 5 flying become 35 and 0. A
    // negative count is only cleared.
    if (flying > 0) store_.setInt(keys::PassCoin, addSaturating(store_.getInt(keys::PassCoin), flying));
    if (flying != 0) store_.setInt(keys::PassCoinFlying, 0);
}

void Navigation::lateUpdate() {
    const int flying = std::max(0, PassCoin);
    // The store is written only when the count has changed; a negative PassCoin is kept as 0.
    if (flying == keptFlyingCoins_) return;
    keptFlyingCoins_ = flying;
    store_.setInt(keys::PassCoinFlying, flying);
}

void Navigation::NavigatinButton(int Cursor) {
    NavigationInt = Cursor;
}

void Navigation::NavigationZad() {
    // Entry n - 1 belongs to screen n, so back leads from 3 to 2 and from 6 to 7. On screen 10,
    // and on numbers outside 1..11, back does nothing.
    if (NavigationInt >= 1 && NavigationInt <= 11 && NavigationInt != 10)
        NavigationInt = kBackTable[static_cast<size_t>(NavigationInt - 1)];
}

void Navigation::GrumbPassStad() {
    if (GPStadion) GPStadion->ScrollBollDefault = true;
}

bool Navigation::boxOpen() const {
    return OpBox->OpBox > 0;
}

bool Navigation::candidateListComplete() const {
    // The stored per-tier counts of fighters that can take power points against the distributor's list.
    return keys::tierTotal(store_, tierCounts_) == static_cast<float>(OpBox->Poitos->GrumbId);
}

// Update has to ask this after settling the load panel, since a shown panel itself counts as busy
// and holds back the screen table.
bool Navigation::busy() const {
    return boxOpen() || Trof->Activ > 0 || PointObj->active || RewerPointObj->active || Trof->SobytieMani == 1 ||
           LoadPanel->active;
}

void Navigation::showLoadPanelDuringPicking() {
    const int k = OpBox->OpBox;
    const int t = OpBox->Taps;
    const int v = OpBox->SkokGrumbVpal;
    const int n = OpBox->Poitos->GrumbId;
    // Lowers a picking goal to what the list holds: with one fighter listed, a goal of 2 becomes
    // 1, so the load panel does not wait for a second that cannot come.
    auto cap = [n](int m) { return std::clamp(n, 0, m); };
    const bool lucky = OpBox->TipLutta > 1;
    // Each kind of opening has one tap count at which the panel is switched: 4, 5 and 8 taps, with
    // goals of 2, 3 and 5. For k = 2, t = 5 and a long enough list, v = 2 shows the panel and v =
    // 3 hides it. A lucky opening of kind 1 hides it whatever v is. At other tap counts it stays
    // as it was.
    if ((k == 1 && t == 4 && (v == cap(2) || lucky)) || (k == 2 && t == 5 && v == cap(3)) ||
        (k == 3 && t == 8 && v == cap(5)))
        LoadPanel->setActive(false);
    if ((k == 1 && t == 4 && v < cap(2) && !lucky) || (k == 2 && t == 5 && v < cap(3)) ||
        (k == 3 && t == 8 && v < cap(5)))
        LoadPanel->setActive(true);
}

void Navigation::showModels() {
    // The early return leaves the models alone on this screen; on the others they are switched off
    // every frame.
    if (NavigationInt == kScreenFighterDetails) {
        GPPass->setActive(false);
        return;
    }
    for (Node* model : models_) model->setActive(false);
    if (NavigationInt == kScreenPass) {
        if (!LoadPanel->active) GPPass->setActive(true);
        // This check has the last word on the pass screen, even over the line above.
        if (boxOpen() || Trof->Activ > 0 || LoadPanel->active) GPPass->setActive(false);
    } else {
        GPPass->setActive(false);
    }
}

bool Navigation::loadPanelShown() const {
    return LoadPanel->active;
}

int Navigation::findBackgroundEntry() const {
    const std::string& shown = backgroundPicture();
    // The first match wins: if one picture stands at several places, entry 2 is reported before 0
    // and 4, and no match gives -1. The flag set below marks the result as current until
    // chooseBackground changes a picture.
    backgroundEntry_ = -1;
    if (Sprit.size() == 6)
        for (int entry : {2, 0, 4})
            if (shown == Sprit[static_cast<size_t>(entry)]) {
                backgroundEntry_ = entry;
                break;
            }
    backgroundEntryKnown_ = true;
    return backgroundEntry_;
}

const std::string& Navigation::backgroundPicture() const {
    static const std::string none;
    return Bg.empty() ? none : Bg.front()->picture;
}

void Navigation::chooseBackground() {
    size_t entry = 2;
    if (NavigationInt == kScreenMain && !boxOpen()) {
        const int event = Lun ? Lun->lunyearOpen : 0;
        // On the main screen with no box open, event 1 takes entry 4, no event takes 0 and another
        // value takes 2; everywhere else it stays 2.
        entry = event == 1 ? 4 : event == 0 ? 0 : 2;
    }
    if (entry >= Sprit.size()) return;
    hintBackgrounds();
    for (ImageComponent* bg : Bg)
        if (bg->picture != Sprit[entry]) {
            bg->picture = Sprit[entry];
            backgroundEntryKnown_ = false;
        }
}

void Navigation::hintBackgrounds() {
    // The flag is set only once everything needed is there, so a call that comes too early is
    // tried again on a later frame.
    if (backgroundsHinted_ || !firstBg_ || !hints_ || Sprit.size() != 6) return;
    backgroundsHinted_ = true;
    // The main screen's background and the one of every other screen and the box opening; the
    // event's own only while it runs.
    hints_->add(*firstBg_, Sprit[0]);
    hints_->add(*firstBg_, Sprit[2]);
    if (Lun && Lun->lunyearOpen == 1) hints_->add(*firstBg_, Sprit[4]);
    // The load panel's pictures (its spinner), shown first in the middle of a box opening.
    for (const auto& child : LoadPanel->children())
        if (child->image && !child->image->picture.empty()) hints_->add(*child, child->image->picture);
}

void Navigation::applyScreenTable() {
    // A stored value other than 0 and 1 is neither named nor unnamed: the 'S' elements then stay
    // as they are and the redirect below is skipped.
    const bool named = store_.getFloat(startGame_) == 1.0f;
    const bool unnamed = store_.getFloat(startGame_) == 0.0f;
    // A first run's name entry comes before the main screen: a notice that interrupted it (the update
    // notice, the error panel) leads back to it when it closes.
    if (unnamed && NavigationInt == kScreenMain) NavigationInt = kScreenNameEntry;
    // Read after the redirect, so the name entry is laid out in this same frame.
    const int screen = NavigationInt;
    if (screen < 0 || screen >= kScreenCount) return;
    for (int e = 0; e < ElementCount; ++e) {
        // The character's place is the screen number: EditorName's row has its '1' at place 5,
        // counted from 0, so the table shows it on screen 5 alone.
        const char rule = kScreenTable[static_cast<size_t>(e)][screen];
        auto apply = [&](Node* node) {
            switch (rule) {
            case '1':
                node->setActive(true);
                break;
            case '0':
                node->setActive(false);
                break;
            case 't':
                // This rule only hides: a counter that was on stays on until JetonPrifab drops
                // below 1, and one that was off is not brought back.
                if (game->JetonPrifab < 1.0f) node->setActive(false);
                break;
            case 'S':
                if (named)
                    node->setActive(true);
                else if (unnamed)
                    node->setActive(false);
                break;
            case 'M':
                node->setActive(!Star || Star->MenuAc == 0);
                break;
            default:
                break;
            }
        };
        if (e == Boxes) {
            for (size_t b = 0; b < boxes_.size(); ++b) {
                if (rule == 'B') {
                    // Ids count from 1, so BoxId 3 turns on boxes_[2]. The other boxes are not
                    // touched here; the '0' of the other screens is what hides them.
                    if (static_cast<int>(b) + 1 == BoxId) boxes_[b]->setActive(true);
                } else {
                    apply(boxes_[b]);
                }
            }
        } else {
            apply(elements_[static_cast<size_t>(e)]);
        }
    }
    if (screen == kScreenMain && GPStadion) {
        GPStadion->WarbingObj->setActive(false);
        GPStadion->PanelNextLvlObj->setActive(false);
        GPStadion->PanelBuyGpObj->setActive(false);
    }
    // Comes after the table, so the main screen is laid out only when the table is next applied.
    if (screen == kScreenPass && time->ERROR == 1) NavigationInt = kScreenMain;
}

void Navigation::hideForBusy() {
    // Boxes, ИнформацияВоина2, ColorName and UpdateGame are not in this list and keep their state.
    // Nothing is put back here: the screen table does that once busy() is false again.
    for (int e : {NaimenText, ScrollGrumbers, InformaciyaVoina, CoinCounter, GemCounter, TokenCounter, StarTokenCounter,
                  NachalnoeMenu, Profil, Icon, EditorName, KnopkaNazad, KnopkaDomoy, InformaciyaYashchikov, Magazin,
                  GrumbPass, DayReawrds})
        elements_[static_cast<size_t>(e)]->setActive(false);
    GrumbPassMini->setPosition({0.0f, kMiniBarHidden});
}

void Navigation::update(float) {
    const bool complete = candidateListComplete();
    // Once cleared here, pusk stays false until the list is complete with no box open, or Loading
    // is 0.
    if (!complete && !boxOpen() && Loading == 1) {
        LoadPanel->setActive(true);
        pusk = false;
    }
    bool skipPicking = false;
    if ((complete && !boxOpen()) || Loading == 0) {
        LoadPanel->setActive(false);
        pusk = true;
    } else if (!pusk) {
        // Reached in the frame that put the panel up, and when a box opens before pusk is true
        // again; the picking rules could otherwise hide the panel while the list is incomplete.
        skipPicking = true;
    }
    if (!skipPicking) showLoadPanelDuringPicking();

    showModels();
    chooseBackground();

    if (!busy() && Loading == 1) {
        const bool barHidden = PassCoin == 0 && NavigationInt != kScreenMain;
        GrumbPassMini->setPosition({0.0f, barHidden ? kMiniBarHidden : kMiniBarShown});
        applyScreenTable();
    }
    // Not an else of the block above, since it also runs while Loading is 0. The next step then
    // turns four elements on again, so it has to come after this one.
    if (busy()) hideForBusy();
    if (Loading == 0)
        for (int e : {ScrollGrumbers, Profil, Icon, GrumbPass}) elements_[static_cast<size_t>(e)]->setActive(true);
    PanelBloc->setActive(GPStadion && GPStadion->PanelBlocInt > 0);
    // Comes last because the steps above may still switch the load panel.
    truDBox->setActive(!LoadPanel->active);
}

} // namespace grumb
