/*
 * Turns button presses and clip callbacks into a few small state numbers, which update applies
 * every frame to the switches, the volumes, the sliding clip and the inner panels. The button
 * methods do not touch the nodes themselves; they change Id, activ, activPolitic or
 * activLocalPanel, and the sound switches and the language are also written to the profile store.
 * Web pages go through openAddress, which SetingsLocal uses too. SongClips is independent of the
 * panel and just passes a clip name on to the effects player.
 */
#include "shell/setings.h"

#include "base/ids.h"
#include "core/keys.h"
#include "core/sound.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/system_info.h"
#include "shell/global_local.h"
#include "ui/animation.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

namespace grumb {

namespace {
constexpr int kOn = 0;
constexpr int kOff = 1;
// A press adds one to the switch, so pressing while off (1) gives 2, which the next update turns
// back into 0.
constexpr int kWrap = 2;

// A wrong number of elements is reported, yet both entries are still filled: a missing one falls
// back to the field's single node, and elements after the second are ignored.
std::array<Node*, 2> pair(ControllerContext& context, std::string_view field) {
    std::array<Node*, 2> out{};
    const std::vector<Node*> nodes = context.nodeList(field);
    if (nodes.size() != 2) context.error(fmt::format("field {}: needs the \"on\" and \"off\" elements", field));
    for (size_t i = 0; i < 2; ++i) out[i] = i < nodes.size() ? nodes[i] : &context.node(field);
    return out;
}
} // namespace

// rfind with position 0 tests the start of the text only. The comparison is case-sensitive, and an
// empty address fails it, so that ends in the warning as well.
void openAddress(Services& services, const std::string& url) {
    // Only web pages: an address from the settings file never starts another kind of program.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        services.log.warning(fmt::format("not opening \"{}\": only http:// and https:// addresses are opened", url));
        return;
    }
    if (services.system.openUrl)
        services.system.openUrl(url);
    else
        services.log.info("open address: " + url);
}

Setings::Setings(ControllerContext& context)
    : services_(context.services), store_(context.services.store), language_(store_.slot(keys::Local)),
      SongSfx(pair(context, "SongSfx")), Song(pair(context, "Song")), Ani(&context.node("Ani")),
      Bloc(&context.node("Bloc")), LocButtonSprit(context.stringList("LocButtonSprit")),
      PoliticContent(&context.node("PoliticContent")), LocalPanel(&context.node("LocalPanel")),
      Privacy(&context.node("Privacy")), Report(&context.node("Report")) {
    // A page that is not configured is not offered.
    Privacy->setActive(!services_.settings.privacyPolicyUrl.empty());
    Report->setActive(!services_.settings.channelUrl.empty());
    const std::vector<Node*> buttons = context.nodeList("LocButton");
    // A button that is missing or has no image leaves its entry null, and update then leaves both
    // language pictures alone.
    for (size_t i = 0; i < buttons.size() && i < 2; ++i) {
        LocButton[i] = buttons[i]->image.get();
        if (!LocButton[i]) context.error(fmt::format("field LocButton: node \"{}\" has no image", buttons[i]->path()));
    }
    if (buttons.size() != 2) context.error("field LocButton: needs the two language buttons");
    if (LocButtonSprit.size() != 2) context.error("pictures LocButtonSprit: needs the normal and the selected picture");
    if (!Bloc->image) context.error(fmt::format("field Bloc: node \"{}\" has no image", Bloc->path()));
    // The panel's clips for closed, opening, open and closing.
    const std::vector<std::string> clips = context.stringList("Clips");
    if (clips.size() != clips_.size()) context.error("value Clips: needs the closed, opening, open and closing clips");
    // The position in clips_ is the value of activ that plays the clip: 0 closed, 1 opening, 2
    // open, 3 closing.
    for (size_t i = 0; i < clips.size() && i < clips_.size(); ++i) clips_[i] = clips[i];
    // The store is read just once here. From then on Id decides what is shown and heard, and
    // changes are written back to the store.
    Id[0] = store_.getInt(keys::Song);
    Id[1] = store_.getInt(keys::SongSfx);
    context.methodInt("Songs", [this](int id) { Songs(id); });
    context.method("Setion", [this] { Setion(); });
    context.methodInt("animt", [this](int id) { animt(id); });
    context.methodInt("polCont", [this](int tr) { polCont(tr); });
    context.methodInt("LocasPanels", [this](int id) { LocasPanels(id); });
    context.method("PrivatePolicy", [this] { PrivatePolicy(); });
    context.method("TelegramUrl", [this] { TelegramUrl(); });
}

void Setings::link(Scene& scene, std::vector<std::string>& errors) {
    GlobasLocas = scene.require<GlobalLocal>(errors, *this);
}

// Id counts from 0 while the buttons pass 1 and 2, hence the subtraction. The raw count is stored
// at once, even a 2; update then corrects both Id and the store.
void Setings::Songs(int id) {
    if (id != 1 && id != 2) return;
    int& state = Id[static_cast<size_t>(id - 1)];
    state += 1;
    store_.setInt(id == 1 ? keys::Song : keys::SongSfx, state);
}

