#pragma once

#include "ui/controller.h"
#include "ui/text_table.h"

namespace grumb {

class ControllerContext;
class GlobalLocal;
class Navigation;
class Node;
class ProfileStore;
struct TextComponent;
struct TextInputComponent;

// The name editor: a text input, its captions in both languages, and the confirm button, shown only
// for a non-empty name. The first confirmed name starts normal play.
class EditorName : public Controller {
public:
    explicit EditorName(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The confirm button (and Enter in the input).
    void saveName();

    Navigation* Nav = nullptr;
    GlobalLocal* Loc = nullptr;

private:
    ProfileStore& store_;
    Scene& scene_;
    Node* inputNode_;
    TextInputComponent* InFid;
    TextComponent* RoomText;
    TextComponent* Podt;
    Node* But;
    Node* panel_; // the name entry screen
    const TextTable& texts_;
    TextId title_, confirm_, placeholder_;
    bool wasShown_ = false;
    int textsLanguage_ = -1; // the language the fixed texts were last set in
};

} // namespace grumb
