/*
 * Lays out the shown children of a list on a ring in one pass. The vertical stretch and the ring's
 * growth come first, then each card gets its position, turn, depth and squash from its column's
 * angle. No state is kept between calls, so a change of turn, height or shown cards needs another
 * call.
 */
#include "fighters/carousel_layout.h"

#include "ui/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace grumb {

namespace {
// The angle in (-180, 180].
float wrapDegrees(float degrees) {
    // fmod keeps the sign, so one correction is enough: 540 gives 180 and stays, -190 becomes 170.
    float a = std::fmod(degrees, 360.0f);
    if (a <= -180.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    return a;
}
} // namespace

void arrangeCarousel(Node& list, const CarouselShape& shape, float areaHeight) {
    const float turn = list.rect.turn;
    const int rows = shape.rows > 0 ? shape.rows : 1;
    const float middleRow = static_cast<float>(rows - 1) * 0.5f;
    // Rows share the height they are given; the ring grows with them, within its limit.
    const float needed = static_cast<float>(rows) * shape.rowSpacing;
    // With the default shape three rows need 948; an area of 1185 gives a spread of 1.25 and a row
    // spacing of 395, while growth stays 1 because maxGrowth is 1.
    const float spread = areaHeight > needed && needed > 0.0f ? areaHeight / needed : 1.0f;
    const float growth = std::clamp(spread, 1.0f, std::max(1.0f, shape.maxGrowth));
    const float rowSpacing = shape.rowSpacing * spread;
    const float radius = shape.radius * growth;
    int slot = 0;
    for (const auto& card : list.children()) {
        // Hidden cards take no slot, so the shown ones close up; with three rows, slot 7 is column
        // 2, row 1.
        if (!card->active) continue;
        const int column = slot / rows;
        const int row = slot % rows;
        ++slot;
        const float angle = wrapDegrees(static_cast<float>(column) * shape.columnDegrees - turn);
        const float radians = angle * std::numbers::pi_v<float> / 180.0f;
        const float facing = std::cos(radians);
        const float depth = radius * (1.0f - facing);
        const float perspective = shape.viewDistance / (shape.viewDistance + depth);
        card->setPosition({radius * std::sin(radians) * perspective,
                           (middleRow - static_cast<float>(row)) * rowSpacing * perspective});
        card->rect.turn = angle;
        // Columns turned away are further back, so that the front column is drawn last.
        card->depth = depth;
        // The face is hidden rather than the card, since an inactive card would lose its slot in
        // the next call.
        const bool visible = std::abs(angle) < shape.hiddenBeyondDegrees;
        card->setScale({visible ? growth * perspective * facing : 0.0f, growth * perspective});
        if (Node* face = card->child("Face")) face->setActive(visible);
    }
}

} // namespace grumb
