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

namespace grumb {

namespace {
constexpr const char* kTokenType = "FlyingJeton";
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
    if (LigaSprit.size() != 11) context.error("value LigaSprit: needs the eleven league pictures");
    maxTokensInFlight_ = context.integer("MaxTokensInFlight", maxTokensInFlight_);
    if (maxTokensInFlight_ < 1) context.error("value MaxTokensInFlight: at least one token must fly");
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
    Opers = scene.require<OpenBox>(errors, "Game", "OpenBox");
    Reward = scene.require<RewardTrofei>(errors, "Game", "RewardTrofei");
    RewardBonus = scene.require<BonusReward>(errors, "Game", "BonusReward");
    Stas = scene.require<ProfilStation>(errors, "Game", "ProfilStation");
    Nav = scene.require<Navigation>(errors, "Game", "Navigation");
    Tim = scene.require<GlobalTime>(errors, "Game", "GlobalTime");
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
        store.setInt(keys::passGoldKey(season), 0);
        store.setInt(keys::LvlRewardPass, 0);
        store.setInt(keys::FreeAnims, 0);
        store.setInt(keys::PassAnims, 0);
        store.setInt(keys::PassCoinMax, 25);
        store.setInt(keys::PassCoin, 0);
        store.setInt(keys::Luck, 0);
    }
    if (store.getFloat(keys::StartGame) == 0.0f) {
        Nav->NavigationInt = kScreenNameEntry;
        store.setInt(keys::Luck, 0);
    }
    const keys::Fighter& first = keys::fighters()[0];
    if (!store.has(first.key(keys::FighterKey::Activate))) {
        store.setInt(first.key(keys::FighterKey::Activate), 1);
        store.setFloat(first.key(keys::FighterKey::Jet), 0.1f);
        store.setFloat(keys::rareKey(1), 1.0f);
        store.setFloat(first.key(keys::FighterKey::MaxOpet), 20.0f);
    }
    if (services_.system.developmentBuild) {
        SmileObj->setActive(false);
        store.setFloat(keys::RealGems, 20000.0f);
        store.setFloat(keys::RealJeton, 2000000.0f);
    }
}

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

void Game::creditPending() {
    ProfileStore& store = services_.store;
    // An opening's coins are counted as earned when they are credited, in the same frame: an opening
    // cut short (the game killed) neither credits nor counts them.
    if (Opers->Gold > 0.0f && Opers->OpBox == 0) {
        Stas->StatiProgres[4] += Opers->Gold;
        RealMani += Opers->Gold;
        Opers->Gold = 0.0f;
        store.setFloat(slots_.coins, RealMani);
    }
    if (Reward->Mani > 0.0f && Reward->Activ == 0) {
        Stas->StatiProgres[4] += Reward->Mani;
        RealMani += Reward->Mani;
        Reward->Mani = 0.0f;
        store.setFloat(slots_.coins, RealMani);
    }
    const bool idle = Opers->OpBox == 0 && Reward->Activ == 0;
    if (RewardBonus->Tips == 1 && RewardBonus->RewarFloaty > 0.0f && idle) {
        store.setFloat(slots_.doubler, store.getFloat(slots_.doubler) + RewardBonus->RewarFloaty);
        RewardBonus->RewarFloaty = 0.0f;
    }
    if (RewardBonus->Tips == 2 && RewardBonus->RewarFloaty > 0.0f && idle) {
        store.setFloat(slots_.gems, store.getFloat(slots_.gems) + RewardBonus->RewarFloaty);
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
    if (colour != shownColour_ || player != shownName_ || nameMarkup_.empty()) {
        shownColour_ = colour;
        shownName_ = player;
        nameMarkup_.assign("<COLOR=#");
        nameMarkup_.append(colour);
        nameMarkup_.append(">");
        appendEscapedMarkup(nameMarkup_, player);
        nameMarkup_.append("</COLOR>");
        Name->set(nameMarkup_);
    }

    const float tokens = wholePart(RealJeton);
    const float coins = wholePart(RealMani);
    const float gems = wholePart(RealGems);

    int32_t owned = 0;
    float trophies = 0.0f;
    for (size_t f = 0; f < slots_.owned.size(); ++f) {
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
        Stas->StatiProgres.fill(0.0f);
    }

    creditPending();

    const float charges = store.getFloat(slots_.doubler);
    JetonX2->setActive(charges > 0.0f);
    doublerLabel_.show(charges);
}

void Game::landOldestToken() {
    // Tokens are added after the scene's own controllers, in the order they were launched (a reused
    // one is added again): walking back over them, the last one still flying has flown longest.
    const auto& controllers = scene_.controllers();
    FlyingJeton* oldest = nullptr;
    for (auto c = controllers.rbegin(); c != controllers.rend() && (*c)->typeName == kTokenType; ++c)
        if (!(*c)->finished) oldest = static_cast<FlyingJeton*>(c->get());
    if (oldest) oldest->land();
}

void Game::Clickes() {
    if (JetonPrifab >= static_cast<float>(maxTokensInFlight_)) landOldestToken();
    // A token that has arrived earlier flies again: a tap allocates nothing once enough are around.
    Scene::Retired reused = scene_.takeRetired(kTokenType);
    FlyingJeton* launched = nullptr;
    if (reused.controller) {
        Node& token = ClickParent->addChild(std::move(reused.node));
        token.editRect() = JetonTemplate->rect;
        token.setActive(true);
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
        flying->retire = true;
        scene_.addController(std::move(flying));
    }
    launched->Moves();
    JetonPrifab += 1.0f;
    playEffect(services_, "tap", 0.6f);
}

} // namespace grumb
