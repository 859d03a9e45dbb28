/*
 * Turns the JSON styles file into checked PlayStyle values and tells which goals a style excludes
 * by its own choices. loadPlayStyles() checks the file's outer shape and passes each entry to
 * readStyle(), which starts from the struct's defaults and overwrites them with valid values.
 * Problems are collected as messages instead of ending the read, and a style that added a message
 * is dropped while the others are kept. goalRuledOut() works on a finished style and needs no
 * file.
 */
#include "sim/play_style.h"

#include "platform/data_node.h"
#include "sim/progression.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace grumb::sim {

namespace {

// The names accepted in "buyOrder". A new store offer must be added here too, or every style that
// lists it is rejected.
const std::set<std::string> kStoreOffers = {"StoreBox",    "StoreBigBox", "StoreMegaBox", "StoreStarToken",
                                            "StoreGems1",  "StoreGems2",  "StoreGems3",   "StoreCoins1",
                                            "StoreCoins2", "StoreCoins3"};

// Reads one style; appends "style NAME: key: problem" messages for what is wrong.
PlayStyle readStyle(const DataNode& j, const std::vector<std::string>& knownActions, std::vector<std::string>& errors) {
    PlayStyle s;
    if (j.contains("name") && j["name"].isString()) s.name = j["name"].string();
    // Built once the name is known, so each message below can say which style it concerns.
    const std::string where = "style " + (s.name.empty() ? std::string("(no name)") : s.name) + ": ";
    if (s.name.empty()) errors.push_back(where + "\"name\" must be a non-empty text");
    // An absent key keeps the default, and both bounds are allowed: a tapsPerMinute of 600 passes,
    // 601 is reported.
    auto number = [&](const char* key, float& out, float lo, float hi) {
        if (!j.contains(key)) return;
        if (!j[key].isNumber() || j[key].number() < lo || j[key].number() > hi)
            errors.push_back(where + "\"" + key + "\" must be a number from " + std::to_string(lo) + " to " +
                             std::to_string(hi));
        else
            out = j[key].asFloat();
    };
    // The range is checked on the value as read, before asInt() converts it to an int.
    auto whole = [&](const char* key, int& out, int lo, int hi) {
        if (!j.contains(key)) return;
        if (!j[key].isInteger() || j[key].integer() < lo || j[key].integer() > hi)
            errors.push_back(where + "\"" + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                             std::to_string(hi));
        else
            out = j[key].asInt();
    };
    // `known` is a predicate, so each list brings its own source of valid names. Unknown entries
    // are reported one by one and the rest are still read; order and duplicates are kept.
    auto names = [&](const char* key, std::vector<std::string>& out, auto known) {
        if (!j.contains(key)) return;
        if (!j[key].isArray()) {
            errors.push_back(where + "\"" + key + "\" must be a list of names");
            return;
        }
        for (const DataNode& e : j[key]) {
            if (!e.isString() || !known(e.string())) {
                errors.push_back(where + "\"" + key + "\" names an unknown entry " + e.dump());
                continue;
            }
            out.push_back(e.string());
        }
    };
    // Must list every key read below. A misspelt key would otherwise go unnoticed and leave its
    // default in force. "comment" is accepted but never read.
    static const std::set<std::string> keys = {"name",
                                               "comment",
                                               "tapsPerMinute",
                                               "minutesPerDay",
                                               "sessionsPerDay",
                                               "firstSessionHour",
                                               "hoursBetweenSessions",
                                               "routine",
                                               "buyOrder",
                                               "coinsFirst",
                                               "fightersPerVisit",
                                               "watchAds",
                                               "passCoinsPerVisit",
                                               "buyPaidTrack",
                                               "goals"};
    for (const auto& [key, value] : j.members())
        if (!keys.count(key)) errors.push_back(where + "unknown key \"" + key + "\"");
    number("tapsPerMinute", s.tapsPerMinute, 0.0f, 600.0f);
    number("minutesPerDay", s.minutesPerDay, 1.0f, 600.0f);
    whole("sessionsPerDay", s.sessionsPerDay, 1, 24);
    whole("firstSessionHour", s.firstSessionHour, 0, 23);
    whole("hoursBetweenSessions", s.hoursBetweenSessions, 1, 12);
    whole("fightersPerVisit", s.fightersPerVisit, 0, 45);
    whole("passCoinsPerVisit", s.passCoinsPerVisit, 0, 10000);
    // Checked against the caller's list of actions, so a new action needs no change here.
    names("routine", s.routine, [&](const std::string& n) {
        return std::find(knownActions.begin(), knownActions.end(), n) != knownActions.end();
    });
    names("buyOrder", s.buyOrder, [](const std::string& n) { return kStoreOffers.count(n) > 0; });
    if (j.contains("coinsFirst")) {
        const DataNode& coinsFirst = j["coinsFirst"];
        // The type is tested before the text is read, so a number or list gives the message below.
        if (coinsFirst.isString() && (coinsFirst.string() == "upgrade" || coinsFirst.string() == "trophies"))
            s.coinsFirst = j["coinsFirst"].string();
        else
            errors.push_back(where + "\"coinsFirst\" must be \"upgrade\" or \"trophies\"");
    }
    auto flag = [&](const char* key, bool& out) {
        if (!j.contains(key)) return;
        if (j[key].isBoolean())
            out = j[key].boolean();
        else
            errors.push_back(where + "\"" + key + "\" must be true or false");
    };
    flag("watchAds", s.watchAds);
    flag("buyPaidTrack", s.buyPaidTrack);
    names("goals", s.goals, [](const std::string& n) {
        return std::find(kMilestoneNames.begin(), kMilestoneNames.end(), n) != kMilestoneNames.end();
    });
    // Uses the final values, defaults included: starting at 9 with 6 hours between, three sessions
    // start the last at 21 and pass, while four would reach 27 and are refused. One session skips
    // the check because the spacing then plays no part.
    if (s.sessionsPerDay > 1 && s.firstSessionHour + (s.sessionsPerDay - 1) * s.hoursBetweenSessions > 23)
        errors.push_back(where + "the day's last session would start after 23:00");
    return s;
}

} // namespace

