#pragma once

#include "base/geometry.h"
#include "ui/controller.h"

#include <array>

namespace grumb {

class ControllerContext;
class Node;
struct SystemInfo;

// Per-element corrections for one particular screen size: on a 720 × 1600 screen the element takes
// the values of set B, on a screen that is neither 720 wide nor 1600 high those of set A, and when
// only one of the two matches it is left alone.
class Optim_Sreen : public Controller {
public:
    enum class Set { None, A, B };
    static Set setFor(int width, int height);

    explicit Optim_Sreen(ControllerContext& context);
    void update(float dt) override;

    int Resucers = 0;
    bool Stor = false;
    bool Icon = false;

private:
    const SystemInfo& system_;
    Node& node_;
    // The rectangles of Resucers 1..4 in sets A and B: position then size.
    struct Place {
        Vec2 position, size;
    };
    static const std::array<std::array<Place, 2>, 4> kPlaces;
};

} // namespace grumb
