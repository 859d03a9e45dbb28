#include "shell/global_local.h"

#include "base/ids.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "platform/system_info.h"
#include "shell/navigation.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

#include <charconv>

namespace grumb {

namespace {
constexpr int kFighterList = 1;
} // namespace

int GlobalLocal::languageFor(const std::string& systemLanguage) {
    const std::string code = systemLanguage.substr(0, 2);
    return code == "ru" || code == "uk" || code == "be" ? kRussian : kEnglish;
}

GlobalLocal::GlobalLocal(ControllerContext& context)
    : store_(context.services.store), system_(context.services.system),
      NaimenNavigator(&context.text("NaimenNavigator")) {
    GlobLoc = store_.getInt(keys::Local);
    title_.reserve(96);
}

void GlobalLocal::link(Scene& scene, std::vector<std::string>& errors) {
    allGrumb = scene.controller<Game>();
    Navi = scene.controller<Navigation>();
    if (!allGrumb || !Navi) errors.push_back("controller GlobalLocal: the scene needs Game and Navigation");
}

void GlobalLocal::update(float) {
    if (!store_.has(keys::Local)) {
        GlobLoc = languageFor(system_.language);
        store_.setInt(keys::Local, GlobLoc);
    }
    if (Navi->NavigationInt != kFighterList) return;
    const NumberText owned(allGrumb->AllGrumb);
    char roster[8];
    const auto [end, ec] = std::to_chars(roster, roster + sizeof roster, keys::kFighterCount);
    const std::string_view rosterText(roster, static_cast<size_t>(end - roster));
    title_.clear();
    if (GlobLoc == kRussian) {
        title_.append("<COLOR=#42cfff>").append(owned.view()).append(" из ").append(rosterText);
        title_.append("</COLOR> БОЙЦОВ");
    } else {
        title_.append("GRUMBERS <COLOR=#42cfff>").append(owned.view()).append("/").append(rosterText);
        title_.append("</COLOR>");
    }
    NaimenNavigator->set(title_);
}

LocalGames::LocalGames(ControllerContext& context)
    : Rewerds(&context.text("Rewerds")), Stor(&context.text("Stor")), Grumb(&context.text("Grumb")),
      Dayl(&context.text("Dayl")), texts_(context.texts()), passText_(context.textId("menu.pass")),
      profileText_(context.textId("menu.profile")) {
    if (context.optionalNode("Pass")) pass_ = &context.text("Pass");
    if (context.optionalNode("Profile")) profile_ = &context.text("Profile");
}

void LocalGames::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, "LocalGames", "GlobalLocal");
}

void LocalGames::update(float) {
    if (Loc->GlobLoc == kRussian) {
        Rewerds->set("ЗАБРАТЬ");
        Stor->set("Магазин");
        Grumb->set("Бойцы");
        Dayl->set("ЕЖЕДНЕВНЫЕ НАГРАДЫ");
    } else if (Loc->GlobLoc == kEnglish) {
        Rewerds->set("GET");
        Stor->set("Store");
        Grumb->set("Grumbers");
        Dayl->set("DAILY REWARD");
    }
    if (!isKnownLanguage(Loc->GlobLoc)) return;
    if (pass_) pass_->set(texts_.get(passText_, Loc->GlobLoc));
    if (profile_) profile_->set(texts_.get(profileText_, Loc->GlobLoc));
}

} // namespace grumb
