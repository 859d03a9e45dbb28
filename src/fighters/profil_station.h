#pragma once

#include "core/keys.h"
#include "ui/controller.h"

#include <array>

namespace grumb {

class ControllerContext;
class ProfileStore;

// The player profile. Owns the eight live statistics counters: loaded once when created, raised
// directly by many controllers, and written back at the end of every frame, after every controller
// has stepped, so that a counter lands in the same saved frame as the change it counts.
class ProfilStation : public Controller {
public:
    explicit ProfilStation(ControllerContext& context);
    void update(float dt) override;
    void lateUpdate() override;

    // 0 boxes, 1 big boxes, 2 mega boxes, 3 capsules, 4 coins, 5 gems, 6 tokens earned, 7 star tokens bought.
    std::array<float, keys::kStatisticsCount> StatiProgres{};

private:
    ProfileStore& store_;
};

} // namespace grumb
