#pragma once

namespace grumb {

class Node;

// How the fighter cards sit around the list's vertical axis: in columns spaced by an angle, several
// cards to a column, on a ring of the given radius seen from a fixed distance (canvas units).
struct CarouselShape {
    float radius = 540.0f;
    float columnDegrees = 24.0f;
    int rows = 3;
    float rowSpacing = 316.0f;
    float viewDistance = 1400.0f;
    // Cards turned further than this from the viewer are not drawn (their "Face" is hidden).
    float hiddenBeyondDegrees = 80.0f;
    // On screens taller than the rows need, the rows spread over the height, and the whole ring
    // (cards, radius) grows with them, up to this factor.
    float maxGrowth = 1.0f;
};

// Places the shown children of `list` around the ring, in child order, column by column from the
// top: each card's angle is its column's angle minus the list's turn, which moves it sideways, turns
// it (a horizontal squash) and shrinks it with distance. Cards facing away hide their "Face" child.
// `areaHeight` is the height the rows may use (canvas units); 0 keeps the shape's own spacing.
void arrangeCarousel(Node& list, const CarouselShape& shape, float areaHeight = 0.0f);

} // namespace grumb
