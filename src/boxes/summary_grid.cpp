/*
 * Places the active children of its node in rows centred on the origin, again on each frame. It
 * counts them first, because the row total and the length of the last row decide every position.
 */
#include "boxes/summary_grid.h"

#include "ui/controller_context.h"
#include "ui/node.h"

#include <algorithm>

namespace grumb {

SummaryGrid::SummaryGrid(ControllerContext& context)
    : columns_(std::max(1, context.integer("Columns", 3))), cellWidth_(context.number("CellWidth", 210.0f)),
      cellHeight_(context.number("CellHeight", 270.0f)) {}

void SummaryGrid::update(float) {
    int shown = 0;
    for (const auto& child : host->children()) shown += child->active ? 1 : 0;
    const int rows = (shown + columns_ - 1) / columns_;
    int index = 0;
    for (const auto& child : host->children()) {
        if (!child->active) continue;
        const int row = index / columns_;
        // Five cards in three columns: the second row holds two, at x -105 and 105, and the rows
        // lie at y 135 and -135.
        const int inRow = std::min(columns_, shown - row * columns_);
        const int column = index % columns_;
        const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * cellWidth_;
        const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * cellHeight_;
        child->setPosition({x, y});
        ++index;
    }
}

} // namespace grumb
