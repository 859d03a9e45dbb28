/*
 * Holds the fixed tables for box contents and star rates behind two lookups that check their
 * range.
 */
#include "boxes/box_kinds.h"

#include <array>

namespace grumb::boxes {

namespace {

constexpr std::array<IntRange, 2> kBoxPoints = {{{3, 15}, {3, 15}}};
constexpr std::array<IntRange, 3> kBigBoxPoints = {{{5, 20}, {5, 20}, {5, 45}}};
constexpr std::array<IntRange, 5> kMegaBoxPoints = {{{10, 29}, {10, 29}, {10, 44}, {10, 44}, {10, 78}}};

// Rows follow kinds 1 to 3, since `boxKind` indexes by kind minus one. In the mega box row the
// coins come at `Taps` 7 and the five point items at 6 down to 2.
constexpr std::array<BoxKind, 3> kKinds = {{
    {4, 3, {10, 35}, 1.0f, kBoxPoints},
    {5, 4, {35, 130}, 3.0f, kBigBoxPoints},
    {8, 7, {86, 325}, 10.0f, kMegaBoxPoints},
}};

// Not the roster's level-10 income: the star reward writes its own rates.
constexpr std::array<StarRates, 7> kStar = {{
    {1.5f, 0.7f, 0.0f},
    {1.8f, 0.9f, 0.0f},
    {2.4f, 1.8f, 0.0f},
    {3.5f, 2.8f, 0.1f},
    {4.2f, 3.6f, 0.5f},
    {5.6f, 5.2f, 1.6f},
    {3.5f, 3.6f, 1.6f},
}};

} // namespace

const BoxKind* boxKind(int kind) {
    return kind >= kBox && kind <= kMegaBox ? &kKinds[static_cast<size_t>(kind - 1)] : nullptr;
}

StarRates starRates(int tier) {
    return tier >= 1 && tier <= 7 ? kStar[static_cast<size_t>(tier - 1)] : StarRates{};
}

} // namespace grumb::boxes
