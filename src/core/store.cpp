/*
 * Runs the store's offer panels, from the buy press to the reward, and keeps their look and texts
 * up to date. A press reaches RefordActiv, which either requests an advertisement from ADReward or
 * spends through Game, counts the purchase in ProfilStation and then credits a currency or starts
 * an opening in OpenBox. Advertisements are paid later, when update polls their state in
 * deliverAds on panels with AdBool set. Tips selects the branch throughout, while All is an amount
 * for packs and an advertisement number for AdReward. LocalSTORE rewrites the panels' titles when
 * the language in GlobalLocal changes.
 */
#include "core/store.h"

#include "base/ids.h"
#include "boxes/ad_reward.h"
#include "boxes/box_kinds.h"
#include "boxes/open_box.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/sound.h"
#include "fighters/profil_station.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "platform/system_info.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

namespace grumb {

namespace {
constexpr int kCapsuleFirstStage = 2;
} // namespace

// priceLabel_ and allLabel_ are built from priceText and AllText. Those are declared earlier in
// the class, so they are already set at that point; moving them below the labels would break this.
Store::Store(ControllerContext& context)
    : Tips(context.requiredNumber("Tips")), price(context.requiredNumber("price")), All(context.requiredNumber("All")),
      Kupon(context.requiredNumber("Kupon")), ActovPrice(context.integer("ActovPrice", 1) != 0),
      ActovAll(context.integer("ActovAll", 0) != 0), AdBool(context.integer("AdBool", 0) != 0),
      priceText(&context.text("priceText")), AllText(&context.text("AllText")), KuponText(&context.text("KuponText")),
      NameGroop(&context.text("NameGroop")), Name(&context.text("Name")), Clicps(context.string("Clicps", "reward")),
      services_(context.services), priceLabel_(*priceText), allLabel_(*AllText) {
    // The range is checked only when the scene gives the value. Later code cuts Tips to an int, so
    // 2.5 would act as kind 2.
    if (context.value("Tips") && (Tips < 1.0f || Tips > 7.0f)) context.error("value Tips: an offer kind is 1..7");
    if (Node* buy = context.optionalNode("buyButton")) {
        if (!buy->image) {
            context.error("field buyButton: the node has no image");
        } else {
            buyButton_ = buy->image.get();
            // The scene's own picture and, below, the price colour are remembered here, before
            // showAffordable first replaces them, so that it can put them back.
            buyPicture_ = buyButton_->picture;
        }
        buyNode_ = buy;
    }
    scene_ = &context.scene;
    poorPicture_ = context.string("poorPicture", "button_grey");
    priceColour_ = priceText->color;
    const std::string poorColour = context.string("poorPriceColor", "#ff8080");
    if (!Color::parseHex(poorColour.data(), poorColour.size(), poorPriceColour_))
        context.error("value poorPriceColor: not a colour (#rrggbb or #rrggbbaa)");
    // The handler holds this, so the panel must stay at the same address for as long as the call
    // can arrive.
    context.methodCall("RefordActiv", [this](const MethodCall& call) { RefordActiv(call); });
}

// The frame update and the buy button use these pointers without a null check, so linking must
// have succeeded before either runs.
void Store::link(Scene& scene, std::vector<std::string>& errors) {
    Games = scene.require<Game>(errors, *this);
    OpBox = scene.require<OpenBox>(errors, *this);
    Statis = scene.require<ProfilStation>(errors, *this);
    ScriptsAd = scene.require<ADReward>(errors, *this);
}

// Exactly one touch counts: two fingers refuse a purchase just as none does. The development build
// accepts a press with no touch at all.
bool Store::oneFinger() const {
    return services_.input.touchCount() == 1 || services_.system.developmentBuild;
}

int Store::openingKind() const {
    switch (static_cast<int>(Tips)) {
    case BoxOffer:
        return boxes::kBox;
    case BigBoxOffer:
        return boxes::kBigBox;
    case MegaBoxOffer:
        return boxes::kMegaBox;
    default:
        return boxes::kNoBox;
    }
}

void Store::askAheadWhileHeld() {
    // A finger on the buy button of a box that can be paid: its opening's pictures are made while
    // the finger is down, so that the opening shows each of them at its size from its first frame.
    const bool held = buyNode_ && scene_->pressedButton == buyNode_;
    // Asks once per press, on the first frame it is seen held, and only while no opening runs. An
    // offer that becomes affordable during the same press isn't asked for until the next one,
    // because askedWhileHeld_ follows the finger and not the request.
    if (held && !askedWhileHeld_ && OpBox->OpBox == boxes::kNoBox && openingKind() != boxes::kNoBox && affordable())
        OpBox->askForOpeningPictures(openingKind());
    askedWhileHeld_ = held;
}

void Store::startOpening(int kind) {
    // Asked again in case the press came and went within one frame: what the opening shows later
    // (the open lid, the burst) is then made meanwhile.
    OpBox->askForOpeningPictures(kind);
    OpBox->OpBox = kind;
    // The kind must be one that boxKind knows, as its result is used unchecked; the callers pass
    // the box, big box and mega box kinds.
    OpBox->Taps = boxes::boxKind(kind)->firstStage;
}

void Store::RefordActiv(const MethodCall& call) {
    const int kind = static_cast<int>(Tips);
    // Advertisements branch off before the finger check because requestAd applies its own, which
    // exempts the gem advertisement.
    if (kind == AdReward) {
        requestAd();
        return;
    }
    if (!oneFinger()) return;
    auto& stats = Statis->StatiProgres;
    switch (kind) {
    case BoxOffer:
        // In each paid case spend comes first and a refusal returns at once, so a failed payment
        // counts no statistic, gives nothing and plays no sound.
        if (!Games->spend(Currency::Tokens, price)) return;
        stats[keys::kBoxesStat] += 1.0f;
        startOpening(boxes::kBox);
        break;
    case BigBoxOffer:
        if (!Games->spend(Currency::StarTokens, price)) return;
        stats[keys::kBigBoxesStat] += 1.0f;
        startOpening(boxes::kBigBox);
        break;
    case StarTokenOffer:
        if (!Games->spend(Currency::Tokens, price)) return;
        stats[keys::kStarTokensStat] += 1.0f;
        // One star token per purchase, whatever All says.
        Games->add(Currency::StarTokens, 1.0f);
        break;
    case MegaBoxOffer:
        if (!Games->spend(Currency::Gems, price)) return;
        stats[keys::kMegaBoxesStat] += 1.0f;
        startOpening(boxes::kMegaBox);
        break;
    case GemPack:
        if (!Games->spend(Currency::Coins, price)) return;
        // Packs count the amount given and not the purchase: with price 100 and All 20, 100 coins
        // are spent and both the gem statistic and the gem balance get 20.
        stats[keys::kGemsStat] += All;
        Games->add(Currency::Gems, All);
        break;
    case CoinPack:
        if (!Games->spend(Currency::Gems, price)) return;
        stats[keys::kCoinsStat] += All;
        Games->add(Currency::Coins, All);
        break;
    default:
        return;
    }
    // Reached only after a successful purchase; an empty text argument means a silent one.
    if (!call.textArg.empty()) playEffect(services_, call.textArg);
}

// Names the same currency per kind as RefordActiv spends, so a change to one switch must be made
// in the other, or the button's look would contradict what a press does. A balance equal to the
// price is enough.
bool Store::affordable() const {
    switch (static_cast<int>(Tips)) {
    case BoxOffer:
    case StarTokenOffer:
        return price <= Games->RealJeton;
    case BigBoxOffer:
        return price <= Games->RealStarJeton;
    case MegaBoxOffer:
    case CoinPack:
        return price <= Games->RealGems;
    case GemPack:
        return price <= Games->RealMani;
    default:
        return true;
    }
}

void Store::showAffordable(bool can) {
    // shownAffordable_ starts at -1, which equals neither 0 nor 1, so the first call writes the
    // look and later ones only write on a change.
    if (static_cast<int>(can) == shownAffordable_) return;
    shownAffordable_ = can ? 1 : 0;
    if (buyButton_) buyButton_->picture = can ? buyPicture_ : poorPicture_;
    priceText->setColor(can ? priceColour_ : poorPriceColour_);
}

void Store::requestAd() {
    // `All` names the advertisement: 1 capsule (slot 0), 2 coins (slot 1), 3 gems (slot 2). A slot that
    // is cooling down takes no request; the gem advertisement asks for no single touch.
    const int slot = static_cast<int>(All) - 1;
    // Keeps the index within AdZabloc: All = 0 gives slot -1 and is ignored.
    if (slot < 0 || slot >= ADReward::kCoolingSlots) return;
    if (ScriptsAd->AdZabloc[static_cast<size_t>(slot)] != 0.0f) return;
    if (slot != 2 && !oneFinger()) return;
    ScriptsAd->request(slot);
}

// A finished advertisement is paid once, because its slot goes back to Idle in the same pass;
// without that the reward would repeat every frame. Setting AdZabloc to 1 makes requestAd refuse
// the slot until the value is 0 again. The three slots are tested separately, so several can be
// paid in one frame.
void Store::deliverAds() {
    ADReward& ads = *ScriptsAd;
    auto& stats = Statis->StatiProgres;
    if (ads.idAds[0] == ADReward::Finished) {
        playEffect(services_, Clicps);
        stats[keys::kCapsulesStat] += 1.0f;
        ads.AdZabloc[0] = 1.0f;
        // The capsule starts at its closed stage at once, whatever waits in the box queue.
        OpBox->OpBox = boxes::kCapsule;
        OpBox->Taps = kCapsuleFirstStage;
        ads.idAds[0] = ADReward::Idle;
        ads.adCompleted = false;
    }
    if (ads.idAds[1] == ADReward::Finished) {
        playEffect(services_, Clicps);
        // Adds the 250 coins given, while the capsule above counts as one.
        stats[keys::kCoinsStat] += kAdCoins;
        ads.AdZabloc[1] = 1.0f;
        Games->add(Currency::Coins, kAdCoins);
        ads.idAds[1] = ADReward::Idle;
        ads.adCompleted = false;
    }
    if (ads.idAds[2] == ADReward::Finished) {
        playEffect(services_, Clicps);
        stats[keys::kGemsStat] += kAdGems;
        ads.AdZabloc[2] = 1.0f;
        Games->add(Currency::Gems, kAdGems);
        ads.idAds[2] = ADReward::Idle;
        ads.adCompleted = false;
    }
}

void Store::update(float) {
    // Only the look changes: a tap on an offer out of reach still does nothing.
    showAffordable(affordable());
    askAheadWhileHeld();
    if (ActovPrice) priceLabel_.show(price);
    if (ActovAll) allLabel_.show(All);
    if (AdBool) deliverAds();
}

// t_ is filled by position, so these ids must stay in the order of the fields of Texts; an id
// inserted in only one of the two places would shift the titles after it.
LocalSTORE::LocalSTORE(ControllerContext& context)
    : texts_(context.texts()), t_{context.textId("store.group.boxes"),    context.textId("store.box"),
                                  context.textId("store.big_box"),        context.textId("store.group.star_token"),
                                  context.textId("store.group.mega_box"), context.textId("store.group.gems"),
                                  context.textId("store.group.coins"),    context.textId("store.group.ad_rewards"),
                                  context.textId("store.ad.capsule"),     context.textId("store.ad.coins"),
                                  context.textId("store.ad.gems"),        context.textId("store.bonus.gems"),
                                  context.textId("store.bonus.coins")} {
    bonus_.reserve(64);
}

void LocalSTORE::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, *this);
    // Other controllers give a null cast and are skipped. The list is gathered once, so the offers
    // must already be in the scene and must outlive this object.
    for (const auto& c : scene.controllers())
        if (auto* offer = dynamic_cast<Store*>(c.get())) offers_.push_back(offer);
}