// Looks only at the style's routine and its paid track setting, never at results, so an empty
// answer does not promise that the goal will be reached.
std::string goalRuledOut(const PlayStyle& style, const std::string& goal) {
    // Both conditions are needed: the pass must be in the routine and its paid track must be
    // bought. When the pass is missing, that is the reason given, whatever buyPaidTrack says.
    const bool passes = std::find(style.routine.begin(), style.routine.end(), "pass") != style.routine.end();
    // The season's chromatic fighter is only ever the paid reward of pass level 60.
    if (goal == "all_45_fighters" && (!passes || !style.buyPaidTrack))
        return "the season's chromatic fighter comes only from the paid track of the pass, which this style " +
               std::string(passes ? "never buys" : "never visits");
    // Both goals below depend on claiming the road, so a routine without "claimRoad" rules out
    // either one.
    const bool road = std::find(style.routine.begin(), style.routine.end(), "claimRoad") != style.routine.end();
    if ((goal == "road_complete" || goal == "all_starting_fighters") && !road)
        return "the trophy road gives the starting fighters, and this style never claims it";
    return {};
}

std::vector<PlayStyle> loadPlayStyles(const std::filesystem::path& file, const std::vector<std::string>& knownActions,
                                      std::vector<std::string>& errors) {
    // Tried first so that a missing file gets its own message instead of one from the parser.
    if (!std::ifstream(file)) {
        errors.push_back(file.string() + ": cannot be read");
        return {};
    }
    std::string error;
    const DataNode doc = DataNode::parseFile(file, file.string(), error);
    if (!error.empty()) {
        errors.push_back(error);
        return {};
    }
    // The order matters: the key is looked up only in an object, and its type is tested only when
    // it is present.
    if (!doc.isObject() || !doc.contains("styles") || !doc["styles"].isArray()) {
        errors.push_back(doc.where() + ": must be a JSON object with a \"styles\" list");
        return {};
    }
    std::vector<PlayStyle> styles;
    for (const DataNode& j : doc["styles"]) {
        if (!j.isObject()) {
            errors.push_back(j.where() + ": every style must be an object");
            continue;
        }
        // readStyle() returns a style even when it found faults; comparing the message count
        // before and after decides whether to keep it.
        const size_t before = errors.size();
        PlayStyle s = readStyle(j, knownActions, errors);
        // Names are not checked for duplicates: both styles stay in the list, in file order, and a
        // search from the front finds the earlier one.
        if (errors.size() == before) styles.push_back(std::move(s));
    }
    return styles;
}

} // namespace grumb::sim
