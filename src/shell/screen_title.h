#pragma once

#include "ui/controller.h"
#include "ui/text_table.h"

#include <string>

namespace grumb {

class ControllerContext;
class GlobalLocal;
struct TextComponent;

// Writes a screen's title into the shared title bar, in the player's language, while the screen (its
// host) is shown. The scene names the title's text id under "title".
class ScreenTitle : public Controller {
public:
    explicit ScreenTitle(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    GlobalLocal* Loc = nullptr;

private:
    TextComponent* title_;
    const TextTable& texts_;
    TextId text_;
    int textsLanguage_ = -1; // the language the fixed texts were last set in
};

} // namespace grumb
