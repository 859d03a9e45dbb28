#include "sim/play_style.h"

#include "sim/progression.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>

namespace grumb::sim {

namespace {

using nlohmann::json;

const std::set<std::string> kStoreOffers = {"StoreBox",    "StoreBigBox", "StoreMegaBox", "StoreStarToken",
                                            "StoreGems1",  "StoreGems2",  "StoreGems3",   "StoreCoins1",
                                            "StoreCoins2", "StoreCoins3"};

// Reads one style; appends "style NAME: key: problem" messages for what is wrong.
PlayStyle readStyle(const json& j, const std::vector<std::string>& knownActions, std::vector<std::string>& errors) {
    PlayStyle s;
    if (j.contains("name") && j["name"].is_string()) s.name = j["name"].get<std::string>();
    const std::string where = "style " + (s.name.empty() ? std::string("(no name)") : s.name) + ": ";
    if (s.name.empty()) errors.push_back(where + "\"name\" must be a non-empty text");
    auto number = [&](const char* key, float& out, float lo, float hi) {
        if (!j.contains(key)) return;
        if (!j[key].is_number() || j[key].get<double>() < lo || j[key].get<double>() > hi)
            errors.push_back(where + "\"" + key + "\" must be a number from " + std::to_string(lo) + " to " +
                             std::to_string(hi));
        else
            out = j[key].get<float>();
    };
    auto whole = [&](const char* key, int& out, int lo, int hi) {
        if (!j.contains(key)) return;
        if (!j[key].is_number_integer() || j[key].get<int64_t>() < lo || j[key].get<int64_t>() > hi)
            errors.push_back(where + "\"" + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                             std::to_string(hi));
        else
            out = j[key].get<int>();
    };
    auto names = [&](const char* key, std::vector<std::string>& out, auto known) {
        if (!j.contains(key)) return;
        if (!j[key].is_array()) {
            errors.push_back(where + "\"" + key + "\" must be a list of names");
            return;
        }
        for (const json& e : j[key]) {
            if (!e.is_string() || !known(e.get<std::string>())) {
                errors.push_back(where + "\"" + key + "\" names an unknown entry " + e.dump());
                continue;
            }
            out.push_back(e.get<std::string>());
        }
    };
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
    for (const auto& [key, value] : j.items())
        if (!keys.count(key)) errors.push_back(where + "unknown key \"" + key + "\"");
    number("tapsPerMinute", s.tapsPerMinute, 0.0f, 600.0f);
    number("minutesPerDay", s.minutesPerDay, 1.0f, 600.0f);
    whole("sessionsPerDay", s.sessionsPerDay, 1, 24);
    whole("firstSessionHour", s.firstSessionHour, 0, 23);
    whole("hoursBetweenSessions", s.hoursBetweenSessions, 1, 12);
    whole("fightersPerVisit", s.fightersPerVisit, 0, 45);
    whole("passCoinsPerVisit", s.passCoinsPerVisit, 0, 10000);
    names("routine", s.routine, [&](const std::string& n) {
        return std::find(knownActions.begin(), knownActions.end(), n) != knownActions.end();
    });
    names("buyOrder", s.buyOrder, [](const std::string& n) { return kStoreOffers.count(n) > 0; });
    if (j.contains("coinsFirst")) {
        if (j["coinsFirst"] == "upgrade" || j["coinsFirst"] == "trophies")
            s.coinsFirst = j["coinsFirst"].get<std::string>();
        else
            errors.push_back(where + "\"coinsFirst\" must be \"upgrade\" or \"trophies\"");
    }
    auto flag = [&](const char* key, bool& out) {
        if (!j.contains(key)) return;
        if (j[key].is_boolean())
            out = j[key].get<bool>();
        else
            errors.push_back(where + "\"" + key + "\" must be true or false");
    };
    flag("watchAds", s.watchAds);
    flag("buyPaidTrack", s.buyPaidTrack);
    names("goals", s.goals, [](const std::string& n) {
        return std::find(kMilestoneNames.begin(), kMilestoneNames.end(), n) != kMilestoneNames.end();
    });
    if (s.sessionsPerDay > 1 && s.firstSessionHour + (s.sessionsPerDay - 1) * s.hoursBetweenSessions > 23)
        errors.push_back(where + "the day's last session would start after 23:00");
    return s;
}

} // namespace

std::string goalRuledOut(const PlayStyle& style, const std::string& goal) {
    const bool passes = std::find(style.routine.begin(), style.routine.end(), "pass") != style.routine.end();
    // The season's chromatic fighter is only ever the paid reward of pass level 60.
    if (goal == "all_45_fighters" && (!passes || !style.buyPaidTrack))
        return "the season's chromatic fighter comes only from the paid track of the pass, which this style " +
               std::string(passes ? "never buys" : "never visits");
    const bool road = std::find(style.routine.begin(), style.routine.end(), "claimRoad") != style.routine.end();
    if ((goal == "road_complete" || goal == "all_starting_fighters") && !road)
        return "the trophy road gives the starting fighters, and this style never claims it";
    return {};
}

std::vector<PlayStyle> loadPlayStyles(const std::filesystem::path& file, const std::vector<std::string>& knownActions,
                                      std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file.string() + ": cannot be read");
        return {};
    }
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("styles") || !doc["styles"].is_array()) {
        errors.push_back(file.string() + ": must be a JSON object with a \"styles\" list");
        return {};
    }
    std::vector<PlayStyle> styles;
    for (const json& j : doc["styles"]) {
        if (!j.is_object()) {
            errors.push_back(file.string() + ": every style must be an object");
            continue;
        }
        const size_t before = errors.size();
        PlayStyle s = readStyle(j, knownActions, errors);
        if (errors.size() == before) styles.push_back(std::move(s));
    }
    return styles;
}

} // namespace grumb::sim
