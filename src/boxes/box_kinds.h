#pragma once

#include <span>
#include <string_view>

namespace grumb::boxes {

// The kinds of opening, as written into `OpBox`.
inline constexpr int kNoBox = 0;
inline constexpr int kBox = 1;
inline constexpr int kBigBox = 2;
inline constexpr int kMegaBox = 3;
inline constexpr int kCapsule = 4;

// Reward kind codes of an opening (`TipLutta`).
inline constexpr float kRewardNone = 0.0f;
inline constexpr float kRewardPowerPoints = 1.0f;
inline constexpr float kRewardStar = 8.0f;
// A code 2..7 is a new fighter of that tier.
inline constexpr bool isNewFighterReward(float kind) {
    return kind >= 2.0f && kind <= 7.0f;
}

// The picture of an empty portrait slot; never a fighter.
inline constexpr std::string_view kPlaceholderPortrait = "StarLvl";

// Whole numbers drawn with both ends included.
struct IntRange {
    int lo = 0;
    int hi = 0;
    constexpr bool operator==(const IntRange&) const = default;
};

// What tells the box, the big box and the mega box apart.
struct BoxKind {
    int firstStage = 0;   // `Taps` when the opening starts (closed box)
    int coinStage = 0;    // `Taps` once the box has burst open
    IntRange coins;       // `Gold`
    float experience = 0; // added to "Opet"
    // The points of each power-point item, in the order the taps reveal them; the item of slot i is
    // shown at `Taps` == coinStage - 1 - i. The last item of the box and the big box stands in for the
    // reward item when the reward is power points.
    std::span<const IntRange> pointItems;
};

// Box kinds 1..3; nullptr for any other kind.
const BoxKind* boxKind(int kind);

// The `Taps` of the power-point item in `slot` of a kind.
inline int pointItemStage(const BoxKind& kind, size_t slot) {
    return kind.coinStage - 1 - static_cast<int>(slot);
}

// What a star reward writes for a fighter of a tier (1..7): its rates after the star.
struct StarRates {
    float tokens = 0.0f;
    float coins = 0.0f;
    float gems = 0.0f;
};
StarRates starRates(int tier);

} // namespace grumb::boxes
