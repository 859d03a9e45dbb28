#pragma once

#include "platform/profile_store.h"
#include "ui/controller.h"
#include "ui/text_table.h"

#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class Game;
class GlobalLocal;
class Navigation;
class Node;
class ProfileStore;
struct ImageComponent;
struct Services;
struct TextComponent;

// When a player icon unlocks: always, at a player level or a trophy total reached exactly, or once a
// fighter is owned. Read from the scene ("always", "level N", "trophies N", "fighter <FighterId>").
struct IconUnlock {
    enum Kind { Always, Level, Trophies, Fighter } kind = Always;
    float amount = 0.0f;
    std::string activateKey; // the fighter's "Activate" key
};

// Parses one rule; false (with `error` set) when it does not read.
bool parseIconUnlock(std::string_view text, IconUnlock& out, std::string& error);

// The icon grid's unlocks: every frame writes 1 to the flag of each icon whose condition holds and
// shows locked icons dark. An icon's flag key is its element's name.
class IconPrifab : public Controller {
public:
    explicit IconPrifab(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    std::vector<Node*> Icon;
    Game* game = nullptr;
    std::vector<std::string> IconBlack;
    std::vector<std::string> Icons;

private:
    bool holds(size_t icon, float level) const;

    ProfileStore& store_;
    std::vector<IconUnlock> unlocks_;
    // Store slots resolved once: each icon's flag, each fighter rule's "…Activate" key, the level.
    std::vector<ProfileStore::KeySlot> flags_;
    std::vector<ProfileStore::KeySlot> ruleFighters_;
    ProfileStore::KeySlot level_;
    // The picture each icon was last given (one of Icons or IconBlack), so that a steady frame
    // compares pointers, not picture names.
    std::vector<const std::string*> shown_;
    std::vector<ImageComponent*> images_; // each icon's image, found once
    // What the last check saw: the level's and the trophies' bits, and the changes of the flags and
    // rule fighters' keys.
    struct Inputs {
        uint32_t level = 0;
        uint32_t trophies = 0;
        uint64_t changes = 0;
        bool operator==(const Inputs&) const = default;
    };
    ProfileStore::WatchGroup watched_ = 0;
    Inputs checkedInputs_;
    bool checked_ = false;
};

// The icon choice: its 61 buttons choose an unlocked icon, and the chosen icon is shown on the main
// screen and the profile.
class IdIcons : public Controller {
public:
    explicit IdIcons(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The icon buttons: chooses entry `Id` when it is unlocked, otherwise nothing.
    void ButIcons(int Id);

    std::vector<ImageComponent*> Global;
    std::vector<Node*> Sprit;
    Navigation* Navig = nullptr;
    GlobalLocal* Local = nullptr;
    std::string Clip;

private:
    Services& services_;
    ProfileStore::KeySlot chosen_;
    const TextTable& texts_;
    TextComponent* tex;
    TextId title_;
};

} // namespace grumb