void Setings::Setion() {
    if (activ == 0)
        activ = 1;
    else if (activ == 2)
        activ = 3;
}

// Completes the cycle that Setion starts: a press takes 0 to 1, the opening clip's end gives 2, a
// press gives 3, the closing clip's end gives 0. Without these calls activ would stay at 1 or 3,
// where Setion ignores presses.
void Setings::animt(int id) {
    activ = id;
}

void Setings::polCont(int tr) {
    if (tr == 0)
        activPolitic = 1;
    else if (tr == 1)
        activPolitic = 0;
}

void Setings::LocasPanels(int id) {
    if (id == 0) {
        activLocalPanel = 1;
    } else if (id == 1 || id == 2) {
        activLocalPanel = 0;
        const int language = id == 2 ? kRussian : kEnglish;
        // Both places have to change together: update picks the button pictures from the stored
        // value, while text controllers such as ScreenTitle and SetingsLocal follow GlobLoc.
        store_.setInt(keys::Local, language);
        GlobasLocas->GlobLoc = language;
    }
}

void Setings::PrivatePolicy() {
    openAddress(services_, services_.settings.privacyPolicyUrl);
}

void Setings::TelegramUrl() {
    openAddress(services_, services_.settings.channelUrl);
}

// Any state other than on or off leaves both indicators as they were.
void Setings::showSwitch(int state, const std::array<Node*, 2>& indicators) {
    if (state == kOn) {
        indicators[0]->setActive(true);
        indicators[1]->setActive(false);
    } else if (state == kOff) {
        indicators[0]->setActive(false);
        indicators[1]->setActive(true);
    }
}

void Setings::playPanelClip() {
    // animt stores whatever number it is given, so the range is checked before activ is used as an
    // index.
    if (activ < 0 || static_cast<size_t>(activ) >= clips_.size()) return;
    const std::string& clip = clips_[static_cast<size_t>(activ)];
    // A clip keeps playing while it is the one asked for; asking again does not restart it.
    const AnimationPlayerComponent* player = Ani->animation.get();
    if (player && player->current && player->current->name == clip) return;
    playClip(*Ani, clip);
}

void Setings::update(float) {
    // Only the stored values are forced to off; Id is left alone, so the switches still respond to
    // presses during the session.
    if (services_.system.developmentBuild) {
        store_.setInt(keys::Song, kOff);
        store_.setInt(keys::SongSfx, kOff);
    }
    // Has to come before the switches and volumes are applied, since those skip a 2 and would keep
    // the old state for a frame.
    for (size_t i = 0; i < Id.size(); ++i) {
        if (Id[i] != kWrap) continue;
        Id[i] = kOn;
        store_.setInt(i == 0 ? keys::Song : keys::SongSfx, kOn);
    }
    // The development build stays silent whatever the switches show.
    const bool silent = services_.system.developmentBuild;
    // The field names are crossed: SongSfx holds the indicators of the music switch (Id[0]) and
    // Song those of the effects switch (Id[1]).
    showSwitch(Id[0], SongSfx);
    if (Id[0] == kOn || Id[0] == kOff) services_.audio.setMusicVolume(Id[0] == kOn && !silent ? 1.0f : 0.0f);
    showSwitch(Id[1], Song);
    if (Id[1] == kOn || Id[1] == kOff) services_.audio.setEffectsVolume(Id[1] == kOn && !silent ? 1.0f : 0.0f);

    playPanelClip();
    // The image takes pointer hits in every state but closed, so also while the panel is still
    // sliding.
    if (Bloc->image) Bloc->image->raycastTarget = activ != 0;
    PoliticContent->setActive(activPolitic == 1);
    if (LocButton[0] && LocButton[1] && LocButtonSprit.size() == 2) {
        const int language = store_.getInt(language_);
        if (language == kRussian || language == kEnglish) {
            // LocButtonSprit holds the normal picture at 0 and the selected one at 1. For Russian
            // first is 0, so button 0 gets the normal picture and button 1 the selected one;
            // button 0 is therefore English and button 1 Russian.
            const size_t first = language == kRussian ? 0 : 1;
            if (LocButton[0]->picture != LocButtonSprit[first]) LocButton[0]->picture = LocButtonSprit[first];
            if (LocButton[1]->picture != LocButtonSprit[1 - first]) LocButton[1]->picture = LocButtonSprit[1 - first];
        }
    }
    LocalPanel->setActive(activLocalPanel != 0);
}

SongClips::SongClips(ControllerContext& context) : services_(context.services) {
    context.methodCall("Clip", [this](const MethodCall& call) { Clip(call.textArg); });
}

void SongClips::Clip(const std::string& clip) {
    if (!clip.empty()) playEffect(services_, clip);
}

} // namespace grumb
