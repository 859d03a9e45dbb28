#pragma once

#include "ui/controller.h"

#include <vector>

namespace grumb {

class ControllerContext;
class Navigation;
class Node;

// Re-shows the owned-section cards once the player has left the fighter list and its details: a
// hidden card does not run, so this is what lets every card apply the list rule afresh on the next
// visit (a fighter unlocked meanwhile then shows in the owned section).
class TrueGrumbs : public Controller {
public:
    explicit TrueGrumbs(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    std::vector<Node*> Grumb;
    int cloop = 0;
    Navigation* Nav = nullptr;
};

} // namespace grumb
