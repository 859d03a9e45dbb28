/*
 * Unlocks player icons and lets the player choose one, in two controllers that meet in the profile
 * store. IconPrifab parses one text rule per icon, tests the rules in update and writes 1 to the
 * flag named after the icon's node. IdIcons reads the flag under its own button's node name, so
 * the names in both lists have to agree for an unlocked icon to be choosable. ButIcons saves the
 * chosen index, and IdIcons::update turns it back into a picture on the Global images.
 */
#include "fighters/player_icons.h"

#include "base/float_bits.h"

#include "base/ids.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/sound.h"
#include "platform/profile_store.h"
#include "platform/services.h"
#include "shell/global_local.h"
#include "shell/navigation.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

#include <charconv>
#include <fmt/format.h>

namespace grumb {

namespace {
// Reads a non-negative int that must fill the whole text: "12x", " 5", "-1", an empty text and a
// number too big for int all fail, and `out` is then left alone.
bool readAmount(std::string_view text, float& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return false;
    out = static_cast<float>(value);
    return true;
}
} // namespace

// Splits at the first space: "trophies 500" gives the kind Trophies and the amount 500, while a
// bare "level" has an empty remainder and fails. `out` is reset first, so nothing of an earlier
// rule survives.
bool parseIconUnlock(std::string_view text, IconUnlock& out, std::string& error) {
    out = IconUnlock{};
    if (text == "always") return true;
    const size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (word == "level" || word == "trophies") {
        out.kind = word == "level" ? IconUnlock::Level : IconUnlock::Trophies;
        if (readAmount(rest, out.amount)) return true;
        error = fmt::format("\"{}\" needs a whole number", text);
        return false;
    }
    if (word == "fighter") {
        out.kind = IconUnlock::Fighter;
        if (const keys::Fighter* f = keys::fighterById(rest)) {
            out.activateKey = f->key(keys::FighterKey::Activate);
            return true;
        }
        error = fmt::format("\"{}\" names no fighter", text);
        return false;
    }
    error = fmt::format("\"{}\" is not always, level N, trophies N or fighter <id>", text);
    return false;
}

IconPrifab::IconPrifab(ControllerContext& context)
    : Icon(context.nodeList("Icon")), IconBlack(context.stringList("IconBlack")), Icons(context.stringList("Icons")),
      store_(context.services.store) {
    for (Node* icon : Icon)
        if (!icon->image) context.error(fmt::format("field Icon: node \"{}\" has no image", icon->path()));
    if (IconBlack.size() != Icon.size() || Icons.size() != Icon.size())
        context.error("pictures Icons and IconBlack: need one colour and one dark picture per icon");
    const std::vector<std::string> rules = context.stringList("Unlocks");
    if (rules.size() != Icon.size()) context.error("value Unlocks: needs one rule per icon");
    for (const std::string& text : rules) {
        IconUnlock rule;
        std::string problem;
        if (!parseIconUnlock(text, rule, problem)) context.error("value Unlocks: " + problem);
        // Pushed even when parsing failed, so that rule i still belongs to icon i.
        unlocks_.push_back(std::move(rule));
    }
    // Surplus rules are dropped and lacking ones become Always, so unlocks_ can be indexed by any
    // icon.
    unlocks_.resize(Icon.size());
}

void IconPrifab::link(Scene& scene, std::vector<std::string>& errors) {
    game = scene.require<Game>(errors, *this);
    for (const Node* icon : Icon) flags_.push_back(store_.slot(icon->name()));
    // A rule of another kind gets a default slot, so that ruleFighters_ can be indexed by icon as
    // well.
    for (const IconUnlock& rule : unlocks_)
        ruleFighters_.push_back(rule.kind == IconUnlock::Fighter ? store_.slot(rule.activateKey)
                                                                 : ProfileStore::KeySlot());
    level_ = store_.slot(keys::PlayerLevel);
    watched_ = store_.watchGroup();
    for (ProfileStore::KeySlot flag : flags_) store_.watch(flag, watched_);
    for (ProfileStore::KeySlot fighter : ruleFighters_) store_.watch(fighter, watched_);
    shown_.assign(Icon.size(), nullptr);
    for (const Node* icon : Icon) images_.push_back(icon->image.get());
}

inline bool IconPrifab::holds(size_t icon, float level) const {
    const IconUnlock& rule = unlocks_[icon];
    switch (rule.kind) {
    case IconUnlock::Always:
        return false; // only written while missing, below
    case IconUnlock::Level:
        // Exact equality: the rule "level 5" holds at 5 and stops holding at 6. The flag written
        // meanwhile stays, as nothing here clears it.
        return level == rule.amount;
    case IconUnlock::Trophies:
        return game->RealTrofei == rule.amount;
    case IconUnlock::Fighter:
        return store_.getInt(ruleFighters_[icon]) > 0;
    }
    return false;
}

void IconPrifab::update(float) {
    if (Icon.empty() || flags_.size() != Icon.size() || unlocks_.size() != Icon.size()) return;
    const float level = store_.getFloat(level_);
    // The unlocks and pictures follow the level, the trophies, the rule fighters and the flags: while
    // none of them changed, neither do they.
    const Inputs inputs{floatBits(level), floatBits(game->RealTrofei), store_.changes(watched_)};
    // checked_ lets the first frame through, when checkedInputs_ does not hold a real check yet.
    if (checked_ && inputs == checkedInputs_) return;
    // The first icon gets its flag here when the store has none, since holds returns false for the
    // kind Always.
    if (!store_.has(flags_.front())) store_.setFloat(flags_.front(), 1.0f);
    for (size_t i = 0; i < Icon.size(); ++i)
        if (holds(i, level) && store_.getFloat(flags_[i]) != 1.0f) store_.setFloat(flags_[i], 1.0f);
    // The first icon keeps the picture it has.
    for (size_t i = 1; i < Icon.size() && i < Icons.size() && i < IconBlack.size(); ++i) {
        ImageComponent* image = images_[i];
        if (!image) continue;
        const std::string& picture = store_.getFloat(flags_[i]) == 1.0f ? Icons[i] : IconBlack[i];
        // Compares the addresses of elements in Icons and IconBlack, so those vectors must not be
        // reallocated or edited in place once updates run.
        if (shown_[i] == &picture) continue;
        shown_[i] = &picture;
        if (image->picture != picture) image->picture = picture;
    }
    // After its own writes, which count as changes of the flags.
    checkedInputs_ = {inputs.level, inputs.trophies, store_.changes(watched_)};
    checked_ = true;
}

IdIcons::IdIcons(ControllerContext& context)
    : Sprit(context.nodeList("Sprit")), Clip(context.string("Clip", "button")), services_(context.services),
      chosen_(context.services.store.slot(keys::IdIconsTaps)), texts_(context.texts()), tex(&context.text("tex")),
      title_(context.textId("profile.choose_icon")) {
    for (Node* node : context.nodeList("Global")) {
        if (node->image)
            Global.push_back(node->image.get());
        else
            context.error(fmt::format("field Global: node \"{}\" has no image", node->path()));
    }
    for (Node* icon : Sprit)
        if (!icon->image) context.error(fmt::format("field Sprit: node \"{}\" has no image", icon->path()));
    context.methodInt("ButIcons", [this](int id) { ButIcons(id); });
}

void IdIcons::link(Scene& scene, std::vector<std::string>& errors) {
    Navig = scene.require<Navigation>(errors, *this);
    Local = scene.require<GlobalLocal>(errors, *this);
}

// Ignores an index outside Sprit and an icon whose flag is not 1, with no sound and no screen
// change. Otherwise the index into Sprit is saved, so reordering that list would change which icon
// a saved profile shows.
void IdIcons::ButIcons(int Id) {
    if (Id < 0 || static_cast<size_t>(Id) >= Sprit.size()) return;
    if (services_.store.getFloat(Sprit[static_cast<size_t>(Id)]->name()) != 1.0f) return;
    services_.store.setInt(keys::IdIconsTaps, Id);
    Navig->NavigationInt = kScreenProfile;
    playEffect(services_, Clip);
}

void IdIcons::update(float) {
    // A chosen entry outside the grid (a damaged profile) shows the first icon.
    int chosen = services_.store.getInt(chosen_);
    if (chosen < 0 || static_cast<size_t>(chosen) >= Sprit.size()) chosen = 0;
    if (!Sprit.empty() && Sprit[static_cast<size_t>(chosen)]->image) {
        // Copies the picture the button has at this moment, so a later change of that picture
        // reaches the Global images on the next update.
        const std::string& picture = Sprit[static_cast<size_t>(chosen)]->image->picture;
        for (ImageComponent* image : Global)
            if (image->picture != picture) image->picture = picture;
    }
    // The title is written while the icon choice is the current screen; the pictures above do not
    // depend on the screen.
    if (Navig->NavigationInt == kScreenIconChoice && isKnownLanguage(Local->GlobLoc))
        tex->set(texts_.get(title_, Local->GlobLoc));
}

} // namespace grumb
