#pragma once

#include "ui/controller.h"
#include "ui/text_table.h"

#include <string>

namespace grumb {

class ControllerContext;
class Game;
class Navigation;
class ProfileStore;
struct SystemInfo;
struct TextComponent;

// The language of every text: `GlobLoc` 1 = Russian, 2 = English, stored under "Local". Chosen from the
// system language on the first run. Also writes the fighter-list title.
class GlobalLocal : public Controller {
public:
    explicit GlobalLocal(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    int GlobLoc = 0;
    Game* allGrumb = nullptr;
    Navigation* Navi = nullptr;

    // The language for a system language code: Russian, Ukrainian and Belarusian read Russian.
    static int languageFor(const std::string& systemLanguage);

private:
    ProfileStore& store_;
    SystemInfo& system_;
    TextComponent* NaimenNavigator;
    std::string title_;
};

// The main menu's captions.
class LocalGames : public Controller {
public:
    explicit LocalGames(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    GlobalLocal* Loc = nullptr;

private:
    TextComponent* Rewerds;
    TextComponent* Stor;
    TextComponent* Grumb;
    TextComponent* Dayl;
    // The season pass and profile buttons' captions, from the text tables (optional fields).
    const TextTable& texts_;
    TextComponent* pass_ = nullptr;
    TextComponent* profile_ = nullptr;
    TextId passText_;
    TextId profileText_;
};

} // namespace grumb
