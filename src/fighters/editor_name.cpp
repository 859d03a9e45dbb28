/*
 * Runs the name entry screen: update fills the input when the panel appears, keeps the captions in
 * the current language and offers the confirm button only for a usable name. saveName stores the
 * trimmed name and picks the next screen from the StartGame key.
 */
#include "fighters/editor_name.h"

#include "base/ids.h"
#include "core/keys.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "shell/global_local.h"
#include "shell/navigation.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

namespace grumb {

namespace {
// Strips spaces only, at both ends, and keeps inner ones: "  Al Bo " gives "Al Bo". The result is
// a view into the argument, so it is valid only while that text is unchanged.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
} // namespace

EditorName::EditorName(ControllerContext& context)
    : store_(context.services.store), scene_(context.scene), inputNode_(&context.node("InFid")), InFid(nullptr),
      RoomText(&context.text("RoomText")), Podt(&context.text("Podt")), But(&context.node("But")),
      panel_(&context.node("Panel")), texts_(context.texts()), title_(context.textId("name_entry.title")),
      confirm_(context.textId("name_entry.confirm")), placeholder_(context.textId("name_entry.placeholder")) {
    // An input is added even after the error, so InFid is never null in the methods below.
    if (!inputNode_->textInput) {
        context.error(fmt::format("field InFid: node \"{}\" is not a text input", inputNode_->path()));
        inputNode_->textInput = std::make_unique<TextInputComponent>();
    }
    InFid = inputNode_->textInput.get();
    context.method("saveName", [this] { saveName(); });
}

void EditorName::link(Scene& scene, std::vector<std::string>& errors) {
    Nav = scene.require<Navigation>(errors, *this);
    Loc = scene.require<GlobalLocal>(errors, *this);
}

void EditorName::update(float) {
    // Opening the screen puts the cursor in the input, with the current name to edit.
    const bool shown = panel_->activeInHierarchy();
    // The name is loaded only on the change from hidden to shown; loading it in every frame would
    // overwrite what the player types.
    if (shown && !wasShown_) {
        InFid->value = store_.getString(keys::PlayerName);
        scene_.focus(inputNode_);
    }
    wasShown_ = shown;
    if (const int language = Loc->GlobLoc; isKnownLanguage(language) && language != textsLanguage_) {
        textsLanguage_ = language;
        RoomText->set(texts_.get(title_, language));
        Podt->set(texts_.get(confirm_, language));
        const std::string& placeholder = texts_.get(placeholder_, language);
        if (InFid->placeholder != placeholder) InFid->placeholder = placeholder;
    }
    // A name of spaces alone trims to nothing and hides the button.
    But->setActive(!trimmed(InFid->value).empty());
}

void EditorName::saveName() {
    const std::string_view name = trimmed(InFid->value);
    // Enter in the input does not pass through the button, so the same check is needed here, along
    // with one that the panel is showing.
    if (name.empty() || !panel_->activeInHierarchy()) return;
    store_.setString(keys::PlayerName, name);
    // A value of 1 returns to the profile; 0 means the first name, which opens the main screen and
    // sets the key to 1.
    if (store_.getFloat(keys::StartGame) == 1.0f) {
        Nav->NavigationInt = kScreenProfile;
    } else if (store_.getFloat(keys::StartGame) == 0.0f) {
        Nav->NavigationInt = kScreenMain;
        store_.setFloat(keys::StartGame, 1.0f);
    }
    scene_.focus(nullptr);
}

} // namespace grumb
