/*
 * Turns the scene's JSON list of trophy milestones into `RoadMilestone` values and gathers every
 * problem as readable text. The reader walks the list once, in order, comparing each threshold
 * with the last milestone kept. A reward name is matched against a fixed table, and the resulting
 * kind decides whether an amount or a fighter number must be present. Faults that leave a
 * milestone without a threshold or kind end the reading; lesser ones are reported and the
 * milestone is still kept, so positions stay in step with the pictures.
 */
#include "progression/road_milestones.h"

#include "core/keys.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>
#include <utility>

namespace grumb {

namespace {

constexpr std::array<std::pair<std::string_view, RoadReward>, 7> kRewardNames = {{
    {"box", RoadReward::Box},
    {"big_box", RoadReward::BigBox},
    {"mega_box", RoadReward::MegaBox},
    {"power_points", RoadReward::PowerPoints},
    {"coins", RoadReward::Coins},
    {"token_doublers", RoadReward::TokenDoublers},
    {"fighter", RoadReward::Fighter},
}};

bool needsAmount(RoadReward reward) {
    return reward == RoadReward::PowerPoints || reward == RoadReward::Coins || reward == RoadReward::TokenDoublers;
}

} // namespace

std::vector<RoadMilestone> readRoadMilestones(const nlohmann::json* list, const std::vector<std::string>& pictures,
                                              std::vector<std::string>& errors) {
    std::vector<RoadMilestone> out;
    // An empty list counts as an error too, so a result without milestones comes with a message.
    if (!list || !list->is_array() || list->empty()) {
        errors.push_back("value Milestones: needs a list of milestones");
        return out;
    }
    // Reading goes on after a count mismatch; milestones past the last picture keep an empty
    // picture name.
    if (pictures.size() != list->size())
        errors.push_back("pictures MilestonePictures: needs one picture per milestone (" +
                         std::to_string(list->size()) + ")");
    const int starting = keys::tierSize(1);
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string where = "value Milestones: milestone " + std::to_string(i + 1) + ": ";
        if (!entry.is_object()) {
            errors.push_back(where + "is not an object");
            return out;
        }
        // Catches misspellings: "trophy" is reported here as unknown, and then again below as
        // missing "trophies".
        for (const auto& [key, v] : entry.items())
            if (key != "trophies" && key != "reward" && key != "amount" && key != "fighter")
                errors.push_back(where + "unknown key \"" + key + "\"");
        RoadMilestone m;
        const auto trophies = entry.find("trophies");
        if (trophies == entry.end() || !trophies->is_number() || trophies->get<float>() <= 0.0f) {
            errors.push_back(where + "needs \"trophies\" above 0");
            return out;
        }
        m.trophies = trophies->get<float>();
        // Equal thresholds are refused as well: after 100, another 100 is reported and 101 passes.
        if (!out.empty() && m.trophies <= out.back().trophies)
            errors.push_back(where + "needs more trophies than the one before");
        const auto reward = entry.find("reward");
        // A missing or non-text reward becomes an empty name, which matches no table entry and so
        // ends the reading below.
        const std::string name = reward != entry.end() && reward->is_string() ? reward->get<std::string>() : "";
        bool known = false;
        for (const auto& [text, kind] : kRewardNames)
            if (text == name) {
                m.reward = kind;
                known = true;
            }
        if (!known) {
            errors.push_back(where + "unknown reward \"" + name + "\"");
            return out;
        }
        const auto amount = entry.find("amount");
        if (needsAmount(m.reward)) {
            if (amount == entry.end() || !amount->is_number() || amount->get<float>() <= 0.0f)
                errors.push_back(where + "needs an \"amount\" above 0");
            else
                m.amount = amount->get<float>();
        } else if (amount != entry.end()) {
            errors.push_back(where + "a " + name + " has no amount");
        }
        const auto fighter = entry.find("fighter");
        if (m.reward == RoadReward::Fighter) {
            // The type is tested before the value is read, and a number written as 1.0 is refused
            // because it is not an integer in JSON. On failure `fighter` stays 0, which no valid
            // entry can have.
            if (fighter == entry.end() || !fighter->is_number_integer() || fighter->get<int>() < 1 ||
                fighter->get<int>() > starting)
                errors.push_back(where + "needs a \"fighter\" number 1.." + std::to_string(starting));
            else
                m.fighter = fighter->get<int>();
        } else if (fighter != entry.end()) {
            errors.push_back(where + "only a fighter reward names a fighter");
        }
        if (i < pictures.size()) m.picture = pictures[i];
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace grumb
