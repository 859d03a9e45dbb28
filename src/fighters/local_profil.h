#pragma once

#include "ui/controller.h"
#include "ui/text_table.h"

#include <array>
#include <vector>

namespace grumb {

class ControllerContext;
class GlobalLocal;
struct TextComponent;

// The profile screen's captions: the statistics labels, the name-colour button, the title.
class LocalProfil : public Controller {
public:
    explicit LocalProfil(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    GlobalLocal* Loc = nullptr;

private:
    struct Caption {
        TextComponent* text;
        TextId id;
    };
    const TextTable& texts_;
    std::vector<Caption> captions_;
};

} // namespace grumb
