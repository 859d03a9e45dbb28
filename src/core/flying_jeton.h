#pragma once

#include "base/geometry.h"
#include "ui/controller.h"

namespace grumb {

class Game;
class Node;
class ProfilStation;
struct Services;

// One tapped token: it drifts for a moment, flies to the token counter, and credits the player on
// arrival (two tokens while doubler charges last, using one charge).
class FlyingJeton : public Controller {
public:
    FlyingJeton(Services& services, Node& token, Node& target, Game& game, ProfilStation& stats);
    void update(float dt) override;

    // Launches a freshly created token from the origin of its parent.
    void Moves();
    // One step of the flight to the counter.
    void MovesTarget(float dt);
    // Arrives at once (when too many tokens fly), credited as on a normal arrival.
    void land() {
        if (!finished) arrive();
    }

    float Taps = 0.0f;
    Vec2 Trasslit;
    bool move = false;
    Node* Target;
    Game* Games;
    ProfilStation* Stat;

private:
    void arrive();

    Services& services_;
    Node& token_;
};

} // namespace grumb
