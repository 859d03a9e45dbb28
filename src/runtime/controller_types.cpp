/*
 * Fills a registry with one factory for each controller type, filed under a name string, so that a
 * scene can be built from names found in its files. GameSession::load makes an empty registry,
 * passes it here and then hands it to loadScene, so all registration has to be done before loading
 * begins. No controller is constructed here: each factory waits for a ControllerContext, builds
 * its type from it and gives the new object to the caller in a unique_ptr.
 */
#include "runtime/controller_types.h"

#include "boxes/ad_reward.h"
#include "boxes/advert_panel.h"
#include "boxes/box_info.h"
#include "boxes/box_signals.h"
#include "boxes/box_texts.h"
#include "boxes/grumb_point_box.h"
#include "boxes/nev_grumb.h"
#include "boxes/open_box.h"
#include "boxes/point_ani_stats.h"
#include "boxes/point_grumb.h"
#include "boxes/point_rewrd_float.h"
#include "boxes/shans_vapodaniy.h"
#include "boxes/star_grumb.h"
#include "boxes/summary_cards.h"
#include "boxes/summary_grid.h"
#include "core/daily_badge.h"
#include "core/game.h"
#include "core/get_reword.h"
#include "core/store.h"
#include "core/time_resurces_grumb.h"
#include "fighters/color_name.h"
#include "fighters/editor_name.h"
#include "fighters/fighter_cards.h"
#include "fighters/fighter_names.h"
#include "fighters/infor_grumbers.h"
#include "fighters/local_inf_grumber.h"
#include "fighters/local_profil.h"
#include "fighters/oblast_scroll_grumb.h"
#include "fighters/player_icons.h"
#include "fighters/profil_station.h"
#include "fighters/scroll_grumbl.h"
#include "fighters/true_grumbs.h"
#include "online/check_time.h"
#include "online/global_time.h"
#include "online/lunarnewyear.h"
#include "online/upgraid_local.h"
#include "progression/bonus_reward.h"
#include "progression/mani_panel.h"
#include "progression/power_poin_reward.h"
#include "progression/reward_trofei.h"
#include "progression/road_texts.h"
#include "shell/decorations.h"
#include "shell/fixed_texts.h"
#include "shell/global_local.h"
#include "shell/gradient1.h"
#include "shell/logo.h"
#include "shell/navigation.h"
#include "shell/optim_sreen.h"
#include "shell/screen_title.h"
#include "shell/setings.h"
#include "shell/setings_local.h"
#include "ui/scene_loader.h"

namespace grumb {

namespace {
// T is fixed at compile time and the lambda captures nothing, so a factory depends on no state
// from here and can outlive this call. T needs a constructor that accepts a ControllerContext&. A
// class built from other arguments, such as FlyingPassCoin with its store and nodes, does not
// compile through this template and has to be created directly by code.
template <typename T> void add(ControllerRegistry& registry, const char* name) {
    // The header of T has to be included above, because make_unique needs the complete type; a
    // forward declaration is not enough.
    registry.add(name, [](ControllerContext& context) { return std::make_unique<T>(context); });
}
} // namespace

// The compiler checks the type in the angle brackets but not the string beside it, so a mistyped
// string still builds. Renaming a class leaves its string as it was, and scene files go by the
// string. No name appears twice, and no call uses the result of an earlier one.
void registerControllerTypes(ControllerRegistry& registry) {
    add<Game>(registry, "Game");
    add<Store>(registry, "Store");
    add<LocalSTORE>(registry, "LocalSTORE");
    add<OpenBox>(registry, "OpenBox");
    add<GrumbPointBox>(registry, "GrumbPointBox");
    add<ShansVapodaniy>(registry, "ShansVapodaniy");
    add<PointGrumb>(registry, "PointGrumb");
    add<PointAniStats>(registry, "PointAniStats");
    add<PointRewrdFloat>(registry, "PointRewrdFloat");
    add<SpsAnim>(registry, "SpsAnim");
    add<Skip>(registry, "Skip");
    add<FinOpetS>(registry, "FinOpetS");
    add<NevGrumb>(registry, "NevGrumb");
    add<StarGrumb>(registry, "StarGrumb");
    add<FinalMonet>(registry, "FinalMonet");
    add<FinalPoint>(registry, "FinalPoint");
    add<FinalNevGrumb>(registry, "FinalNevGrumb");
    add<FinalStar>(registry, "FinalStar");
    add<SummaryGrid>(registry, "SummaryGrid");
    add<OpenBoxerLocal>(registry, "OpenBoxerLocal");
    // The lower-case first letter belongs to the name, here and in localInfGrumber; the string
    // repeats the class's spelling exactly.
    add<localBoxInfor>(registry, "localBoxInfor");
    add<IdBoxes>(registry, "IdBoxes");
    add<RewardTrofei>(registry, "RewardTrofei");
    add<BonusReward>(registry, "BonusReward");
    add<Mani>(registry, "Mani");
    add<PowerPoinList>(registry, "PowerPoinList");
    add<RoadTexts>(registry, "RoadTexts");
    add<ProfilStation>(registry, "ProfilStation");
    add<Navigation>(registry, "Navigation");
    add<GlobalTime>(registry, "GlobalTime");
    add<UpgraidLocal>(registry, "UpgraidLocal");
    add<ErrorPanelLocal>(registry, "ErrorPanelLocal");
    add<CheckTime>(registry, "CheckTime");
    add<GlobalLocal>(registry, "GlobalLocal");
    add<ScreenTitle>(registry, "ScreenTitle");
    add<LocalGames>(registry, "LocalGames");
    add<EditorName>(registry, "EditorName");
    add<OblastScrollGrumb>(registry, "OblastScrollGrumb");
    add<FighterCards>(registry, "FighterCards");
    add<InforGrumbers>(registry, "InforGrumbers");
    add<localInfGrumber>(registry, "localInfGrumber");
    add<TrueGrumbs>(registry, "TrueGrumbs");
    add<ScrollGrumbl>(registry, "ScrollGrumbl");
    add<LocalProfil>(registry, "LocalProfil");
    add<ColorName>(registry, "ColorName");
    add<IconPrifab>(registry, "IconPrifab");
    add<IdIcons>(registry, "IdIcons");
    add<Setings>(registry, "Setings");
    add<SetingsLocal>(registry, "SetingsLocal");
    add<SongClips>(registry, "SongClips");
    add<Logo>(registry, "Logo");
    add<LoadAni>(registry, "LoadAni");
    add<AnimationSpiral>(registry, "AnimationSpiral");
    add<SpawnSmill>(registry, "SpawnSmill");
    add<Lunarnewyear>(registry, "Lunarnewyear");
    add<Gradient1>(registry, "Gradient1");
    add<Optim_Sreen>(registry, "Optim_Sreen");
    add<TimeResurcesGrumb>(registry, "TimeResurcesGrumb");
    add<ADReward>(registry, "ADReward");
    add<AdvertPanel>(registry, "AdvertPanel");
    add<FixedTexts>(registry, "FixedTexts");
    add<GetReword>(registry, "GetReword");
    add<DailyBadge>(registry, "DailyBadge");
}

} // namespace grumb
