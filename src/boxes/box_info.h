#pragma once

#include "boxes/kind_ranges.h"
#include "ui/controller.h"
#include "ui/text_table.h"

#include <array>

#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class GlobalLocal;
class Navigation;
class Node;
class ShansVapodaniy;
struct ImageComponent;
struct TextComponent;

// The chance list of a box kind (1..3) in a language, with the live percentages filled into the text
// `list` of the tables ("box_info.chances.box": a label and a grey percentage per reward kind, the
// entries kept apart by runs of spaces).
void appendBoxChances(std::string& out, const TextTable& texts, TextId list, int language, const DropChances& chances);
// The capsule's fixed chance list ("box_info.chances.capsule").
void appendCapsuleChances(std::string& out, const TextTable& texts, TextId list, int language);

// The box information panel (screen 6): its title, the description of the box chosen with `BoxId`, and
// that box's chances. It also shows the chosen box's picture and marks its tab, and gives the chance
// list the width at which each entry starts its own line in the language shown.
class localBoxInfor : public Controller {
public:
    explicit localBoxInfor(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    Navigation* Navig = nullptr;
    GlobalLocal* Local = nullptr;
    ShansVapodaniy* Proz = nullptr;
    TextComponent* Inform1;
    TextComponent* Inform2;
    TextComponent* Rrandom;

private:
    float Lain = 0.0f;
    Node* chanceList_;
    ImageComponent* boxPicture_;
    std::vector<std::string> boxPictures_;
    std::vector<Node*> tabMarks_;
    std::vector<float> chanceWidths_;
    const TextTable& texts_;
    TextId title_, boxChances_, capsuleChances_;
    std::array<TextId, 4> descriptions_{};
    std::string chances_;
    int shownBox_ = 0;
    int shownLanguage_ = 0;
    DropChances shownChances_;
};

// A box tab: chooses the box that the information screen shows (1 box, 2 big box, 3 mega box, 4 capsule).
class IdBoxes : public Controller {
public:
    explicit IdBoxes(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float) override {}

    void IdBoxe(int Id);

    Navigation* Nav = nullptr;
};

} // namespace grumb
