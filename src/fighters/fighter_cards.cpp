/*
 * Clones the template into the owned and locked cards and gives each one a state controller and a
 * text controller, which the scene owns. The order in which cards are added to cards_ is a
 * contract: the press arguments and both index look-ups depend on it. link later hands every card
 * the controllers it reads from, and one shared watch group and alarm tell resting cards when to
 * run again.
 */
#include "fighters/fighter_cards.h"

#include "boxes/grumb_point_box.h"
#include "core/keys.h"
#include "fighters/card_parts.h"
#include "fighters/grumbers_id.h"
#include "fighters/infor_grumbers.h"
#include "fighters/local_grumb.h"
#include "fighters/oblast_scroll_grumb.h"
#include "online/global_time.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "shell/global_local.h"
#include "shell/navigation.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

namespace grumb {

namespace {

// The section number is also the card's Block value, by which GrumbersID decides when the card is
// shown.
constexpr int kOwnedSection = 0;
constexpr int kLockedSection = 1;

// A copy of the template under a new name (node names are fixed when a node is made).
std::unique_ptr<Node> copyCard(const Node& cardTemplate, std::string name) {
    // Only the rectangle, the opacity and the children are taken over; a component placed on the
    // template's root itself would not reach the cards. The copy is always active, because the
    // template is switched off before copying.
    auto card = std::make_unique<Node>(std::move(name));
    card->editRect() = cardTemplate.rect;
    card->opacity = cardTemplate.opacity;
    card->active = true;
    for (const auto& part : cardTemplate.children()) card->addChild(part->clone());
    return card;
}

} // namespace

FighterCards::FighterCards(ControllerContext& context)
    : grumbsInf_(context.optionalNode("GrumbsInf")), cardTexts_(std::make_unique<CardTexts>(context.texts())),
      alarm_(context.scene.makeAlarm()) {
    ProfileStore& store = context.services.store;
    const ProfileStore::WatchGroup fighterKeys = store.watchGroup();
    // The chromatic fighters' unlock hints name the season.
    store.watch(store.slot(keys::LvlGrumbPass), fighterKeys);
    // The alarm follows the group's change count, so the slots that each card's constructor adds
    // to the group later are covered without further calls here.
    alarm_.watch(store.changes(fighterKeys));
    for (const std::string& id : cardTexts_->missing) context.error(fmt::format("unknown text id \"{}\"", id));
    Node& cardTemplate = context.node("Template");
    Node& list = context.node("List");
    cardTemplate.setActive(false);
    Scene& scene = context.scene;
    // One handler serves all the cards. It looks the index up at press time, and an index without
    // a card does nothing.
    scene.methods().addInt("GrumbersID.StatsGrumbs", [this](int index) {
        if (index >= 0 && static_cast<size_t>(index) < cards_.size()) cards_[static_cast<size_t>(index)]->StatsGrumbs();
    });
    std::vector<std::string> cardErrors;
    for (int section : {kOwnedSection, kLockedSection}) {
        for (const keys::Fighter& fighter : keys::fighters()) {
            if (section == kLockedSection && fighter.index == 0) continue;
            // Taken before the card is added, so it equals the card's position in cards_.
            const int index = static_cast<int>(cards_.size());
            Node& card = list.addChild(
                copyCard(cardTemplate, (section == kOwnedSection ? "Card_" : "LockedCard_") + fighter.id));
            CardParts parts(scene, card, cardErrors);
            auto controller = std::make_unique<GrumbersID>(store, fighter, section, parts, fighterKeys, alarm_);
            ButtonComponent& open = parts.button(GrumbersID::kOpenPath);
            // The cloned buttons all name the same method; the argument written here is what tells
            // one card from another.
            for (MethodCall& call : open.onClick)
                if (call.method == "GrumbersID.StatsGrumbs") {
                    call.hasArg = true;
                    call.arg = index;
                }
            controller->host = &card;
            controller->typeName = "GrumbersID";
            GrumbersID& added = static_cast<GrumbersID&>(scene.addController(std::move(controller)));
            cards_.push_back(&added);

            // The text controller keeps to the same card as the controller just added, so it is
            // made second.
            auto texts = std::make_unique<localGrumb>(store, added, *cardTexts_, alarm_);
            texts->host = &card;
            texts->typeName = "localGrumb";
            texts_.push_back(&static_cast<localGrumb&>(scene.addController(std::move(texts))));
            // One broken template would give the same errors for every card.
            if (!cardErrors.empty()) {
                for (const std::string& e : cardErrors) context.error(e);
                // Leaves cards_ incomplete, which is why the look-ups below check its size as well
                // as the roster index.
                return;
            }
        }
    }
}

FighterCards::~FighterCards() = default;

void FighterCards::link(Scene& scene, std::vector<std::string>& errors) {
    auto* nav = scene.require<Navigation>(errors, *this);
    auto* time = scene.require<GlobalTime>(errors, *this);
    auto* language = scene.require<GlobalLocal>(errors, *this);
    // The drag area is optional: it is looked up without being required, and the cards test it for
    // null.
    auto* dragArea = scene.controller<OblastScrollGrumb>();
    auto* details = scene.require<InforGrumbers>(errors, *this);
    auto* counter = scene.require<GrumbPointBox>(errors, *this);
    // With any required controller missing, no card is connected at all.
    if (!nav || !time || !language || !details || !counter) return;
    // A resting card relies on the alarm, so any value outside the store that the cards start to
    // read must be watched here too, or they keep showing the old state.
    for (const int* word : {&nav->NavigationInt, &nav->Loading, &time->SeosonEnd, &time->ERROR, &language->GlobLoc})
        alarm_.watch(*word);
    alarm_.watch(time->SeosonEndKnown);
    for (GrumbersID* card : cards_) {
        card->Nav = nav;
        card->GlobTime = time;
        card->Stats = details;
        card->Grumb = counter;
        card->GrumbsInf = grumbsInf_;
        card->dragArea = dragArea;
    }
    for (localGrumb* texts : texts_) texts->Loc = language;
}

GrumbersID* FighterCards::ownedCard(int rosterIndex) const {
    // Owned cards come first in roster order, so the roster index is the position, but only once
    // the whole section was built.
    if (rosterIndex < 0 || rosterIndex >= keys::kFighterCount || cards_.size() < keys::kFighterCount) return nullptr;
    return cards_[static_cast<size_t>(rosterIndex)];
}

GrumbersID* FighterCards::lockedCard(int rosterIndex) const {
    // Locked cards follow the owned ones and skip fighter 0, hence the minus one: with 45
    // fighters, fighter 1 is at 45 and fighter 44 at 88. The range check comes before this
    // position is used.
    const size_t at = static_cast<size_t>(keys::kFighterCount + rosterIndex - 1);
    if (rosterIndex < 1 || rosterIndex >= keys::kFighterCount || at >= cards_.size()) return nullptr;
    return cards_[at];
}

std::vector<Node*> FighterCards::reshownCards() const {
    std::vector<Node*> out;
    for (int i = 1; i < keys::kFighterCount; ++i)
        if (GrumbersID* card = ownedCard(i)) out.push_back(card->Grumbs);
    return out;
}

} // namespace grumb
