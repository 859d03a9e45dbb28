#pragma once

#include "ui/controller.h"

namespace grumb {

class ControllerContext;

// Lays the shown children of its node out in centred rows, in their order, so that the summary's
// cards close up whatever number of them an opening shows.
class SummaryGrid : public Controller {
public:
    explicit SummaryGrid(ControllerContext& context);
    void update(float dt) override;

private:
    int columns_;
    float cellWidth_;
    float cellHeight_;
};

} // namespace grumb
