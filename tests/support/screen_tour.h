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

// Where the walk stands: which player, language, output size and screen, and the frame's width.
struct TourStop {
    std::string where; // "late ru 720x1280 store", for messages
    int frameWidth = 0;
};

// Builds the real game for every screen of the tour, for a young player (with enough to buy) and a
// late-game one (`lateGamePlayer`), in each of `languages`, at every tour size, reaches the screen
// and calls `check` on it.
void walkTour(const std::vector<std::string>& languages,
              const std::function<void(GameFixture&, const TourStop&)>& check);

} // namespace grumb::testing
