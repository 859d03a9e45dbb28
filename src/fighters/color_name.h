#pragma once

#include "ui/controller.h"
#include "ui/text_table.h"

#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class GlobalLocal;
class Navigation;
class ProfileStore;
struct TextComponent;

// The name-colour choice: previews the player's name in the twelve colours, and its buttons store the
// chosen colour under "ColorName".
class ColorName : public Controller {
public:
    explicit ColorName(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The colour buttons: ids 1..12 store their colour and return to the profile; others do nothing.
    void ColorsName(int id);

    std::vector<TextComponent*> Name;
    GlobalLocal* Loc = nullptr;
    Navigation* Nav = nullptr;

private:
    ProfileStore& store_;
    const TextTable& texts_;
    TextComponent* SelectName;
    TextId title_;
    std::vector<std::string> colours_;  // by id - 1
    std::vector<std::string> previews_; // the colour of each preview entry
    std::string shownName_;
    std::string markup_;
    bool shown_ = false;
};

} // namespace grumb
