#include "sim/player_actions.h"

#include "boxes/ad_reward.h"
#include "boxes/open_box.h"
#include "boxes/point_grumb.h"
#include "boxes/shans_vapodaniy.h"
#include "core/game.h"
#include "core/keys.h"
#include "progression/reward_trofei.h"
#include "shell/navigation.h"
#include "sim/game_run.h"
#include "sim/play_style.h"
#include "ui/node.h"

#include <algorithm>

namespace grumb::sim {

namespace {

// The capsule reward pictures, by reward code 1..7.
constexpr const char* kCapsulePictures[] = {
    "",       "Вознагрождение_2", "Вознагрождение_3", "Вознагрождение_4", "Вознагрождение_6", "Вознагрождение_1",
    "all_38", "Вознагрождение_5"};

const std::string kHome = "Canvas/КнопкаДомой";
const std::string kBack = "Canvas/КнопкаНазад";
const std::string kMenu = "Canvas/Screens/НачальноеМеню/Menu/";
const std::string kRoadClaim = "Canvas/Screens/НачальноеМеню/Road/Claim";
const std::string kBoxTap = "Canvas/BoxOpening/But";
const std::string kSkip = "Canvas/BoxOpening/Lpoint/Skip";
const std::string kNewFighterClose = "Canvas/BoxOpening/LnewGrumb/Close";
const std::string kCards = "Canvas/BoxOpening/Final/Cards/";
const std::string kBonusClaim = "Canvas/RewardPanels/RewardBonus/Panel/Claim";
const std::string kCoinClaim = "Canvas/RewardPanels/RewardMani/Panel/Claim";
const std::string kPicker = "Canvas/RewardPanels/RewerPointObj";
const std::string kPickerEntry = "Canvas/RewardPanels/RewerPointObj/List/Entry_";
const std::string kOffers = "Canvas/Screens/Магазин/Offers/";
const std::string kFighterList = "Canvas/Screens/ScrollGrumbers/DragArea";
const std::string kDetails = "Canvas/Screens/ИнформацияВоина2/";
const std::string kLoadPanel = "Canvas/LoadPanel";
const std::string kAdvert = "Canvas/Advert";
const std::string kAdvertClose = "Canvas/Advert/Close";
const std::string kDailyButton = "Canvas/Screens/НачальноеМеню/DailyButton";
const std::string kDailyClaim = "Canvas/Screens/DayReawrds/Ежидневка/Claim";
const std::string kEventButton = "Canvas/Screens/НачальноеМеню/LunarButton";
const std::string kEventClaim = "Canvas/Лунный новый год/Panel/Slide/Card/Claim";
const std::string kEventClose = "Canvas/Лунный новый год/Panel/Slide/Card/Close";
const std::string kPassCells = "Canvas/Screens/GrumbPass/Scroll/Content/Пункт (";
const std::string kPassBuyCoin = "Canvas/Screens/GrumbPass/PassBar/BuyCoin";
const std::string kPassScrollTop = "Canvas/Screens/GrumbPass/ScrollTop";
const std::string kPassBlock = "Canvas/PanelBloc";
const std::string kPassActivate = "Canvas/Screens/GrumbPass/Tracks/Activate";
const std::string kPassBuyTrack = "Canvas/Screens/GrumbPass/PanelBuyGp/Panel/Pass/Buy";
const std::string kPassBuyClose = "Canvas/Screens/GrumbPass/PanelBuyGp/Panel/Close";
const std::string kStarPassButton = "Canvas/Screens/ИнформацияВоина2/StarPassButton";
const std::string kStarPassLog = "Canvas/Screens/ИнформацияВоина2/StarPass/Panel/Log/";
const std::string kStarPassClose = "Canvas/Screens/ИнформацияВоина2/StarPass/Panel/Close";
// The paid track's price in gems, and the rank from which a fighter's star pass earns pass coins.
constexpr float kPaidTrackGems = 169.0f;
constexpr float kStarPassRank = 6.0f;
// The pass scrolls itself to the current level when it opens.
constexpr float kPassSettleSeconds = 3.0f;
// A rewarded advertisement pays when closed after its countdown.
constexpr float kAdvertSeconds = 16.0f;

// Game time a player gives one screen to respond before giving up on it.
constexpr float kPatience = 20.0f;

// Whether an advertisement offer (0 capsule, 1 coins, 2 gems) has cooled down: its countdown is gone.
bool available(GameRun& g, int slot) {
    return g.controller<ADReward>().AdZabloc[static_cast<size_t>(slot)] == 0.0f;
}

bool readyForBoxTap(GameRun& g) {
    return g.shown(kBoxTap) && !g.shown(kLoadPanel) && g.controller<OpenBox>().Scip == 0.0f &&
           g.controller<PointGrumb>().RespecPoint <= 0.0f;
}

int deliveredKind(GameRun& g) {
    OpenBox& box = g.controller<OpenBox>();
    if (g.shown(kCards + "NewGrumb")) return static_cast<int>(box.Grumb[7]);
    if (g.shown(kCards + "Star")) return 8;
    for (int i = 1; i <= 7; ++i)
        if (g.shown(kCards + "Point" + std::to_string(i))) return 1;
    return 0;
}

// Picks the first fighter the power-point picker takes, in roster order.
bool pickFighter(GameRun& g) {
    for (const keys::Fighter& f : keys::fighters())
        if (g.store().getInt(f.key(keys::FighterKey::Activate)) == 1 && g.tap(kPickerEntry + f.id + "/Spase/Press"))
            return true;
    return false;
}

} // namespace

bool openAdCapsule(ActionContext& ctx, int& rolled, int& delivered) {
    GameRun& g = ctx.game;
    rolled = delivered = 0;
    if (!openScreen(ctx, "Store", kScreenStore)) return false;
    // The offer is covered while it cools down, and waits for the next advertisement to load.
    const std::string offer = kOffers + "AdCapsule";
    if (!g.waitUntil([&] { return available(g, 0) && g.tap(offer + "/Buy"); }, 90.0f)) return false;
    if (!g.waitUntil([&] { return g.shown(kAdvert); }, 5.0f)) return false;
    g.seconds(kAdvertSeconds);
    g.waitUntil([&] { return g.tap(kAdvertClose) || !g.shown(kAdvert); }, kPatience);
    const OpenBox& box = g.controller<OpenBox>();
    if (!g.waitUntil([&] { return box.OpBox == 4; }, 5.0f)) return false;
    const Node* picture = g.scene().find("Canvas/BoxOpening/ShotReward/Picture");
    const double until = g.elapsed() + 60.0;
    while (box.OpBox == 4 && g.elapsed() < until) {
        if (box.Taps == 1) {
            // The code follows the reveal's roll from the frame after it; the last frame shown counts.
            rolled = static_cast<int>(box.Shot);
            if (picture && picture->activeInHierarchy() && picture->image)
                for (int code = 1; code <= 7; ++code)
                    if (picture->image->picture == kCapsulePictures[code]) delivered = code;
        }
        if (readyForBoxTap(g) && g.tap(kBoxTap)) continue;
        if (!g.tap(kAdvertClose)) g.frames(1);
    }
    resolvePending(ctx);
    return rolled != 0;
}

bool openScreen(ActionContext& ctx, const std::string& menuButton, int screen) {
    GameRun& g = ctx.game;
    if (g.controller<Navigation>().NavigationInt == screen && !g.shown(kLoadPanel)) return true;
    goHome(ctx);
    if (!g.tap(kMenu + menuButton)) return false;
    return g.waitUntil([&] { return g.controller<Navigation>().NavigationInt == screen && !g.shown(kLoadPanel); },
                       kPatience);
}

bool buyOffer(ActionContext& ctx, const std::string& offer) {
    GameRun& g = ctx.game;
    Game& game = g.controller<Game>();
    const float before[] = {game.RealJeton, game.RealStarJeton, game.RealGems, game.RealMani};
    g.waitUntil([&] { return !g.shown(kLoadPanel); }, kPatience);
    const DropChances shown = g.controller<ShansVapodaniy>().chances();
    if (!g.tap(kOffers + offer + "/Buy")) return false;
    g.frames(1);
    const OpenBox& box = g.controller<OpenBox>();
    if (box.OpBox > 0) {
        OpeningOutcome outcome;
        outcome.boxKind = box.OpBox;
        outcome.shown = shown;
        bool seen = false;
        const double until = g.elapsed() + 180.0;
        while (box.OpBox > 0 && g.elapsed() < until) {
            if (!seen && box.Taps == 0) {
                g.frames(1); // the summary shows its cards on its first frame
                outcome.rolled = static_cast<int>(box.TipLutta);
                outcome.delivered = deliveredKind(g);
                seen = true;
            }
            if (readyForBoxTap(g) && g.tap(kBoxTap)) continue;
            if (!g.tap(kSkip) && !g.tap(kAdvertClose)) g.frames(1);
        }
        if (seen && ctx.openings) ctx.openings(outcome);
        resolvePending(ctx);
        return true;
    }
    const float after[] = {game.RealJeton, game.RealStarJeton, game.RealGems, game.RealMani};
    resolvePending(ctx);
    return !std::equal(std::begin(before), std::end(before), std::begin(after));
}

namespace {

void storeAction(ActionContext& ctx) {
    for (const std::string& offer : ctx.style.buyOrder) {
        for (int bought = 0; bought < 200; ++bought) {
            GameRun& g = ctx.game;
            if (g.controller<Navigation>().NavigationInt != kScreenStore && !openScreen(ctx, "Store", kScreenStore))
                return;
            if (!buyOffer(ctx, offer)) break;
        }
    }
    goHome(ctx);
}

void claimRoadAction(ActionContext& ctx) {
    goHome(ctx);
    for (int i = 0; i < 50 && ctx.game.tap(kRoadClaim); ++i) {
        resolvePending(ctx);
        goHome(ctx);
    }
}

// Taps `button` while each tap changes `value`; at most `limit` times.
int repeatWhileItPays(GameRun& g, const std::string& button, const std::function<float()>& value, int limit) {
    int done = 0;
    while (done < limit) {
        const float before = value();
        if (!g.tap(button)) break;
        g.frames(2);
        if (value() == before) break;
        ++done;
    }
    return done;
}

// Opens a fighter's details from the list, turning the list until its card can be tapped.
bool openDetails(GameRun& g, const keys::Fighter& f) {
    const std::string card = kFighterList + "/List/Card_" + f.id + "/Face/Open";
    for (int turn = 0; turn < 48; ++turn) {
        if (g.tap(card))
            return g.waitUntil([&] { return g.controller<Navigation>().NavigationInt == kScreenFighterDetails; },
                               kPatience);
        if (!g.drag(kFighterList, -90.0f, 0.0f)) return false;
        g.seconds(0.5f);
    }
    return false;
}

void fightersAction(ActionContext& ctx) {
    GameRun& g = ctx.game;
    ProfileStore& store = g.store();
    if (ctx.style.fightersPerVisit <= 0 || store.getFloat(keys::RealMani) < 1.0f) return;
    std::vector<const keys::Fighter*> owned;
    for (const keys::Fighter& f : keys::fighters())
        if (store.getInt(f.key(keys::FighterKey::Activate)) == 1) owned.push_back(&f);
    // The fighters with the fewest trophies first: they are the cheapest to raise.
    std::stable_sort(owned.begin(), owned.end(), [&](const keys::Fighter* a, const keys::Fighter* b) {
        return store.getFloat(a->key(keys::FighterKey::Trofei)) < store.getFloat(b->key(keys::FighterKey::Trofei));
    });
    if (owned.size() > static_cast<size_t>(ctx.style.fightersPerVisit)) owned.resize(ctx.style.fightersPerVisit);
    if (!openScreen(ctx, "Fighters", kScreenFighterList)) return;
    for (const keys::Fighter* f : owned) {
        if (store.getFloat(keys::RealMani) < 1.0f) break;
        if (!openDetails(g, *f)) continue;
        auto level = [&] { return store.getFloat(f->key(keys::FighterKey::Lvl)); };
        auto trophies = [&] { return store.getFloat(f->key(keys::FighterKey::Trofei)); };
        if (ctx.style.coinsFirst == "upgrade") {
            repeatWhileItPays(g, kDetails + "Power/Upgrade", level, 10);
            repeatWhileItPays(g, kDetails + "Trophies/Buy", trophies, 500);
        } else {
            repeatWhileItPays(g, kDetails + "Trophies/Buy", trophies, 500);
            repeatWhileItPays(g, kDetails + "Power/Upgrade", level, 10);
        }
        resolvePending(ctx);
        if (g.tap(kBack))
            g.waitUntil([&] { return g.controller<Navigation>().NavigationInt == kScreenFighterList; }, kPatience);
    }
    goHome(ctx);
}

// Watches every rewarded advertisement the store offers now, to its end, and takes what it gives.
void adsAction(ActionContext& ctx) {
    if (!ctx.style.watchAds) return;
    GameRun& g = ctx.game;
    const std::pair<const char*, int> offers[] = {{"AdCapsule", 0}, {"AdCoins", 1}, {"AdGems", 2}};
    for (const auto& [offer, slot] : offers) {
        if (!available(g, slot) || !openScreen(ctx, "Store", kScreenStore)) continue;
        if (!g.tap(kOffers + offer + "/Buy")) continue;
        if (!g.waitUntil([&] { return g.shown(kAdvert); }, 5.0f)) continue;
        g.seconds(kAdvertSeconds);
        g.waitUntil([&] { return g.tap(kAdvertClose) || !g.shown(kAdvert); }, kPatience);
        resolvePending(ctx);
    }
    goHome(ctx);
}

// Claims the daily reward when one waits.
void dailyAction(ActionContext& ctx) {
    goHome(ctx);
    GameRun& g = ctx.game;
    if (!g.shown(kDailyButton + "/Badge") || !g.tap(kDailyButton)) return;
    g.waitUntil([&] { return g.controller<Navigation>().NavigationInt == kScreenDailyRewards; }, kPatience);
    g.frames(2);
    if (g.tap(kDailyClaim)) resolvePending(ctx);
    goHome(ctx);
}

// Claims the day's gift of the Lunar New Year event while it runs.
void eventAction(ActionContext& ctx) {
    goHome(ctx);
    GameRun& g = ctx.game;
    if (!g.tap(kEventButton)) return;
    g.seconds(1.0f);
    if (g.tap(kEventClaim)) resolvePending(ctx);
    g.seconds(0.5f);
    // The panel may come back over the main screen once the reward it gave has been presented.
    g.waitUntil([&] { return g.tap(kEventClose) || !g.shown(kEventClose); }, kPatience);
    g.seconds(0.5f);
    goHome(ctx);
}

// Claims every reward of the season pass that waits (free track, and the paid one when bought), after
// buying the pass coins the style allows with tokens.
void passAction(ActionContext& ctx) {
    GameRun& g = ctx.game;
    ProfileStore& store = g.store();
    // Only where the game has a season pass, and only when a reward waits or something is to be bought.
    const std::string gold = keys::passGoldKey(store.getInt(keys::LvlGrumbPass));
    const bool buyTrack =
        ctx.style.buyPaidTrack && store.getInt(gold) != 1 && store.getFloat(keys::RealGems) >= kPaidTrackGems;
    const bool waiting = store.getInt(keys::LvlRewardPass) >= store.getInt(keys::FreeAnims);
    if (!g.scene().find("Canvas/GrumbPassMini") || (!waiting && !buyTrack && ctx.style.passCoinsPerVisit == 0)) return;
    if (!openScreen(ctx, "Pass", kScreenPass)) return;
    g.seconds(kPassSettleSeconds);
    if (buyTrack && g.tap(kPassActivate)) {
        g.seconds(0.5f);
        g.tap(kPassBuyTrack);
        g.seconds(kPassSettleSeconds);
        g.tap(kPassBuyClose);
    }
    for (int i = 0; i < ctx.style.passCoinsPerVisit && g.tap(kPassBuyCoin); ++i) {
    }
    resolvePending(ctx);
    for (int round = 0; round < 80; ++round) {
        // The top button scrolls to the first reward not yet claimed.
        if (g.tap(kPassScrollTop)) g.seconds(kPassSettleSeconds);
        const int level = std::min(store.getInt(keys::LvlRewardPass), 71);
        bool claimed = false;
        for (int l = 0; l <= level && !claimed; ++l)
            for (const char* track : {"/Free", "/Pass"}) {
                const std::string slot = kPassCells + std::to_string(l) + ")" + track;
                const int32_t before = store.getInt(keys::FreeAnims) + store.getInt(keys::PassAnims);
                if (!g.tap(slot)) continue;
                g.waitUntil([&] { return !g.shown(kPassBlock); }, 2.0f);
                resolvePending(ctx);
                if (store.getInt(keys::FreeAnims) + store.getInt(keys::PassAnims) != before) {
                    claimed = true;
                    break;
                }
            }
        if (!claimed) break;
        if (g.controller<Navigation>().NavigationInt != kScreenPass && !openScreen(ctx, "Pass", kScreenPass)) return;
    }
    goHome(ctx);
}

// Runs the star pass of every owned fighter whose rank earns pass coins: switches it on, or collects
// what it stored.
void starPassAction(ActionContext& ctx) {
    GameRun& g = ctx.game;
    ProfileStore& store = g.store();
    std::vector<const keys::Fighter*> ranked;
    for (const keys::Fighter& f : keys::fighters())
        if (store.getInt(f.key(keys::FighterKey::Activate)) == 1 &&
            store.getFloat(f.key(keys::FighterKey::Rang)) >= kStarPassRank)
            ranked.push_back(&f);
    if (ranked.empty() || !openScreen(ctx, "Fighters", kScreenFighterList)) return;
    for (const keys::Fighter* f : ranked) {
        if (!openDetails(g, *f)) continue;
        if (g.tap(kStarPassButton)) {
            g.seconds(0.5f);
            if (store.getInt(f->key(keys::FighterKey::ActivesPassCoin)) != 1)
                g.tap(kStarPassLog + "Actives");
            else
                g.tap(kStarPassLog + "Receive");
            // The collected coins fly to the pass before the panel closes.
            g.seconds(4.0f);
            g.tap(kStarPassClose);
            g.seconds(0.5f);
        }
        if (g.tap(kBack))
            g.waitUntil([&] { return g.controller<Navigation>().NavigationInt == kScreenFighterList; }, kPatience);
    }
    goHome(ctx);
}

} // namespace

bool resolvePending(ActionContext& ctx, float maxSeconds) {
    GameRun& g = ctx.game;
    const OpenBox& box = g.controller<OpenBox>();
    const RewardTrofei& hub = g.controller<RewardTrofei>();
    const double until = g.elapsed() + static_cast<double>(maxSeconds);
    int quiet = 0;
    while (g.elapsed() < until) {
        if (box.OpBox > 0) {
            quiet = 0;
            if (readyForBoxTap(g) && g.tap(kBoxTap)) continue;
            if (!g.tap(kSkip) && !g.tap(kAdvertClose)) g.frames(1);
            continue;
        }
        // An interstitial after a run of openings: closed as soon as it can be.
        if (g.tap(kAdvertClose) || g.tap(kNewFighterClose) || g.tap(kBonusClaim) || g.tap(kCoinClaim) || g.tap(kSkip)) {
            quiet = 0;
            continue;
        }
        if (g.shown(kPicker) && pickFighter(g)) {
            quiet = 0;
            continue;
        }
        // Nothing to tap: done once the hub and the boxes have stayed idle for a few frames.
        if (hub.Activ == 0.0f && box.OpBox == 0 && !g.shown(kAdvert) && box.BoxSkoc == 0 && box.BidBoxSkoc == 0 &&
            box.MegaBoxSkoc == 0 && ++quiet >= 3)
            return true;
        g.frames(1);
    }
    return false;
}

void goHome(ActionContext& ctx) {
    GameRun& g = ctx.game;
    resolvePending(ctx);
    // The event's panel lies over the main screen: a player closes it.
    if (g.shown(kEventClose) && g.tap(kEventClose)) g.seconds(0.5f);
    // Home when there is a home button, otherwise back, screen by screen.
    for (int i = 0; i < 4 && g.controller<Navigation>().NavigationInt != kScreenMain; ++i) {
        const int from = g.controller<Navigation>().NavigationInt;
        if (!g.tap(kHome) && !g.tap(kBack)) return;
        g.waitUntil([&] { return g.controller<Navigation>().NavigationInt != from; }, kPatience);
    }
}

const std::map<std::string, Action>& playerActions() {
    static const std::map<std::string, Action> actions = {
        {"claimRoad", claimRoadAction}, {"store", storeAction},
        {"fighters", fightersAction},   {"ads", adsAction},
        {"daily", dailyAction},         {"event", eventAction},
        {"pass", passAction},           {"starPass", starPassAction},
    };
    return actions;
}

std::vector<std::string> playerActionNames() {
    std::vector<std::string> names;
    for (const auto& [name, action] : playerActions()) names.push_back(name);
    return names;
}

} // namespace grumb::sim
