/*
 * Keeps the settings panel's texts in the current language. The constructor pairs each text
 * component with its text id, and update rewrites them all when GlobalLocal's language changes.
 * The disclaimer and the policy pointer are handled apart, because they are composed with the
 * licensor's name and address from the settings. link has to run before update or ContentPolicy,
 * as both read the language through Loc.
 */
#include "shell/setings_local.h"

#include "base/ids.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "shell/global_local.h"
#include "shell/setings.h"
#include "ui/controller_context.h"
#include "ui/markup.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

#include <array>

namespace grumb {

namespace {
// Entry i belongs to element i of the field Song, so this order has to follow the scene's list.
// The on and off texts appear twice because they fill separate elements.
constexpr std::array<const char*, 6> kSongTexts = {"settings.music", "settings.effects", "settings.on",
                                                   "settings.off",   "settings.on",      "settings.off"};
// Each pair is the scene field of a text component, then the id of the text it shows.
constexpr std::array<std::pair<const char*, const char*>, 9> kCaptions = {{
    {"Locas", "settings.language"},
    {"FanPoli", "settings.content_policy"},
    {"Run", "settings.go"},
    {"Name", "settings.content_policy_title"},
    {"LocPrub", "settings.language_panel"},
    {"politic", "settings.privacy_policy"},
    {"TelegaError", "settings.report_error"},
    {"English", "settings.english"},
    {"Russian", "settings.russian"},
}};
} // namespace

SetingsLocal::SetingsLocal(ControllerContext& context)
    : services_(context.services), texts_(context.texts()), disclaimer_(nullptr), pointer_(nullptr),
      go_(&context.node("Go")), disclaimerText_(context.textId("settings.disclaimer")),
      pointerText_(context.textId("settings.policy_pointer")) {
    const std::vector<Node*> songs = context.nodeList("Song");
    if (songs.size() != kSongTexts.size()) context.error("field Song: needs the six music and effects texts");
    for (size_t i = 0; i < songs.size() && i < kSongTexts.size(); ++i) {
        if (!songs[i]->text) {
            context.error(fmt::format("field Song: node \"{}\" has no text", songs[i]->path()));
            // The remaining elements are still checked, so one load reports every element that
            // lacks a text.
            continue;
        }
        captions_.push_back({songs[i]->text.get(), context.textId(kSongTexts[i])});
    }
    for (const auto& [field, id] : kCaptions) captions_.push_back({&context.text(field), context.textId(id)});
    const std::vector<Node*> infor = context.nodeList("Infor");
    // The disclaimer, the pointer and its node are set together or stay null together, which is
    // why update tests disclaimer_ alone.
    if (infor.size() == 2 && infor[0]->text && infor[1]->text) {
        disclaimer_ = infor[0]->text.get();
        pointer_ = infor[1]->text.get();
        pointerNode_ = infor[1];
    } else {
        context.error("field Infor: needs the disclaimer and the policy pointer texts");
    }
    context.method("ContentPolicy", [this] { ContentPolicy(); });
    // Both composed texts are built in this one buffer, one after the other, so its memory is
    // reused.
    composed_.reserve(512);
}

void SetingsLocal::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, *this);
}

// English falls back to the general address when no English one is configured. With any language
// other than these two the button does nothing.
void SetingsLocal::ContentPolicy() {
    const Settings& settings = services_.settings;
    if (Loc->GlobLoc == kRussian)
        openAddress(services_, settings.contentPolicyUrl);
    else if (Loc->GlobLoc == kEnglish)
        openAddress(services_,
                    settings.contentPolicyUrlEn.empty() ? settings.contentPolicyUrl : settings.contentPolicyUrlEn);
}

void SetingsLocal::update(float) {
    const int language = Loc->GlobLoc;
    if (!isKnownLanguage(language)) return;
    if (language != textsLanguage_) {
        // The remembered language starts at -1, so the first known language fills the captions.
        textsLanguage_ = language;
        for (const Caption& c : captions_) c.text->set(texts_.get(c.id, language));
    }
    // The two texts with the licensor's name and address are composed when the language changes.
    if (language == shownLanguage_ || !disclaimer_) return;
    shownLanguage_ = language;
    // The settings are read here only when the language changes; a later change to them would not
    // show before the next switch.
    const Settings& settings = services_.settings;
    // Follows the same choice as ContentPolicy, so that the address shown is the one the button
    // opens. Keep the two in step.
    const std::string& url = language == kEnglish && !settings.contentPolicyUrlEn.empty() ? settings.contentPolicyUrlEn
                                                                                          : settings.contentPolicyUrl;
    // The name and the address come from the settings file: their markup characters are shown as typed.
    std::string licensor;
    appendEscapedMarkup(licensor, settings.licensorName);
    std::string shownUrl;
    appendEscapedMarkup(shownUrl, url);
    composed_.clear();
    texts_.format(composed_, disclaimerText_, language, {licensor});
    disclaimer_->set(composed_);
    // Without a configured page neither the pointer to it nor its button is shown.
    go_->setActive(!url.empty());
    if (pointerNode_) pointerNode_->setActive(!url.empty());
    composed_.clear();
    // The order of the arguments counts: the licensor first, then the address.
    texts_.format(composed_, pointerText_, language, {licensor, shownUrl});
    pointer_->set(composed_);
}

} // namespace grumb
