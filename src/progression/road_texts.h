#pragma once

#include "ui/controller.h"
#include "ui/text_table.h"

namespace grumb {

class ControllerContext;
class GlobalLocal;
struct TextComponent;

// The trophy road's captions in the player's language: the road widget's title and the buttons of
// the coin, bonus and new-fighter panels.
class RoadTexts : public Controller {
public:
    explicit RoadTexts(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    GlobalLocal* Loc = nullptr;

private:
    const TextTable& texts_;
    TextComponent* title_;
    TextComponent* maniButton_;
    TextComponent* bonusButton_;
    TextComponent* fighterButton_;
    TextId titleText_, claimText_, fighterText_;
    int textsLanguage_ = -1; // the language the fixed texts were last set in
};

} // namespace grumb
