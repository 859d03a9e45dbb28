/*
 * Builds the power-point picker and runs each fighter's entry in it. PowerPoinList copies the
 * template once per fighter, gives the copy's press its index, and hands the controllers to the
 * scene, keeping plain pointers in the same order; link() then gives the entries the controllers
 * they share. From there each entry refreshes itself from the profile store in update(), and a
 * press travels through the index to ActivPower(), which passes the fighter to the distributor.
 * Construction has to come before link(), and link() before the entries update.
 */
#include "progression/power_poin_reward.h"

#include "base/ids.h"
#include "boxes/grumb_point_box.h"
#include "boxes/point_grumb.h"
#include "boxes/point_rewrd_float.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "fighters/card_parts.h"
#include "fighters/fighter_names.h"
#include "fighters/roster_tables.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "progression/reward_trofei.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

namespace grumb {

namespace {

using keys::FighterKey;

constexpr std::string_view kBarReady = "Очки полного меню шкалаV2";
constexpr std::string_view kBarCollecting = "Очки полного меню шкала ОчкиСилыV2";

// The comparison spares a string copy in frames where the picture stays the same, which matters
// because update() calls this several times for each entry.
void setPicture(ImageComponent& image, std::string_view picture) {
    if (image.picture != picture) image.picture.assign(picture);
}

std::unique_ptr<Node> copyEntry(const Node& entryTemplate, std::string name) {
    auto entry = std::make_unique<Node>(std::move(name));
    entry->editRect() = entryTemplate.rect;
    entry->opacity = entryTemplate.opacity;
    // Set here because the template itself is switched off.
    entry->active = true;
    for (const auto& part : entryTemplate.children()) entry->addChild(part->clone());
    return entry;
}

} // namespace

// fighter_ is a reference, so the roster entry passed in has to outlive this controller; parts is
// used during construction alone.
PowerPoinReward::PowerPoinReward(ProfileStore& store, const keys::Fighter& fighter, CardParts& parts)
    : Rande(fighter.tier), IdGrumb(fighter.number), Icon(&parts.image("Icon")), Bg(&parts.image("Bg")),
      SlidBg(&parts.image("Bar/Fill")), OpPoint(&parts.text("Bar/Progress")), Name(&parts.text("Name")),
      Slid(&parts.slider("Bar")), Spase(&parts.node("Spase")), Shade(&parts.node("Shade")), store_(store),
      fighter_(fighter) {
    progress_.reserve(24);
}

void PowerPoinReward::convertToCoins() {
    float eligible = 0.0f;
    // A sum above 0 over the tiers keeps the reward as points. Otherwise 15 pending points become
    // 30 coins, once, because the hub clears its points flag and later calls return early.
    for (int tier = 1; tier <= keys::kTierCount; ++tier) eligible += store_.getFloat(keys::rareKey(tier));
    if (eligible > 0.0f) return;
    RewerdTrof->payPointsAsCoins(PointFloat->Point);
}

void PowerPoinReward::update(float) {
    setPicture(*Bg, roster::tierCardBackground(Rande));
    if (const keys::Fighter* shown = keys::fighter(Rande, IdGrumb)) setPicture(*Icon, shown->id);
    const bool eligible = store_.getInt(fighter_.key(FighterKey::Activate)) == 1 &&
                          store_.getFloat(fighter_.key(FighterKey::MAXopet)) < roster::kFullyLevelledPoints;
    if (isKnownLanguage(Loc->GlobLoc)) Name->set(names->name(Rande, IdGrumb, Loc->GlobLoc));
    Spase->setActive(eligible);
    Shade->setActive(!eligible);

    const float held = store_.getFloat(fighter_.key(FighterKey::RealOpet));
    const float need = store_.getFloat(fighter_.key(FighterKey::MaxOpet));
    Slid->maxValue = need;
    Slid->value = held;
    if (held != shownHeld_ || need != shownNeed_) {
        shownHeld_ = held;
        shownNeed_ = need;
        progress_.assign(NumberText(held).view());
        progress_.push_back('/');
        progress_.append(NumberText(need).view());
        OpPoint->set(progress_);
    }
    // Equal counts as ready: 20 held of 20 shows the ready bar, 19 the collecting one.
    setPicture(*SlidBg, held >= need ? kBarReady : kBarCollecting);
    SlidBg->color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    convertToCoins();
}

void PowerPoinReward::ActivPower() {
    Point->Point = 0.0f;
    // A value of 1 tells the hub that a fighter has been chosen: it stops reopening the picker and
    // keeps the points left to count instead of the amount waiting.
    Point->PointReward = 1.0f;
    Point->Rande = Rande;
    Point->IdGrumb = IdGrumb;
    if (PoitGrumb) {
        PoitGrumb->setActive(true);
        // The distribution panel's entrance starts the count-up.
        Point->playPanelAnimation();
    }
    Spase->setActive(true);
    for (Node* entry : PointFloat->Grumbs) entry->setActive(true);
}

PowerPoinList::PowerPoinList(ControllerContext& context)
    : names_(std::make_unique<FighterTexts>(context.texts())), distributionPanel_(&context.node("PoitGrumb")) {
    for (const std::string& id : names_->missing()) context.error(fmt::format("unknown text id \"{}\"", id));
    Node& entryTemplate = context.node("Template");
    Node& list = context.node("List");
    entryTemplate.setActive(false);
    Scene& scene = context.scene;
    // The index is checked when the press arrives, since entries_ is still empty at this point.
    scene.methods().addInt("PowerPoinReward.ActivPower", [this](int index) {
        if (index >= 0 && static_cast<size_t>(index) < entries_.size())
            entries_[static_cast<size_t>(index)]->ActivPower();
    });
    const int columns = context.integer("Columns", 0);
    const float cellWidth = context.number("CellWidth", 0.0f);
    const float cellHeight = context.number("CellHeight", 0.0f);
    if (columns < 1 || cellWidth <= 0.0f || cellHeight <= 0.0f)
        context.error("values Columns, CellWidth, CellHeight: the grid needs columns and a cell size above 0");
    std::vector<std::string> entryErrors;
    for (const keys::Fighter& fighter : keys::fighters()) {
        const int index = static_cast<int>(entries_.size());
        Node& entry = list.addChild(copyEntry(entryTemplate, "Entry_" + fighter.id));
        // With 5 columns, index 7 lands in column 2 of row 1, at x = 2 cell widths and y = -1 cell
        // height; a column count of 0 would divide by zero.
        if (columns >= 1)
            entry.setPosition(
                {cellWidth * static_cast<float>(index % columns), -cellHeight * static_cast<float>(index / columns)});
        CardParts parts(scene, entry, entryErrors);
        auto controller = std::make_unique<PowerPoinReward>(context.services.store, fighter, parts);
        for (MethodCall& call : parts.button(PowerPoinReward::kPressPath).onClick)
            if (call.method == "PowerPoinReward.ActivPower") {
                call.hasArg = true;
                call.arg = index;
            }
        controller->host = &entry;
        controller->typeName = "PowerPoinReward";
        entries_.push_back(&static_cast<PowerPoinReward&>(scene.addController(std::move(controller))));
        // The entries share one template, so a missing part would be reported again for each
        // fighter; the first failing entry ends the build.
        if (!entryErrors.empty()) {
            for (const std::string& e : entryErrors) context.error(e);
            return;
        }
    }
}

void PowerPoinList::link(Scene& scene, std::vector<std::string>& errors) {
    auto* point = scene.require<PointGrumb>(errors, *this);
    auto* holder = scene.require<PointRewrdFloat>(errors, *this);
    auto* hub = scene.require<RewardTrofei>(errors, *this);
    auto* counter = scene.require<GrumbPointBox>(errors, *this);
    auto* language = scene.require<GlobalLocal>(errors, *this);
    // Nothing is wired unless all five are found.
    if (!point || !holder || !hub || !counter || !language) return;
    holder->Grumbs.clear();
    for (PowerPoinReward* entry : entries_) {
        entry->Point = point;
        entry->PointFloat = holder;
        entry->RewerdTrof = hub;
        entry->Grumb = counter;
        entry->PoitGrumb = distributionPanel_;
        entry->Loc = language;
        // The names stay owned by this list, so it has to live as long as the entries use them.
        entry->names = names_.get();
        holder->Grumbs.push_back(entry->host);
    }
}

} // namespace grumb
