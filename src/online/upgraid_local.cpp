/*
 * Keeps the fixed captions of two panels in the language held by the scene's GlobalLocal.
 * Constructors look up the text components and text ids once, link() finds the GlobalLocal, and
 * update() then compares its language with the last one written and sets the captions only on a
 * change. link() has to succeed before the first update(), which reads the language through Loc.
 */
#include "online/upgraid_local.h"

#include "base/ids.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/scene.h"

namespace grumb {

UpgraidLocal::UpgraidLocal(ControllerContext& context)
    : texts_(context.texts()), Upd(&context.text("Upd")), New(&context.text("New")),
      released_(context.textId("update.released")), whatsNew_(context.textId("update.whats_new")) {}

void UpgraidLocal::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, *this);
}

void UpgraidLocal::update(float) {
    // An unknown language leaves the captions as they stand; the next known one is written if it
    // differs from textsLanguage_.
    if (!isKnownLanguage(Loc->GlobLoc) || Loc->GlobLoc == textsLanguage_) return;
    textsLanguage_ = Loc->GlobLoc;
    Upd->set(texts_.get(released_, Loc->GlobLoc));
    New->set(texts_.get(whatsNew_, Loc->GlobLoc));
}

ErrorPanelLocal::ErrorPanelLocal(ControllerContext& context)
    : texts_(context.texts()), title_(&context.text("Title")), message_(&context.text("Message")),
      retry_(&context.text("Retry")), titleText_(context.textId("error_panel.title")),
      messageText_(context.textId("error_panel.message")), retryText_(context.textId("error_panel.retry")) {}

void ErrorPanelLocal::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, *this);
}

void ErrorPanelLocal::update(float) {
    if (!isKnownLanguage(Loc->GlobLoc) || Loc->GlobLoc == textsLanguage_) return;
    textsLanguage_ = Loc->GlobLoc;
    title_->set(texts_.get(titleText_, Loc->GlobLoc));
    message_->set(texts_.get(messageText_, Loc->GlobLoc));
    retry_->set(texts_.get(retryText_, Loc->GlobLoc));
}

} // namespace grumb
