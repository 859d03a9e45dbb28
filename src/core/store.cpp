#include "core/store.h"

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
constexpr int kBoxStat = 0;
constexpr int kBigBoxStat = 1;
constexpr int kMegaBoxStat = 2;
constexpr int kCoinsStat = 4;
constexpr int kGemsStat = 5;
constexpr int kStarTokensStat = 7;
} // namespace

Store::Store(ControllerContext& context)
    : Tips(context.number("Tips", 0.0f)), price(context.number("price", 0.0f)), All(context.number("All", 0.0f)),
      Kupon(context.number("Kupon", 0.0f)), ActovPrice(context.integer("ActovPrice", 1) != 0),
      ActovAll(context.integer("ActovAll", 0) != 0), AdBool(context.integer("AdBool", 0) != 0),
      priceText(&context.text("priceText")), AllText(&context.text("AllText")), KuponText(&context.text("KuponText")),
      NameGroop(&context.text("NameGroop")), Name(&context.text("Name")), services_(context.services) {
    if (Tips < 1.0f || Tips > 7.0f) context.error("value Tips: an offer kind is 1..7");
    if (Node* buy = context.optionalNode("buyButton")) {
        if (!buy->image) {
            context.error("field buyButton: the node has no image");
        } else {
            buyButton_ = buy->image.get();
            buyPicture_ = buyButton_->picture;
        }
    }
    poorPicture_ = context.string("poorPicture", "button_grey");
    priceColour_ = priceText->color;
    const std::string poorColour = context.string("poorPriceColor", "#ff8080");
    if (!Color::parseHex(poorColour.data(), poorColour.size(), poorPriceColour_))
        context.error("value poorPriceColor: not a colour (#rrggbb or #rrggbbaa)");
    context.methodCall("RefordActiv", [this](const MethodCall& call) { RefordActiv(call); });
}

void Store::link(Scene& scene, std::vector<std::string>& errors) {
    Games = scene.controller<Game>();
    OpBox = scene.controller<OpenBox>();
    Statis = scene.controller<ProfilStation>();
    if (!Games || !OpBox || !Statis)
        errors.push_back("controller Store: the scene needs Game, OpenBox and ProfilStation");
}

bool Store::oneFinger() const {
    return services_.input.touchCount() == 1 || services_.system.developmentBuild;
}

void Store::startOpening(int kind, int taps) {
    OpBox->OpBox = kind;
    OpBox->Taps = taps;
}

void Store::RefordActiv(const MethodCall& call) {
    const int kind = static_cast<int>(Tips);
    if (kind == AdReward || !oneFinger()) return;
    ProfileStore& store = services_.store;
    auto& stats = Statis->StatiProgres;
    switch (kind) {
    case BoxOffer:
        if (price > Games->RealJeton) return;
        stats[kBoxStat] += 1.0f;
        Games->RealJeton -= price;
        store.setFloat(keys::RealJeton, Games->RealJeton);
        startOpening(1, 4);
        break;
    case BigBoxOffer:
        if (price > Games->RealStarJeton) return;
        stats[kBigBoxStat] += 1.0f;
        Games->RealStarJeton -= price;
        store.setFloat(keys::RealStarJeton, Games->RealStarJeton);
        startOpening(2, 5);
        break;
    case StarTokenOffer:
        if (price > Games->RealJeton) return;
        stats[kStarTokensStat] += 1.0f;
        Games->RealJeton -= price;
        Games->RealStarJeton += 1.0f;
        store.setFloat(keys::RealJeton, Games->RealJeton);
        store.setFloat(keys::RealStarJeton, Games->RealStarJeton);
        break;
    case MegaBoxOffer:
        if (price > Games->RealGems) return;
        stats[kMegaBoxStat] += 1.0f;
        Games->RealGems -= price;
        store.setFloat(keys::RealGems, Games->RealGems);
        startOpening(3, 8);
        break;
    case GemPack:
        if (price > Games->RealMani) return;
        stats[kGemsStat] += All;
        Games->RealMani -= price;
        Games->RealGems += All;
        store.setFloat(keys::RealMani, Games->RealMani);
        store.setFloat(keys::RealGems, Games->RealGems);
        break;
    case CoinPack:
        if (price > Games->RealGems) return;
        stats[kCoinsStat] += All;
        Games->RealGems -= price;
        Games->RealMani += All;
        store.setFloat(keys::RealMani, Games->RealMani);
        store.setFloat(keys::RealGems, Games->RealGems);
        break;
    default:
        return;
    }
    if (!call.textArg.empty()) playEffect(services_, call.textArg);
}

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
    if (static_cast<int>(can) == shownAffordable_) return;
    shownAffordable_ = can ? 1 : 0;
    if (buyButton_) buyButton_->picture = can ? buyPicture_ : poorPicture_;
    priceText->setColor(can ? priceColour_ : poorPriceColour_);
}

