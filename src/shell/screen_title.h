#pragma once

#include "ui/controller.h"

#include <string>

namespace grumb {

class ControllerContext;
class GlobalLocal;
struct TextComponent;

// Writes a screen's title into the shared title bar, in the player's language, while the screen (its
// host) is shown. The texts are scene content.
class ScreenTitle : public Controller {
public:
    explicit ScreenTitle(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    GlobalLocal* Loc = nullptr;

private:
    TextComponent* title_;
    std::string russian_;
    std::string english_;
};

} // namespace grumb
