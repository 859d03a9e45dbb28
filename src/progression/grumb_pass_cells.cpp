/*
 * Builds the pass's column of reward cells by cloning one template per entry of Rewards, plus a
 * last cell for the season advance. Each finished cell gets a GrumbPassPoint for its rewards and a
 * GrumbPassLocal for its names, working from the same look, keys and alarm. The constructor
 * creates them, and link later hands them the other controllers and registers each point with the
 * stadion. Button presses come back through one scene method, whose number tells the cell and the
 * slot.
 */
#include "progression/grumb_pass_cells.h"

#include "boxes/nev_grumb.h"
#include "boxes/open_box.h"
#include "boxes/point_rewrd_float.h"
#include "core/game.h"
#include "fighters/card_parts.h"
#include "fighters/profil_station.h"
#include "online/global_time.h"
#include "platform/input.h"
#include "platform/services.h"
#include "platform/system_info.h"
#include "progression/grumb_pass_local.h"
#include "progression/grumb_pass_stadion.h"
#include "progression/reward_trofei.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

namespace grumb {

namespace {

// The template's buttons must call exactly this name: addCell compares against it to find the
// calls that need a cell's number.
constexpr const char* kMethod = "GrumbPassPoint.ButtonReward";

// Only the size must be positive, so x and y may be negative. On a bad value the error is recorded
// and a 1 by 1 rectangle returned, which lets the constructor go on and report further errors.
std::array<float, 4> rectValue(ControllerContext& context, const char* name) {
    const std::vector<float> v = context.numberList(name);
    if (v.size() != 4 || v[0] <= 0.0f || v[1] <= 0.0f) {
        context.error(fmt::format("value {}: needs [width, height, x, y] with a size above 0", name));
        return {1.0f, 1.0f, 0.0f, 0.0f};
    }
    return {v[0], v[1], v[2], v[3]};
}

Vec2 sizeValue(ControllerContext& context, const char* name) {
    const std::vector<float> v = context.numberList(name);
    if (v.size() != 2 || v[0] <= 0.0f || v[1] <= 0.0f) {
        context.error(fmt::format("value {}: needs [width, height] above 0", name));
        return {1.0f, 1.0f};
    }
    return {v[0], v[1]};
}

void checkPictures(ControllerContext& context, const char* name, const std::vector<std::string>& list, size_t count) {
    if (list.size() != count) context.error(fmt::format("pictures {}: needs {} pictures", name, count));
}

// Also the stem of the reward name nodes: level 4 gives "Пункт (4)", and addCell appends "Free" or
// "Pass" to it.
std::string cellName(int level) {
    return fmt::format("Пункт ({})", level);
}

} // namespace

GrumbPassCells::GrumbPassCells(ControllerContext& context)
    : keys_(context.services.store), alarm_(context.scene.makeAlarm()), fighterTexts_(context.texts()) {
    alarm_.watch(keys_.changes());
    // The development build's reset key is read by every cell.
    if (context.services.system.developmentBuild) alarm_.watch(context.services.input.changes());
    look_.FreeSprit = context.stringList("FreeSprit");
    look_.PassSprit = context.stringList("PassSprit");
    look_.RewardSprit = context.stringList("RewardSprit");
    look_.RewardGrumbSprit = context.stringList("RewardGrumbSprit");
    look_.PointSprit = context.stringList("PointSprit");
    look_.ResurSprite = context.stringList("ResurSprite");
    checkPictures(context, "FreeSprit", look_.FreeSprit, 3);
    checkPictures(context, "PassSprit", look_.PassSprit, 3);
    checkPictures(context, "RewardSprit", look_.RewardSprit, 9);
    checkPictures(context, "RewardGrumbSprit", look_.RewardGrumbSprit, GrumbPassLocal::kSeasonTitles);
    checkPictures(context, "PointSprit", look_.PointSprit, 2);
    checkPictures(context, "ResurSprite", look_.ResurSprite, 3);
    look_.pictureRects = {rectValue(context, "PaidBoxPicture"),     rectValue(context, "PaidAmountPicture"),
                          rectValue(context, "PaidSpecialPicture"), rectValue(context, "FreeBoxPicture"),
                          rectValue(context, "FreePointsPicture"),  rectValue(context, "FreeAmountPicture")};
    look_.freeTapSize = sizeValue(context, "FreeTapSize");
    look_.passTapSize = sizeValue(context, "PassTapSize");
    look_.claimSound = context.string("ClaimSound", "");
    firstY_ = context.number("FirstCellY", 400.0f);
    spacing_ = context.number("CellSpacing", 300.0f);
    // The reward names a cell shows; checked here, looked up by each cell.
    for (const char* id : {"pass.reward_box", "pass.reward_big_box", "pass.reward_mega_box", "pass.reward_capsule",
                           "pass.reward_next_season", "pass.reward_next_season_soon"})
        context.textId(id);

    std::vector<std::string> errors;
    rewards_ = readPassRewards(context.value("Rewards"), errors);
    PassLevelRewards advance;
    advance.paid = true;
    advance.paidKind = kPassSeasonAdvance;
    for (const std::string& e : errors) context.error(e);
    // Unreadable rewards build no cells and register no button method. Past this point `errors` is
    // empty, so the loop at the end reports only what addCell found and repeats nothing.
    if (!errors.empty()) return;

    Node& cellTemplate = context.node("Template");
    Node& content = context.node("Content");
    // The template stays in the scene as a hidden pattern; addCell switches each clone on again.
    cellTemplate.setActive(false);
    context.scene.methods().addInt(kMethod, [this](int arg) {
        // Undoes the numbering from addCell: 7 means cell 3, slot 1 (Pass). The test for arg >= 0
        // is needed because -1 / 2 is 0 and would otherwise pass as the first cell. It relies on
        // cells_ keeping the order of the indices given to addCell.
        const size_t index = static_cast<size_t>(arg / 2);
        if (arg >= 0 && index < cells_.size()) cells_[index]->ButtonReward(arg % 2);
    });
    for (size_t level = 0; level < rewards_.size(); ++level)
        addCell(context, content, cellTemplate, static_cast<int>(level), static_cast<int>(level), rewards_[level],
                false, errors);
    // The index continues after the last level, which places this cell at the end of the column,
    // while level -1 marks that it belongs to no level. With 30 levels it gets index 30.
    addCell(context, content, cellTemplate, static_cast<int>(rewards_.size()), -1, advance, true, errors);
    for (const std::string& e : errors) context.error(e);
}

// `index` sets the position and the button numbers, `level` the node name and what the point is
// told; they differ only for the advance cell.
void GrumbPassCells::addCell(ControllerContext& context, Node& content, const Node& cellTemplate, int index, int level,
                             const PassLevelRewards& rewards, bool seasonAdvance, std::vector<std::string>& errors) {
    Scene& scene = context.scene;
    const std::string name = seasonAdvance ? std::string("NextSeason") : cellName(level);
    Node& cell = content.addChild(cellTemplate.cloneNamed(name));
    cell.setActive(true);
    // With the default values, index 2 gives 400 + 2 * 300 = 1000. The node is placed at -1000,
    // while contentY_ keeps the positive 1000 for the stadion.
    const float y = firstY_ + spacing_ * static_cast<float>(index);
    cell.setPosition({0.0f, -y});
    // The reward names sit beside the slots under the names the texts look for.
    const std::string freeName = seasonAdvance ? "NextSeasonFree" : name + "Free";
    const std::string passName = seasonAdvance ? "NextSeasonPass" : name + "Pass";
    for (const auto& [partName, renamed] : {std::pair{"NameFree", freeName}, std::pair{"NamePass", passName}}) {
        Node* part = cell.child(partName);
        if (!part) {
            errors.push_back(fmt::format("field Template: the cell template has no \"{}\"", partName));
            // Leaves before any controller is made, so cells_, contentY_ and names_ gain no entry
            // for this cell.
            return;
        }
        // Copied before the original is removed, since `part` must not be used afterwards. The
        // lookups further down use the new names, so this loop has to come first.
        std::unique_ptr<Node> copy = part->cloneNamed(renamed);
        cell.removeChild(part);
        cell.addChild(std::move(copy));
    }
    CardParts parts(scene, cell, errors);
    for (int slot = 0; slot < 2; ++slot)
        for (MethodCall& call : parts.button(slot == 0 ? "Free" : "Pass").onClick)
            if (call.method == kMethod) {
                // Each cell has two consecutive numbers: index 3 gets 6 for Free and 7 for Pass.
                // Calls to other methods on the same button keep their arguments.
                call.hasArg = true;
                call.arg = index * 2 + slot;
            }
    auto point = std::make_unique<GrumbPassPoint>(context.services, look_, keys_, alarm_, parts, level, seasonAdvance);
    point->configure(rewards);
    point->host = &cell;
    point->typeName = "GrumbPassPoint";
    // The scene owns the point from here on and cells_ only borrows it. cells_ and contentY_ must
    // grow together, because link pairs them by position.
    auto* added = &static_cast<GrumbPassPoint&>(scene.addController(std::move(point)));
    cells_.push_back(added);
    contentY_.push_back(y);
    // A level without a paid reward shows no paid name either.
    if (!rewards.paid) parts.node(passName).setActive(false);
    // The free side is hidden, not removed, because the names controller below still takes the
    // text under freeName.
    if (seasonAdvance) {
        parts.node("Free").setActive(false);
        parts.node("Marker").setActive(false);
        parts.node(freeName).setActive(false);
    }
    // Created after the point because it takes a reference to it.
    auto names = std::make_unique<GrumbPassLocal>(scene.texts(), fighterTexts_, context.services.store, *added, alarm_,
                                                  parts.text(freeName + "/Text"), parts.text(passName + "/Text"));
    names->host = &cell;
    names->typeName = "GrumbPassLocal";
    names_.push_back(&static_cast<GrumbPassLocal&>(scene.addController(std::move(names))));
}

void GrumbPassCells::link(Scene& scene, std::vector<std::string>& errors) {
    auto* game = scene.require<Game>(errors, *this);
    auto* open = scene.require<OpenBox>(errors, *this);
    auto* holder = scene.require<PointRewrdFloat>(errors, *this);
    auto* stadion = scene.require<GrumbPassStadion>(errors, *this);
    auto* stats = scene.require<ProfilStation>(errors, *this);
    auto* hub = scene.require<RewardTrofei>(errors, *this);
    auto* fighter = scene.require<NevGrumb>(errors, *this);
    auto* language = scene.require<GlobalLocal>(errors, *this);
    // All lookups come before this test, so one run can report every missing controller, and no
    // cell is left partly linked.
    if (!game || !open || !holder || !stadion || !stats || !hub || !fighter || !language) return;
    // The names follow the language and, on the advance cell, the published calendar.
    alarm_.watch(language->GlobLoc);
    // Optional, unlike the controllers above: without a GlobalTime the names simply do not watch
    // the calendar, and no error is raised.
    if (const auto* time = scene.controller<GlobalTime>()) alarm_.watch(time->CalendarChanges);
    for (size_t k = 0; k < cells_.size(); ++k) {
        GrumbPassPoint* c = cells_[k];
        c->Games = game;
        c->OperBox = open;
        c->Pointes = holder;
        c->GPStadion = stadion;
        c->Statis = stats;
        c->TfRewards = hub;
        c->NewGrumbs = fighter;
        // Comes last, so the stadion receives a point whose links are already set.
        stadion->addCell(c, contentY_[k]);
    }
    for (GrumbPassLocal* names : names_) names->Loc = language;
}

} // namespace grumb
