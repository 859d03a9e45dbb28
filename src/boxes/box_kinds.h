#pragma once

#include <array>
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

// A fighter with this many power points in total is fully levelled and receives nothing more.
inline constexpr float kFullyLevelled = 1410.0f;

// The picture of an empty portrait slot; never a fighter.
inline constexpr std::string_view kPlaceholderPortrait = "StarLvl";

// Whole numbers drawn with both ends included.
struct IntRange {
    int lo = 0;
    int hi = 0;
};

// What tells the box, the big box and the mega box apart.
struct BoxKind {
    int firstStage = 0;   // `Taps` when the opening starts (closed box)
    int coinStage = 0;    // `Taps` once the box has burst open
    IntRange coins;       // `Gold`
    float experience = 0; // added to "Opet"
    int pickLimit = 0;    // fighters the distributor picks for power points
};

// Box kinds 1..3; nullptr for any other kind.
const BoxKind* boxKind(int kind);

// Unlock rates of a new fighter of a tier (1..7): passive tokens and coins per minute.
struct UnlockRates {
    float tokens = 0.0f;
    float coins = 0.0f; // 0 = the fighter gets no coin income key
};
UnlockRates unlockRates(int tier);

// What a star reward writes for a fighter of a tier (1..7): its rates at level 10.
struct StarRates {
    float tokens = 0.0f;
    float coins = 0.0f;
    float gems = 0.0f;
};
StarRates starRates(int tier);

// Card background of a tier for the summary cards ("НачаГрумбер" ...); empty outside 1..7.
std::string_view cardBackground(int tier);
// Big-panel background of a tier ("НачаГрумберПолное" ...); empty outside 1..7.
std::string_view panelBackground(int tier);

} // namespace grumb::boxes
