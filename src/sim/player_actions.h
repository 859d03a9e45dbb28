#pragma once

#include "boxes/kind_ranges.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace grumb::sim {

class GameRun;
struct PlayStyle;

// What one box opening gave, next to the chances shown when it started.
struct OpeningOutcome {
    int boxKind = 0;   // 1 box, 2 big box, 3 mega box (4 capsule)
    DropChances shown; // the chance calculator's percentages on the frame the opening started
    int rolled = 0;    // the reward kind the roll landed on (0 none, 1 power points, 2..7 tier, 8 star)
    int delivered = 0; // what the summary showed: 0 coins only, 1 power points, 2..7 a fighter, 8 a star
};
using OpeningSink = std::function<void(const OpeningOutcome&)>;

// What an action may use besides the running game.
struct ActionContext {
    GameRun& game;
    const PlayStyle& style;
    const OpeningSink& openings; // may be empty
};

// Presents every pending reward to its end the way a player does: taps the opening until its summary
// closes, claims reward panels, picks a fighter in the power-point picker. Returns false when something
// stayed pending for `maxSeconds` of game time.
bool resolvePending(ActionContext& ctx, float maxSeconds = 180.0f);

// Buys one store offer from the store screen and presents what it starts; false when the store took
// nothing (the player cannot afford it).
bool buyOffer(ActionContext& ctx, const std::string& offer);

// Watches the store's capsule advertisement to its end (waiting out its cool-down) and opens the capsule
// it gives. `rolled` is the capsule's reward code (1 box .. 7 power points), `delivered` the code of the
// reward picture it showed; false when no capsule came.
bool openAdCapsule(ActionContext& ctx, int& rolled, int& delivered);

// From the main screen, taps the menu button and waits for `screen`.
bool openScreen(ActionContext& ctx, const std::string& menuButton, int screen);

// Back to the main screen with nothing pending.
void goHome(ActionContext& ctx);

// The actions a play style's routine may name. Each runs to completion and leaves the main screen up.
using Action = std::function<void(ActionContext&)>;
const std::map<std::string, Action>& playerActions();
std::vector<std::string> playerActionNames();

} // namespace grumb::sim
