/*
 * Settles the language number when none is stored and turns it into captions. GlobalLocal reads
 * the number in its constructor and fills it in from the system language in update; LocalGames
 * polls it there each frame and rewrites its labels only on a change. The fighter-list title is
 * instead built anew on each frame of that screen, so it follows the owned count as well as the
 * language.
 */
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

// Only the first two characters count, and in lower case: "uk-UA" gives "uk" and so Russian, while
// "RU", an empty string or another code gives English.
int GlobalLocal::languageFor(const std::string& systemLanguage) {
    const std::string code = systemLanguage.substr(0, 2);
    return code == "ru" || code == "uk" || code == "be" ? kRussian : kEnglish;
}

// store_ has to stay declared before language_, which is built from it: members are initialised in
// declaration order.
GlobalLocal::GlobalLocal(ControllerContext& context)
    : store_(context.services.store), language_(store_.slot(keys::Local)), system_(context.services.system),
      NaimenNavigator(&context.text("NaimenNavigator")), texts_(context.texts()),
      listTitle_(context.textId("fighter_list.title")) {
    GlobLoc = store_.getInt(keys::Local);
    title_.reserve(96);
}

void GlobalLocal::link(Scene& scene, std::vector<std::string>& errors) {
    allGrumb = scene.require<Game>(errors, *this);
    Navi = scene.require<Navigation>(errors, *this);
}

void GlobalLocal::update(float) {
    // Checked every frame, so a key that vanishes from the store is chosen again from the system
    // language.
    if (!store_.has(language_)) {
        GlobLoc = languageFor(system_.language);
        store_.setInt(language_, GlobLoc);
    }
    if (Navi->NavigationInt != kScreenFighterList) return;
    const NumberText owned(allGrumb->AllGrumb);
    char roster[8];
    const auto [end, ec] = std::to_chars(roster, roster + sizeof roster, keys::kFighterCount);
    const std::string_view rosterText(roster, static_cast<size_t>(end - roster));
    title_.clear();
    texts_.format(title_, listTitle_, GlobLoc, {owned.view(), rosterText});
    NaimenNavigator->set(title_);
}

LocalGames::LocalGames(ControllerContext& context)
    : Rewerds(&context.text("Rewerds")), Stor(&context.text("Stor")), Grumb(&context.text("Grumb")),
      Dayl(&context.text("Dayl")), texts_(context.texts()), get_(context.textId("main_menu.get")),
      store_(context.textId("main_menu.store")), fighters_(context.textId("main_menu.fighters")),
      daily_(context.textId("main_menu.daily_rewards")), pass_(context.textId("main_menu.pass")),
      profile_(context.textId("main_menu.profile")) {
    // A scene without these fields leaves the pointers null, and update skips them.
    if (context.optionalNode("Pass")) passLabel_ = &context.text("Pass");
    if (context.optionalNode("Profile")) profileLabel_ = &context.text("Profile");
}

void LocalGames::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, *this);
}

void LocalGames::update(float) {
    const int language = Loc->GlobLoc;
    if (!isKnownLanguage(language) || language == textsLanguage_) return;
    textsLanguage_ = language;
    Rewerds->set(texts_.get(get_, language));
    Stor->set(texts_.get(store_, language));
    Grumb->set(texts_.get(fighters_, language));
    Dayl->set(texts_.get(daily_, language));
    if (passLabel_) passLabel_->set(texts_.get(pass_, language));
    if (profileLabel_) profileLabel_->set(texts_.get(profile_, language));
}

} // namespace grumb
