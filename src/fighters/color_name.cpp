/*
 * Shows the player's name in each preview colour and stores the colour whose button is pressed.
 * The constructor checks the colour lists and the preview nodes and reports mistakes as errors,
 * and update recomposes the previews only when the stored name changes.
 */
#include "fighters/color_name.h"

#include "base/ids.h"
#include "core/keys.h"
#include "fighters/profil_station.h"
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
constexpr size_t kColourCount = 12;

// Upper-case digits fail too: "ff8800" passes, "FF8800" does not.
bool sixHexDigits(const std::string& s) {
    if (s.size() != 6) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
} // namespace

ColorName::ColorName(ControllerContext& context)
    : store_(context.services.store), texts_(context.texts()), SelectName(&context.text("SelectName")),
      title_(context.textId("profile.color_title")), colours_(context.stringList("Colors")),
      previews_(context.stringList("PreviewColors")) {
    // A node without text is reported and left out, so the later previews move up one place and
    // the count check below fails as well.
    for (Node* node : context.nodeList("Name")) {
        if (node->text)
            Name.push_back(node->text.get());
        else
            context.error(fmt::format("field Name: node \"{}\" has no text", node->path()));
    }
    if (Name.size() != kColourCount) context.error("field Name: needs the twelve previews");
    if (colours_.size() != kColourCount || previews_.size() != kColourCount)
        context.error("values Colors and PreviewColors: need twelve colours each");
    for (const auto* list : {&colours_, &previews_})
        for (const std::string& c : *list)
            if (!sixHexDigits(c))
                context.error(fmt::format("value \"{}\": a colour is six lower-case hexadecimal digits", c));
    context.methodInt("ColorsName", [this](int id) { ColorsName(id); });
    markup_.reserve(128);
}

void ColorName::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, *this);
    Nav = scene.require<Navigation>(errors, *this);
}

void ColorName::ColorsName(int id) {
    // Ids start at 1, so id 12 takes entry 11. An id outside the list returns before anything is
    // stored or the screen changes.
    if (id < 1 || static_cast<size_t>(id) > colours_.size()) return;
    store_.setString(keys::ColorName, colours_[static_cast<size_t>(id - 1)]);
    Nav->NavigationInt = kScreenProfile;
}

void ColorName::update(float) {
    const std::string& player = store_.getString(keys::PlayerName);
    // The flag forces the first pass: an empty stored name would equal the initial shownName_ and
    // leave the previews unwritten.
    if (!shown_ || player != shownName_) {
        shown_ = true;
        shownName_ = player;
        // Stopping at the shorter list keeps the index valid even when the constructor reported a
        // wrong count.
        for (size_t k = 0; k < Name.size() && k < previews_.size(); ++k) {
            composeColouredName(markup_, previews_[k], player);
            Name[k]->set(markup_);
        }
    }
    if (isKnownLanguage(Loc->GlobLoc)) SelectName->set(texts_.get(title_, Loc->GlobLoc));
}

} // namespace grumb
