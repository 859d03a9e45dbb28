#pragma once

#include "ui/controller.h"
#include "ui/text_table.h"

#include <vector>

namespace grumb {

class ControllerContext;
class GlobalLocal;
struct TextComponent;

// Captions that never change but for the language: each text element of "Texts" shows the text of the
// id at the same place in "Ids", written again whenever the player's language changes.
class FixedTexts : public Controller {
public:
    explicit FixedTexts(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    GlobalLocal* Loc = nullptr;

private:
    const TextTable& texts_;
    std::vector<TextComponent*> targets_;
    std::vector<TextId> ids_;
    int shownLanguage_ = 0;
};

} // namespace grumb
