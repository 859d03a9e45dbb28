#pragma once

namespace grumb {

// The eight drop chances in percent, as the chance calculator publishes them.
struct DropChances {
    float powerPoints = 0.0f;
    float rare = 0.0f;
    float superRare = 0.0f;
    float epic = 0.0f;
    float mythic = 0.0f;
    float legendary = 0.0f;
    float chromatic = 0.0f;
    float star = 0.0f;
    bool operator==(const DropChances&) const = default;
};

// The chances stacked on a scale of one million, star first and power points last, so that one roll
// in [0, 1000001] picks the reward kind of an opening.
struct KindRanges {
    float MinStar = 0.0f;
    float MaxStar = 0.0f;
    float MinChroom = 0.0f;
    float MaxChroom = 0.0f;
    float MinLegendary = 0.0f;
    float MaxLegendary = 0.0f;
    float MinMyfic = 0.0f;
    float MaxMyfic = 0.0f;
    float MinEpic = 0.0f;
    float MaxEpic = 0.0f;
    float MinSuper = 0.0f;
    float MaxSuper = 0.0f;
    float MinRare = 0.0f;
    float MaxRare = 0.0f;
    float MinPoin = 0.0f;
    float MaxPoin = 0.0f;
};

// The highest roll an opening can draw; the ranges end just below a million, so the top rolls give no kind.
inline constexpr float kHighestRoll = 1000001.0f;

KindRanges stackRanges(const DropChances& chances);

// The reward kind a roll lands on. Ranges include both ends; where two touch, the rarer kind wins, and
// chromatic wins against star. A roll in no range keeps `current`.
float kindForRoll(const KindRanges& ranges, float roll, float current);

} // namespace grumb
