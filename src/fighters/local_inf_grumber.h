#pragma once

#include "fighters/fighter_names.h"
#include "ui/controller.h"
#include "ui/text_table.h"

#include <array>

namespace grumb {

class ControllerContext;
class GlobalLocal;
class InforGrumbers;
struct TextComponent;

// The fighter details screen's texts in the player's language: the captions, the tier label, the
// fighter's class label and display name, the top levels' power caption and the star-pass notice.
class localInfGrumber : public Controller {
public:
    explicit localInfGrumber(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    InforGrumbers* Grumb = nullptr;
    int Layen = 0;
    GlobalLocal* Loc = nullptr;

private:
    const TextTable& texts_;
    FighterTexts fighters_;
    TextComponent* blockTxt_;
    TextId rank_, buyTrophy_, upgrade_, maxPower_, starPass_, firstFighter_, roadFighter_;
    std::array<TextId, 6> tiers_{}; // tiers 2..7
};

} // namespace grumb
