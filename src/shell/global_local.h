#pragma once

#include "platform/profile_store.h"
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
    ProfileStore::KeySlot language_; // the stored language, looked at every frame
    SystemInfo& system_;
    TextComponent* NaimenNavigator;
    const TextTable& texts_;
    TextId listTitle_;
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
    const TextTable& texts_;
    TextId get_, store_, fighters_, daily_, pass_, profile_;
    // The season pass and profile buttons' captions (optional fields).
    TextComponent* passLabel_ = nullptr;
    TextComponent* profileLabel_ = nullptr;
    int textsLanguage_ = -1; // the language the fixed texts were last set in
};

} // namespace grumb