void LocalSTORE::update(float) {
    const int language = Loc->GlobLoc;
    // The offers' texts depend on the language alone: write them when it changes.
    if (!isKnownLanguage(language) || language == shownLanguage_) return;
    shownLanguage_ = language;
    const auto text = [&](TextId id) -> const std::string& { return texts_.get(id, language); };
    for (Store* offer : offers_) {
        const int kind = static_cast<int>(offer->Tips);
        switch (kind) {
        case Store::BoxOffer:
            offer->NameGroop->set(text(t_.boxes));
            offer->Name->set(text(t_.box));
            break;
        case Store::BigBoxOffer:
            offer->NameGroop->set(text(t_.boxes));
            offer->Name->set(text(t_.bigBox));
            break;
        case Store::StarTokenOffer:
            offer->NameGroop->set(text(t_.starToken));
            // From here on, kinds without a Name line keep the item name that the scene gave them.
            break;
        case Store::MegaBoxOffer:
            offer->NameGroop->set(text(t_.megaBox));
            break;
        case Store::GemPack:
            offer->NameGroop->set(text(t_.gems));
            break;
        case Store::CoinPack:
            offer->NameGroop->set(text(t_.coins));
            break;
        case Store::AdReward: {
            offer->NameGroop->set(text(t_.adRewards));
            const int slot = static_cast<int>(offer->All);
            // All uses the numbering of requestAd, one above the slot index; other values leave
            // the name untouched.
            if (slot == 1) offer->Name->set(text(t_.adCapsule));
            if (slot == 2) offer->Name->set(text(t_.adCoins));
            if (slot == 3) offer->Name->set(text(t_.adGems));
            break;
        }
        default:
            break;
        }
        // Only packs with a bonus above zero get this text; otherwise KuponText isn't written. A
        // Kupon of 20 passes "20" into the language's pattern.
        if ((kind == Store::GemPack || kind == Store::CoinPack) && offer->Kupon > 0.0f) {
            const NumberText percent(offer->Kupon);
            // The buffer is reused from offer to offer, so the previous bonus text has to go
            // first.
            bonus_.clear();
            texts_.format(bonus_, kind == Store::GemPack ? t_.gemBonus : t_.coinBonus, language, {percent.view()});
            offer->KuponText->set(bonus_);
        }
    }
}

} // namespace grumb
