/*
 * Puts one fixed text into the shared title bar and sets it again only when GlobalLocal's language
 * changes to another known one. link has to find that GlobalLocal before the first update reads
 * it.
 */
#include "shell/screen_title.h"

#include "base/ids.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

namespace grumb {

ScreenTitle::ScreenTitle(ControllerContext& context) : title_(&context.text("Title")), texts_(context.texts()) {
    const std::string id = context.string("title", "");
    if (id.empty())
        context.error("values: \"title\" is required (a text id)");
    else
        text_ = context.textId(id);
}

void ScreenTitle::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, *this);
}

void ScreenTitle::update(float) {
    if (!isKnownLanguage(Loc->GlobLoc) || Loc->GlobLoc == textsLanguage_) return;
    textsLanguage_ = Loc->GlobLoc;
    title_->set(texts_.get(text_, textsLanguage_));
}

} // namespace grumb
