#include "online/upgraid_local.h"

#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

namespace grumb {

UpgraidLocal::UpgraidLocal(ControllerContext& context) : Upd(&context.text("Upd")), New(&context.text("New")) {}

void UpgraidLocal::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, "UpgraidLocal", "GlobalLocal");
}

void UpgraidLocal::update(float) {
    if (Loc->GlobLoc == 1) {
        Upd->set("Вышло обновление!!");
        New->set("ЧТО НОВОГО");
    } else if (Loc->GlobLoc == 2) {
        Upd->set("Update released!!");
        New->set("WHAT'S NEW");
    }
}

ErrorPanelLocal::ErrorPanelLocal(ControllerContext& context)
    : title_(&context.text("Title")), message_(&context.text("Message")), retry_(&context.text("Retry")) {}

void ErrorPanelLocal::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, "ErrorPanelLocal", "GlobalLocal");
}

void ErrorPanelLocal::update(float) {
    if (Loc->GlobLoc == 1) {
        title_->set("НЕТ СВЯЗИ");
        message_->set("Не удаётся связаться с сервером. Проверьте интернет и попробуйте снова.");
        retry_->set("ПОВТОРИТЬ");
    } else if (Loc->GlobLoc == 2) {
        title_->set("NO CONNECTION");
        message_->set("The game server cannot be reached. Check your connection and try again.");
        retry_->set("RETRY");
    }
}

} // namespace grumb
