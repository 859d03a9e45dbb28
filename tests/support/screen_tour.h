#pragma once

#include "support/game_fixture.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace grumb::testing {

// A screen of the render checks' tour: how to reach it from the main screen (or, for `newPlayer`,
// from a new player's name entry).
struct TourScreen {
    std::string name;
    std::function<void(GameFixture&)> reach;
    bool newPlayer = false;
};

// Every screen and overlay a player meets, each reached by taps from the main screen.
std::vector<TourScreen> screenTour();

// The output sizes the checks run at: phones, a small phone and a landscape window (whose game is
// drawn in its portrait frame).
std::vector<std::pair<int, int>> tourSizes();

// Sets the session's screen to the portrait frame of a `width` x `height` output and returns the
// frame's width in pixels.
int frameScreen(GameFixture& game, int width, int height);

} // namespace grumb::testing
