#pragma once

#include "support/game_fixture.h"

#include <string>
#include <vector>

namespace grumb::testing {

// The opening's tap area and the power-point panel's skip button.
inline constexpr const char* kTapArea = "Canvas/BoxOpening/But";
inline constexpr const char* kSkipButton = "Canvas/BoxOpening/Lpoint/Skip";

// A fighter the test profile owns, with its power points and level.
struct OwnedFighter {
    std::string id;
    float received = 0.0f; // "MAXopet"
    float held = 0.0f;     // "RealOpet"
    float level = 1.0f;
    float star = 0.0f;
};

// A named English player owning exactly these fighters (the first starting fighter too, unless listed
// with other values), with the season index the game forces at start.
GameFixture::Prepare playerOwning(std::vector<OwnedFighter> fighters, int luck = 0);

// Steps frames until the power-point candidate list is complete and the load panel is gone.
void waitForCandidates(GameFixture& game);

// Starts a box (1), big box (2) or mega box (3) opening whose roll lands in the middle of the range of
// `rewardKind` (1 power points, 2..7 a new fighter of that tier, 8 a star reward) on the current chances.
void startOpening(GameFixture& game, int kind, float rewardKind);

// Whether the tap area takes a tap now (shown, not covered, no count-up or reveal running).
bool readyForTap(GameFixture& game);

// Taps the tap area as soon as it takes a tap (the count-up and the reveal have finished).
void tapWhenReady(GameFixture& game);

// Taps through an opening from its closed box to its summary.
void openToSummary(GameFixture& game);
// Taps through an opening from its closed box to its end.
void openToTheEnd(GameFixture& game);

} // namespace grumb::testing
