/*
 * Keeps a fixed set of captions in the language GlobalLocal currently holds. The constructor pairs
 * each text component with its text id from one table, so a new caption takes a table row, a
 * larger array size and a matching scene field. link must have found GlobalLocal before update
 * reads it.
 */
#include "fighters/local_profil.h"

#include "base/ids.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

namespace grumb {

namespace {
// Each caption field and the id of its text.
constexpr std::array<std::pair<const char*, const char*>, 11> kCaptions = {{
    {"NicRPG", "profile.name_color"},
    {"Box", "profile.stat_boxes"},
    {"BigBox", "profile.stat_big_boxes"},
    {"MegaBox", "profile.stat_mega_boxes"},
    {"Capsul", "profile.stat_capsules"},
    {"Mani", "profile.stat_coins"},
    {"Gem", "profile.stat_gems"},
    {"Jeton", "profile.stat_tokens"},
    {"StarJeton", "profile.stat_star_tokens"},
    {"Min", "profile.min"},
    {"NameMenu", "profile.title"},
}};
} // namespace

LocalProfil::LocalProfil(ControllerContext& context) : texts_(context.texts()) {
    for (const auto& [field, id] : kCaptions) captions_.push_back({&context.text(field), context.textId(id)});
}

void LocalProfil::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, *this);
}

void LocalProfil::update(float) {
    // With an unknown language the captions keep their last text.
    if (!isKnownLanguage(Loc->GlobLoc)) return;
    for (const Caption& c : captions_) c.text->set(texts_.get(c.id, Loc->GlobLoc));
}

} // namespace grumb
