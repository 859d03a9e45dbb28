#include "shell/screen_title.h"

#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

namespace grumb {

ScreenTitle::ScreenTitle(ControllerContext& context)
    : title_(&context.text("Title")), russian_(context.string("ru", "")), english_(context.string("en", "")) {}

void ScreenTitle::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, "ScreenTitle", "GlobalLocal");
}

void ScreenTitle::update(float) {
    if (Loc->GlobLoc == 1)
        title_->set(russian_);
    else if (Loc->GlobLoc == 2)
        title_->set(english_);
}

} // namespace grumb
