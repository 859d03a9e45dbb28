/*
 * Holds the player's live balances, keeps the top bar in step with them and turns taps into flying
 * tokens. The profile store is the authority: add() and spend() work on it directly, while the
 * Real fields are copies that update() refreshes once a frame. link() must run before start(),
 * because it finds the controllers and store slots the other methods use. Taps raise JetonPrifab,
 * lateUpdate() writes that count to the profile, and creditTokensLeftFlying() pays it out at the
 * next start or a normal close. Coins and bonuses won elsewhere wait in their controllers until
 * creditPending() moves them into the store.
 */
#include "core/game.h"

#include "base/ids.h"
#include "platform/saturating.h"

#include "boxes/open_box.h"
#include "core/flying_jeton.h"
#include "core/keys.h"
#include "core/league.h"
#include "core/number_text.h"
#include "core/sound.h"
#include "fighters/profil_station.h"
#include "online/global_time.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "platform/system_info.h"
#include "progression/bonus_reward.h"
#include "progression/reward_trofei.h"
#include "shell/navigation.h"
#include "ui/controller_context.h"
#include "ui/markup.h"
#include "ui/scene.h"

#include <algorithm>

namespace grumb {

namespace {
// Both the search for a token to land and the reuse of a retired one go by this type name, so each
// new token must carry it.
constexpr const char* kTokenType = "FlyingJeton";
// More tokens than taps could ever have in the air at once come from a damaged profile.
constexpr int kMaxTokensLeftFlying = 10000;
} // namespace

Game::Game(ControllerContext& context)
    : services_(context.services), scene_(context.scene), JetonTxt(&context.text("JetonTxt")),
      JetonTxt2(&context.text("JetonTxt2")), StarJetonTxt(&context.text("StarJetonTxt")),
      ManiTxt(&context.text("ManiTxt")), ManiTxt2(&context.text("ManiTxt2")), GemsTxt(&context.text("GemsTxt")),
      GemsTxt2(&context.text("GemsTxt2")), TrofeiTxt(&context.text("TrofeiTxt")), JetonX2(&context.node("JetonX2")),
      JetonX2Txt(&context.text("JetonX2Txt")), Name(&context.text("Name")), Dayl(&context.node("Dayl")),
      LigaObj(&context.node("LigaObj")), LigaIm(&context.image("LigaIm")), LigaTxt(&context.text("LigaTxt")),
      LigaSprit(context.stringList("LigaSprit")), LogoLoad(&context.node("LogoLoad")),
      SmileObj(&context.node("SmileObj")), JetonTemplate(&context.node("JetonTemplate")),
      ClickParent(&context.node("ClickParent")), JetonTarget(&context.node("JetonTarget")) {
    Verciy = services_.system.versionText;
    // The league number is used as a 1-based index into this list, so a shorter list would leave
    // the upper leagues without a picture.
    if (LigaSprit.size() != 11) context.error("value LigaSprit: needs the eleven league pictures");
    maxTokensInFlight_ = context.integer("MaxTokensInFlight", maxTokensInFlight_);
    if (maxTokensInFlight_ < 1) context.error("value MaxTokensInFlight: at least one token must fly");
    // The callback keeps a pointer to this object, so the controller must stay at its address for
    // as long as taps can arrive.
    context.method("Clickes", [this] { Clickes(); });
    nameMarkup_.reserve(128);
    tokenLabel_ = NumberLabel(*JetonTxt);
    tokenLabel2_ = NumberLabel(*JetonTxt2);
    coinLabel_ = NumberLabel(*ManiTxt);
    coinLabel2_ = NumberLabel(*ManiTxt2);
    gemLabel_ = NumberLabel(*GemsTxt);
    gemLabel2_ = NumberLabel(*GemsTxt2);
    starTokenLabel_ = NumberLabel(*StarJetonTxt);
    trophyLabel_ = NumberLabel(*TrofeiTxt);
    doublerLabel_ = NumberLabel(*JetonX2Txt);
}

void Game::link(Scene& scene, std::vector<std::string>& errors) {
    Opers = scene.require<OpenBox>(errors, *this);
    Reward = scene.require<RewardTrofei>(errors, *this);
    RewardBonus = scene.require<BonusReward>(errors, *this);
    Stas = scene.require<ProfilStation>(errors, *this);
    Nav = scene.require<Navigation>(errors, *this);
    Tim = scene.require<GlobalTime>(errors, *this);
    // The slots are resolved here once; balance(), add() and update() go through them and cannot
    // be used earlier.
    ProfileStore& store = services_.store;
    slots_.owned = keys::fighterSlots(store, keys::FighterKey::Activate);
    slots_.trophies = keys::fighterSlots(store, keys::FighterKey::Trofei);
    slots_.tokens = store.slot(keys::RealJeton);
    slots_.starTokens = store.slot(keys::RealStarJeton);
    slots_.coins = store.slot(keys::RealMani);
    slots_.gems = store.slot(keys::RealGems);
    slots_.doubler = store.slot(keys::DoublerCharges);
    slots_.colour = store.slot(keys::ColorName);
    slots_.name = store.slot(keys::PlayerName);
}

void Game::start() {
    ProfileStore& store = services_.store;
    // The splash covers the screen until its closing animation hides it.
    LogoLoad->setActive(true);

    // The pass runs the season last published (the game's own while none was): a store in another
    // season is moved to it with that season's pass started afresh.
    const int season = Tim->Calendar ? Tim->Calendar->seasonIndex() : keys::kCurrentSeason;
    if (store.getInt(keys::LvlGrumbPass) != season) {
        store.setInt(keys::LvlGrumbPass, season);
        // Only the new season's gold key is cleared; the keys of other seasons keep their values.
        store.setInt(keys::passGoldKey(season), 0);
        store.setInt(keys::LvlRewardPass, 0);
        store.setInt(keys::FreeAnims, 0);
        store.setInt(keys::PassAnims, 0);
        store.setInt(keys::PassCoinMax, 25);
        store.setInt(keys::PassCoin, 0);
        store.setInt(keys::Luck, 0);
    }
    // Nothing in start() changes this key, so the name entry screen opens at each start for as
    // long as it reads zero.
    if (store.getFloat(keys::StartGame) == 0.0f) {
        Nav->NavigationInt = kScreenNameEntry;
        store.setInt(keys::Luck, 0);
    }
    const keys::Fighter& first = keys::fighters()[0];
    // The test is for the key's presence, not its value: a stored 0 is kept, and the first
    // fighter's starting values are written only to a profile that lacks the key.
    if (!store.has(first.key(keys::FighterKey::Activate))) {
        store.setInt(first.key(keys::FighterKey::Activate), 1);
        store.setFloat(first.key(keys::FighterKey::Jet), 0.1f);
        store.setFloat(keys::rareKey(1), 1.0f);
        store.setFloat(first.key(keys::FighterKey::MaxOpet), 20.0f);
    }
    // Paid before the development balances below are set, so that those end up as exact amounts.
    creditTokensLeftFlying();
    if (services_.system.developmentBuild) {
        SmileObj->setActive(false);
        store.setFloat(keys::RealGems, 20000.0f);
        store.setFloat(keys::RealJeton, 2000000.0f);
    }
}

void Game::settleAtClose() {
    // Writes the current count first, because the crediting below reads it from the profile and
    // not from JetonPrifab.
    lateUpdate();
    creditTokensLeftFlying();
    // Both counts go to zero together. If JetonPrifab kept its value, a later lateUpdate() would
    // write it to the profile again and the same tokens would be paid a second time at the next
    // start.
    JetonPrifab = 0.0f;
    keptFlying_ = 0;
}

void Game::creditTokensLeftFlying() {
    // Tokens tapped before the last close that had not reached the counter land now, each as it would
    // have: doubled while a doubler charge is left.
    const int flying = std::clamp(services_.store.getInt(keys::JetonFlying), 0, kMaxTokensLeftFlying);
    // The record is removed before paying, so the same count is not found again by a later call.
    if (services_.store.has(keys::JetonFlying)) services_.store.remove(keys::JetonFlying);
    for (int i = 0; i < flying; ++i) {
        // The charge is checked anew for each token, as the line below uses one up. With 3 tokens
        // and 1 charge the first pays 2 and the others 1 each, 4 in all.
        const bool doubled = balance(Currency::Doublers) > 0.0f;
        if (doubled) add(Currency::Doublers, -1.0f);
        const float earned = doubled ? 2.0f : 1.0f;
        Stas->StatiProgres[keys::kTokensStat] += earned;
        add(Currency::Tokens, earned);
    }
}

void Game::lateUpdate() {
    // A count below zero is kept as 0, and an unchanged count costs no store write.
    const int flying = std::max(0, static_cast<int>(JetonPrifab));
    if (flying == keptFlying_) return;
    keptFlying_ = flying;
    services_.store.setInt(keys::JetonFlying, flying);
}

// A small state machine on Ver. State 1 waits until the version has loaded without an error, then
// moves to 5 with the update notice or to 2 when the versions match. State 3 waits for error 1 and
// moves to 4 on the main screen. Other states do nothing, so each screen change is made once and
// does not override the player's later navigation.
void Game::checkVersion() {
    if (Ver == 1) {
        if (!Tim->VersiyLoaded || Tim->ERROR != 0) return;
        if (Tim->Versiy != Verciy) {
            Nav->NavigationInt = kScreenUpdateNotice;
            Ver = 5;
        } else {
            Ver = 2;
        }
    } else if (Ver == 3 && Tim->ERROR == 1) {
        Nav->NavigationInt = kScreenMain;
        Ver = 4;
    }
}

void Game::showLeague() {
    LigaObj->setActive(inLeague(RealTrofei));
    const LeaguePlace place = leagueFor(RealTrofei);
    // Pictures are numbered from 1, so league picture 3 is LigaSprit[2]. A number of 0 or past the
    // list leaves the previous picture and numeral in place.
    if (place.picture > 0 && static_cast<size_t>(place.picture) <= LigaSprit.size()) {
        const std::string& picture = LigaSprit[static_cast<size_t>(place.picture - 1)];
        if (LigaIm->picture != picture) LigaIm->picture = picture;
        LigaTxt->set(place.numeral);
    }
}

void Game::showCounters(float tokens, float coins, float gems) {
    tokenLabel_.show(tokens);
    tokenLabel2_.show(tokens);
    coinLabel_.show(coins);
    coinLabel2_.show(coins);
    gemLabel_.show(gems);
    gemLabel2_.show(gems);
    starTokenLabel_.show(RealStarJeton);
    trophyLabel_.show(RealTrofei);
}

ProfileStore::KeySlot Game::slotOf(Currency currency) const {
    switch (currency) {
    case Currency::Tokens:
        return slots_.tokens;
    case Currency::StarTokens:
        return slots_.starTokens;
    case Currency::Coins:
        return slots_.coins;
    case Currency::Gems:
        return slots_.gems;
    case Currency::Doublers:
        break;
    }
    // Doublers leave the switch and return here, so a currency added to the enum without its own
    // case would share the doubler slot.
    return slots_.doubler;
}

float* Game::copyOf(Currency currency) {
    switch (currency) {
    case Currency::Tokens:
        return &RealJeton;
    case Currency::StarTokens:
        return &RealStarJeton;
    case Currency::Coins:
        return &RealMani;
    case Currency::Gems:
        return &RealGems;
    case Currency::Doublers:
        break;
    }
    // Doublers have no per-frame copy; add() then changes the store alone.
    return nullptr;
}

float Game::balance(Currency currency) const {
    return services_.store.getFloat(slotOf(currency));
}

void Game::add(Currency currency, float amount) {
    ProfileStore& store = services_.store;
    const ProfileStore::KeySlot slot = slotOf(currency);
    // Starts from the stored value, not the frame's copy, which may be out of date by now. Nothing
    // stops the total at zero, so a caller taking an amount should go through spend().
    const float total = store.getFloat(slot) + amount;
    store.setFloat(slot, total);
    // The frame's copy follows, so guards that read it later in the frame see the change.
    if (float* copy = copyOf(currency)) *copy = total;
}

bool Game::spend(Currency currency, float price) {
    // A price equal to the balance is accepted: 30 from 30 leaves 0, while 31 takes nothing.
    if (price > balance(currency)) return false;
    add(currency, -price);
    return true;
}

// Moves amounts waiting in other controllers into the store once their presentation is over. Each
// amount is set to zero as soon as it is added, which is what keeps the next frame from paying it
// again.
void Game::creditPending() {
    // An opening's coins are counted as earned when they are credited, in the same frame: an opening
    // cut short (the game killed) neither credits nor counts them.
    if (Opers->Gold > 0.0f && Opers->OpBox == 0) {
        Stas->StatiProgres[keys::kCoinsStat] += Opers->Gold;
        add(Currency::Coins, Opers->Gold);
        Opers->Gold = 0.0f;
    }
    if (Reward->Mani > 0.0f && Reward->Activ == 0) {
        Stas->StatiProgres[keys::kCoinsStat] += Reward->Mani;
        add(Currency::Coins, Reward->Mani);
        Reward->Mani = 0.0f;
    }
    // A bonus waits for both the box opening and the reward display, while the coins above wait
    // just for their own source.
    const bool idle = Opers->OpBox == 0 && Reward->Activ == 0;
    // Tips says which currency the shared RewarFloaty amount is in: 1 for doublers, 2 for gems.
    // Gems are not added to the statistics here, because the daily reward counts them when it
    // hands them over.
    if (RewardBonus->Tips == 1 && RewardBonus->RewarFloaty > 0.0f && idle) {
        add(Currency::Doublers, RewardBonus->RewarFloaty);
        RewardBonus->RewarFloaty = 0.0f;
    }
    if (RewardBonus->Tips == 2 && RewardBonus->RewarFloaty > 0.0f && idle) {
        add(Currency::Gems, RewardBonus->RewarFloaty);
        RewardBonus->RewarFloaty = 0.0f;
    }
}

void Game::update(float) {
    ProfileStore& store = services_.store;
    checkVersion();
    Dayl->setActive(!Tim->Time.empty());

    // The name is composed again only when its colour or text changed.
    const std::string& colour = store.getString(slots_.colour);
    const std::string& player = store.getString(slots_.name);
    // The empty check covers the first frame, when a blank colour and name would equal the blank
    // remembered ones and nothing would be composed.
    if (colour != shownColour_ || player != shownName_ || nameMarkup_.empty()) {
        shownColour_ = colour;
        shownName_ = player;
        nameMarkup_.assign("<COLOR=#");
        nameMarkup_.append(colour);
        nameMarkup_.append(">");
        // The player's text is escaped so that characters in it cannot act as markup tags, as the
        // colour tag around it does.
        appendEscapedMarkup(nameMarkup_, player);
        nameMarkup_.append("</COLOR>");
        Name->set(nameMarkup_);
    }

    // These three are taken before the copies are refreshed below, so the counters show the copies
    // as the last refresh or add() left them. Star tokens and trophies are shown from this frame's
    // values.
    const float tokens = wholePart(RealJeton);
    const float coins = wholePart(RealMani);
    const float gems = wholePart(RealGems);

    int32_t owned = 0;
    float trophies = 0.0f;
    for (size_t f = 0; f < slots_.owned.size(); ++f) {
        // The sum stops at the integer limit instead of overflowing if the stored values are huge.
        owned = addSaturating(owned, store.getInt(slots_.owned[f]));
        trophies += store.getFloat(slots_.trophies[f]);
    }
    AllGrumb = static_cast<float>(owned);
    RealTrofei = trophies;
    showLeague();

    RealJeton = store.getFloat(slots_.tokens);
    RealStarJeton = store.getFloat(slots_.starTokens);
    RealMani = store.getFloat(slots_.coins);
    RealGems = store.getFloat(slots_.gems);

    showCounters(tokens, coins, gems);

    if (services_.system.developmentBuild && services_.input.keyHeld(Key::Delete)) {
        store.removeAll();
        // The statistics live in memory in another controller, so clearing the store alone would
        // leave them standing.
        Stas->StatiProgres.fill(0.0f);
    }

    creditPending();

    // Read after creditPending(), so doublers credited in this frame show at once.
    const float charges = store.getFloat(slots_.doubler);
    JetonX2->setActive(charges > 0.0f);
    doublerLabel_.show(charges);
}

void Game::landOldestToken() {
    // Tokens are added after the scene's own controllers, in the order they were launched (a reused
    // one is added again): walking back over them, the last one still flying has flown longest.
    const auto& controllers = scene_.controllers();
    FlyingJeton* oldest = nullptr;
    // The walk ends at the first controller that is not a token. With A finished and B and C
    // flying, launched in that order, it meets C, then B, skips A and lands B. land() is called
    // after the loop, so nothing it changes can disturb the walk.
    for (auto c = controllers.rbegin(); c != controllers.rend() && (*c)->typeName == kTokenType; ++c)
        if (!(*c)->finished) oldest = static_cast<FlyingJeton*>(c->get());
    if (oldest) oldest->land();
}

void Game::Clickes() {
    // Room is made before the launch: with a limit of 100, the tap that finds 100 in the air lands
    // one first.
    if (JetonPrifab >= static_cast<float>(maxTokensInFlight_)) landOldestToken();
    // A token that has arrived earlier flies again: a tap allocates nothing once enough are around.
    Scene::Retired reused = scene_.takeRetired(kTokenType);
    FlyingJeton* launched = nullptr;
    if (reused.controller) {
        Node& token = ClickParent->addChild(std::move(reused.node));
        // The last flight may have moved the node, so it gets the template's rectangle back, and
        // the flags below must be cleared or the token would still count as finished.
        token.editRect() = JetonTemplate->rect;
        token.setActive(true);
        // The raw pointer is taken before ownership moves to the scene, because reused.controller
        // is empty afterwards.
        launched = static_cast<FlyingJeton*>(reused.controller.get());
        launched->finished = false;
        launched->removeHost = false;
        scene_.addController(std::move(reused.controller));
    } else {
        auto copy = JetonTemplate->clone();
        copy->setActive(true);
        Node& token = ClickParent->addChild(std::move(copy));
        auto flying = std::make_unique<FlyingJeton>(services_, token, *JetonTarget, *this, *Stas);
        launched = flying.get();
        flying->host = &token;
        flying->typeName = kTokenType;
        // Marks the token for keeping after its flight, which is what later taps rely on when they
        // ask for a retired one.
        flying->retire = true;
        scene_.addController(std::move(flying));
    }
    launched->Moves();
    JetonPrifab += 1.0f;
    playEffect(services_, "tap", 0.6f);
}

} // namespace grumb
