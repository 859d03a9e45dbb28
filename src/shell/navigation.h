#pragma once

#include "ui/controller.h"

namespace grumb {

class ControllerContext;

// Screen navigation: `NavigationInt` holds the current screen, which any controller may set.
class Navigation : public Controller {
public:
    explicit Navigation(ControllerContext& context);
    void update(float dt) override;

    int NavigationInt = 0;
    int Loading = 0;
};

} // namespace grumb
