#pragma once

#include "ui/controller.h"

#include <vector>

namespace grumb {

class ControllerContext;
class Node;

// Plays the pass screen's small flourishes from button and animation events.
class AnimationScript : public Controller {
public:
    explicit AnimationScript(ControllerContext& context);
    void update(float) override {}

    // 0: the pass-coin counter's "PassCoinAddsStation" on the first player; other values do nothing.
    void EndAnimation(int Id);

    std::vector<Node*> Animations;
};

} // namespace grumb
