#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace grumb::sim {

// How a simulated player plays: read from a JSON file, so that a new style (or a new action the game
// gains) needs no code beyond the action itself.
struct PlayStyle {
    std::string name;
    float tapsPerMinute = 120.0f; // taps on the main screen's tap area while tapping
    float minutesPerDay = 10.0f;  // game time played per day, spread over the sessions
    int sessionsPerDay = 2;       // separate runs of the game; the app is closed in between
    int firstSessionHour = 9;     // server clock hour at which the day's first session starts
    int hoursBetweenSessions = 6; // server clock hours from one session's start to the next
    // Actions run, in order, after every minute of tapping (names from the action registry).
    std::vector<std::string> routine;
    // Store offers in order of preference ("StoreBox", "StoreStarToken", ...).
    std::vector<std::string> buyOrder;
    // What coins go to first on a fighter: "upgrade" or "trophies".
    std::string coinsFirst = "upgrade";
    int fightersPerVisit = 3;  // fighters whose details one visit of the list opens
    bool watchAds = false;     // take rewarded ads where the game offers them
    int passCoinsPerVisit = 0; // pass coins bought with tokens on each visit of the season pass
    bool buyPaidTrack = false; // buy the season's paid track with gems as soon as they suffice
    // The milestones the style aims for (names of kMilestoneNames); each one no player reaches is reported.
    std::vector<std::string> goals;
};

// Why a style can never reach a goal, whatever the luck and the days; empty when nothing rules it out.
std::string goalRuledOut(const PlayStyle& style, const std::string& goal);

// Reads the styles. A missing file, bad JSON, an unknown key or action, or a value out of range is a
// message in `errors` naming the style and the key; styles with errors are left out.
std::vector<PlayStyle> loadPlayStyles(const std::filesystem::path& file, const std::vector<std::string>& knownActions,
                                      std::vector<std::string>& errors);

} // namespace grumb::sim
