#pragma once

#include "ui/controller.h"
#include "ui/text_table.h"

#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class GlobalLocal;
class Node;
struct Services;
struct TextComponent;

// The settings panel's texts in the player's language, and its content-policy button, which opens the
// licensor's page in that language.
class SetingsLocal : public Controller {
public:
    explicit SetingsLocal(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The content-policy button.
    void ContentPolicy();

    GlobalLocal* Loc = nullptr;

private:
    struct Caption {
        TextComponent* text;
        TextId id;
    };
    Services& services_;
    const TextTable& texts_;
    std::vector<Caption> captions_;
    TextComponent* disclaimer_;
    TextComponent* pointer_;
    Node* pointerNode_ = nullptr;
    // The button that opens the content-policy page, shown only while that page is configured.
    Node* go_;
    TextId disclaimerText_, pointerText_;
    int shownLanguage_ = 0;
    std::string composed_;
    int textsLanguage_ = -1; // the language the fixed texts were last set in
};

} // namespace grumb
