#pragma once

#include "ui/controller.h"
#include "ui/text_table.h"

namespace grumb {

class ControllerContext;
class GlobalLocal;
struct TextComponent;

// The update screen's captions in the player's language.
class UpgraidLocal : public Controller {
public:
    explicit UpgraidLocal(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    GlobalLocal* Loc = nullptr;

private:
    const TextTable& texts_;
    TextComponent* Upd;
    TextComponent* New;
    TextId released_, whatsNew_;
    int textsLanguage_ = -1; // the language the fixed texts were last set in
};

// The network error panel's message and retry caption in the player's language.
class ErrorPanelLocal : public Controller {
public:
    explicit ErrorPanelLocal(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    GlobalLocal* Loc = nullptr;

private:
    const TextTable& texts_;
    TextComponent* title_;
    TextComponent* message_;
    TextComponent* retry_;
    TextId titleText_, messageText_, retryText_;
    int textsLanguage_ = -1; // the language the fixed texts were last set in
};

} // namespace grumb
