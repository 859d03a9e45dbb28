#pragma once

#include "main_screen_session.h"

#include <string>
#include <vector>

namespace grumb::bench {

// The way to each screen from the main screen by its real buttons, and back.
struct Route {
    const char* name;
    std::vector<std::string> taps; // from the main screen
    int backs;                     // back-button taps that lead home again
};

// main, fighter list, fighter details, store, box info, pass, profile, icon choice, name entry,
// colour choice, daily rewards.
const std::vector<Route>& screenRoutes();

// Taps along `route` to its screen, `settleFrames` frames after each tap. Empty when it got there;
// otherwise why not. `frames` counts the frames stepped.
std::string goTo(MainScreenSession& main, const Route& route, int settleFrames, int64_t& frames);
// Taps the back button as often as `route` needs to lead home.
std::string goHome(MainScreenSession& main, const Route& route, int settleFrames, int64_t& frames);

} // namespace grumb::bench
