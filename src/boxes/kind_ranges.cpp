/*
 * Turns drop chances into adjoining ranges on one number line and looks up the range a roll falls
 * in. The caller stacks first and then passes the result with its roll.
 */
#include "boxes/kind_ranges.h"

namespace grumb {

namespace {
constexpr float kPercentToScale = 10000.0f;

bool within(float roll, float lo, float hi) {
    return roll >= lo && roll <= hi;
}
} // namespace

// A star chance of 0.5 and a chromatic chance of 1 give star 0 to 5000 and chromatic 5000 to
// 15000.
KindRanges stackRanges(const DropChances& p) {
    KindRanges r;
    r.MinStar = 0.0f;
    r.MaxStar = r.MinStar + p.star * kPercentToScale;
    r.MinChroom = r.MaxStar;
    r.MaxChroom = r.MinChroom + p.chromatic * kPercentToScale;
    r.MinLegendary = r.MaxChroom;
    r.MaxLegendary = r.MinLegendary + p.legendary * kPercentToScale;
    r.MinMyfic = r.MaxLegendary;
    r.MaxMyfic = r.MinMyfic + p.mythic * kPercentToScale;
    r.MinEpic = r.MaxMyfic;
    r.MaxEpic = r.MinEpic + p.epic * kPercentToScale;
    r.MinSuper = r.MaxEpic;
    r.MaxSuper = r.MinSuper + p.superRare * kPercentToScale;
    r.MinRare = r.MaxSuper;
    r.MaxRare = r.MinRare + p.rare * kPercentToScale;
    r.MinPoin = r.MaxRare;
    r.MaxPoin = r.MinPoin + p.powerPoints * kPercentToScale;
    return r;
}

// Later tests overwrite earlier ones, so their order is the priority at a shared end: a roll of
// exactly MaxStar, which is also MinChroom, is set to 8 and then to 7.
float kindForRoll(const KindRanges& r, float roll, float current) {
    float kind = current;
    if (within(roll, r.MinPoin, r.MaxPoin)) kind = 1.0f;
    if (within(roll, r.MinRare, r.MaxRare)) kind = 2.0f;
    if (within(roll, r.MinSuper, r.MaxSuper)) kind = 3.0f;
    if (within(roll, r.MinEpic, r.MaxEpic)) kind = 4.0f;
    if (within(roll, r.MinMyfic, r.MaxMyfic)) kind = 5.0f;
    if (within(roll, r.MinLegendary, r.MaxLegendary)) kind = 6.0f;
    if (within(roll, r.MinStar, r.MaxStar)) kind = 8.0f;
    if (within(roll, r.MinChroom, r.MaxChroom)) kind = 7.0f;
    return kind;
}

} // namespace grumb