void Store::update(float) {
    // Only the look changes: a tap on an offer out of reach still does nothing.
    showAffordable(affordable());
    if (ActovPrice) priceText->set(NumberText(price).view());
    if (ActovAll) AllText->set(NumberText(All).view());
}

LocalSTORE::LocalSTORE(ControllerContext&) {
    bonus_.reserve(64);
}

void LocalSTORE::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, "LocalSTORE", "GlobalLocal");
    for (const auto& c : scene.controllers())
        if (auto* offer = dynamic_cast<Store*>(c.get())) offers_.push_back(offer);
}

void LocalSTORE::update(float) {
    const int language = Loc->GlobLoc;
    // The offers' texts depend on the language alone: write them when it changes.
    if ((language != 1 && language != 2) || language == shownLanguage_) return;
    shownLanguage_ = language;
    const bool ru = language == 1;
    for (Store* offer : offers_) {
        const int kind = static_cast<int>(offer->Tips);
        switch (kind) {
        case Store::BoxOffer:
            offer->NameGroop->set(ru ? "ЯЩИКИ" : "BOXES");
            offer->Name->set(ru ? "ЯЩИК" : "BOX");
            break;
        case Store::BigBoxOffer:
            offer->NameGroop->set(ru ? "ЯЩИКИ" : "BOXES");
            offer->Name->set(ru ? "БОЛЬШОЙ ЯЩИК" : "BIG BOX");
            break;
        case Store::StarTokenOffer:
            offer->NameGroop->set(ru ? "ЗВЕЗДНЫЙ ЖЕТОН" : "STAR TOKEN");
            break;
        case Store::MegaBoxOffer:
            offer->NameGroop->set(ru ? "МЕГАЯЩИК" : "MEGA BOX");
            break;
        case Store::GemPack:
            offer->NameGroop->set(ru ? "КРИСТАЛЛЫ" : "GEM PACKS");
            break;
        case Store::CoinPack:
            offer->NameGroop->set(ru ? "МОНЕТЫ" : "COIN PACKS");
            break;
        case Store::AdReward: {
            offer->NameGroop->set(ru ? "НАГРАДЫ ЗА РЕКЛАМУ" : "AD REWARDS");
            const int slot = static_cast<int>(offer->All);
            if (slot == 1) offer->Name->set(ru ? "КАПСУЛА" : "CAPSULE");
            if (slot == 2) offer->Name->set(ru ? "250 МОНЕТ" : "250 COIN");
            if (slot == 3) offer->Name->set(ru ? "10 КРИСТАЛОВ" : "10 GEM");
            break;
        }
        default:
            break;
        }
        if ((kind == Store::GemPack || kind == Store::CoinPack) && offer->Kupon > 0.0f) {
            const NumberText percent(offer->Kupon);
            const char* colour = kind == Store::GemPack ? "<COLOR=#c4f424>" : "<COLOR=#FFE058>";
            bonus_.clear();
            if (ru) bonus_.append("НА ");
            bonus_.append(percent.view())
                .append("% ")
                .append(colour)
                .append(ru ? "БОЛЬШЕ" : "EXTRA")
                .append("</COLOR>");
            offer->KuponText->set(bonus_);
        }
    }
}

} // namespace grumb
