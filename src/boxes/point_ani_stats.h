#pragma once

#include "platform/timers.h"
#include "ui/controller.h"

#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class Node;
class PointGrumb;
struct Services;

// The count-up of a power-point item and its sounds, driven by the power-point panel's animation: the
// points go into the shown fighter one by one, so a whole item takes about a second whatever its size.
class PointAniStats : public Controller {
public:
    explicit PointAniStats(ControllerContext& context);
    ~PointAniStats() override;
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // Animation events of the power-point panel.
    void PoinsStarts();
    void skipBottonActiv();
    void AudioSfx();
    void ClipSpash();
    // Arms the level-ready sound for this item: it plays once if the bar is full after the count-up.
    void ArmLevelSound();

    bool counting() const;

private:
    void countOne();

    Services& services_;
    PointGrumb* points_ = nullptr;
    // Sounds: 0 panel splash, 1 effect, 2 count click, 3 level ready.
    std::vector<std::string> Clips;
    Timers::Handle routine_ = 0;
};

} // namespace grumb
