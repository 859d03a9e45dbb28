/*
 * Fills the text components of the linked InforGrumbers with strings in the language GlobalLocal
 * holds. The constructor resolves the text ids once, so a frame needs lookups by id and no search
 * by name. After link has found both controllers, update reads the fighter's tier, id and level
 * from InforGrumbers and picks the matching strings.
 */
#include "fighters/local_inf_grumber.h"

#include "base/ids.h"
#include "fighters/infor_grumbers.h"
#include "fighters/roster_tables.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

#include <fmt/format.h>

namespace grumb {

localInfGrumber::localInfGrumber(ControllerContext& context)
    : texts_(context.texts()), fighters_(context.texts()), blockTxt_(&context.text("BlockTxt")),
      rank_(context.textId("details.rank")), buyTrophy_(context.textId("details.buy_trophy")),
      upgrade_(context.textId("details.upgrade")), maxPower_(context.textId("details.max_power")),
      starPass_(context.textId("details.star_pass")), firstFighter_(context.textId("details.tier.first")),
      roadFighter_(context.textId("details.tier.road")) {
    static constexpr std::array<const char*, 6> kTiers = {"details.tier.2", "details.tier.3", "details.tier.4",
                                                          "details.tier.5", "details.tier.6", "details.tier.7"};
    for (size_t i = 0; i < kTiers.size(); ++i) tiers_[i] = context.textId(kTiers[i]);
    for (const std::string& id : fighters_.missing()) context.error(fmt::format("unknown text id \"{}\"", id));
}

void localInfGrumber::link(Scene& scene, std::vector<std::string>& errors) {
    Grumb = scene.require<InforGrumbers>(errors, *this);
    Loc = scene.require<GlobalLocal>(errors, *this);
}

void localInfGrumber::update(float) {
    Layen = Loc->GlobLoc;
    // An unknown language leaves the texts of the last known one in place.
    if (!isKnownLanguage(Layen)) return;
    InforGrumbers& g = *Grumb;
    g.RangTxt->set(texts_.get(rank_, Layen));
    g.BuiTroofiTxt->set(texts_.get(buyTrophy_, Layen));
    g.UpgraidTxt->set(texts_.get(upgrade_, Layen));
    const int level = static_cast<int>(g.Lvl);
    // The level is cut to an integer, so 9.6 counts as 9. At levels other than 9 and 10 OpetTxt is
    // not touched here.
    if (level == roster::kTopUpgradeLevel || level == roster::kStarLevel) g.OpetTxt->set(texts_.get(maxPower_, Layen));
    // In tier 1, fighter 1 has its own label and the others share the road one. Tiers 2 to 7 are
    // indexed from zero, so tier 4 reads tiers_[2], "details.tier.4"; outside 1 to 7 the old label
    // stays.
    if (g.Rage == 1)
        g.TipGrumblersTxt->set(texts_.get(g.GrumbID == 1 ? firstFighter_ : roadFighter_, Layen));
    else if (g.Rage >= 2 && g.Rage <= 7)
        g.TipGrumblersTxt->set(texts_.get(tiers_[static_cast<size_t>(g.Rage - 2)], Layen));
    blockTxt_->set(texts_.get(starPass_, Layen));
    g.NaimGrumblers->set(fighters_.name(g.Rage, g.GrumbID, Layen));
    g.GrumbClass->set(fighters_.classLabel(g.Rage, g.GrumbID, Layen));
}

} // namespace grumb
