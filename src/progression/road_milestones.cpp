/*
 * Turns the scene's milestone list into RoadMilestone records, checking each entry on the way.
 * Problems come in two weights. An entry whose shape, threshold or reward kind cannot be read ends
 * the reading, and the milestones before it are returned. A stray key, a threshold that does not
 * rise, or a wrong amount or fighter number is only reported, and the entry is kept. A caller
 * therefore has to judge success by `errors`, not by the size of the result.
 */
#include "progression/road_milestones.h"

#include "core/keys.h"
#include "platform/data_node.h"

#include <fmt/format.h>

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

// Works in both directions: the kinds named here must carry an amount, and the others are reported
// if they have one. A new kind paid in quantity belongs here as well as in kRewardNames.
bool needsAmount(RoadReward reward) {
    return reward == RoadReward::PowerPoints || reward == RoadReward::Coins || reward == RoadReward::TokenDoublers;
}

} // namespace

std::vector<RoadMilestone> readRoadMilestones(const DataNode* list, const std::vector<std::string>& pictures,
                                              std::vector<std::string>& errors) {
    std::vector<RoadMilestone> out;
    if (!list || !list->isArray() || list->empty()) {
        errors.push_back("value Milestones: needs a list of milestones");
        return out;
    }
    // A wrong picture count does not stop the reading; milestones past the end of `pictures` keep
    // an empty picture.
    if (pictures.size() != list->size())
        errors.push_back(fmt::format("pictures MilestonePictures: needs one picture per milestone ({})", list->size()));
    const int starting = keys::tierSize(1);
    for (size_t i = 0; i < list->size(); ++i) {
        const DataNode& entry = (*list)[i];
        const std::string where = fmt::format("value Milestones: milestone {}: ", i + 1);
        if (!entry.isObject()) {
            errors.push_back(where + "is not an object");
            return out;
        }
        for (const auto& [key, v] : entry.members())
            if (key != "trophies" && key != "reward" && key != "amount" && key != "fighter")
                errors.push_back(fmt::format("{}unknown key \"{}\"", where, key));
        RoadMilestone m;
        const DataNode* trophies = entry.find("trophies");
        if (!trophies || !trophies->isNumber() || trophies->asFloat() <= 0.0f) {
            errors.push_back(where + "needs \"trophies\" above 0");
            return out;
        }
        m.trophies = trophies->asFloat();
        // Equal thresholds are refused too. The comparison is with the last milestone kept, even
        // if that one was itself reported: 100, 50, 70 gives one error, for the 50.
        if (!out.empty() && m.trophies <= out.back().trophies)
            errors.push_back(where + "needs more trophies than the one before");
        const DataNode* reward = entry.find("reward");
        const std::string name = reward && reward->isString() ? reward->string() : "";
        bool known = false;
        for (const auto& [text, kind] : kRewardNames)
            if (text == name) {
                m.reward = kind;
                known = true;
            }
        if (!known) {
            errors.push_back(fmt::format("{}unknown reward \"{}\"", where, name));
            return out;
        }
        const DataNode* amount = entry.find("amount");
        // When the amount is wrong the milestone is still added with its amount left at 0, so
        // later entries are checked in the same run.
        if (needsAmount(m.reward)) {
            if (!amount || !amount->isNumber() || amount->asFloat() <= 0.0f)
                errors.push_back(where + "needs an \"amount\" above 0");
            else
                m.amount = amount->asFloat();
        } else if (amount) {
            errors.push_back(fmt::format("{}a {} has no amount", where, name));
        }
        const DataNode* fighter = entry.find("fighter");
        if (m.reward == RoadReward::Fighter) {
            if (!fighter || !fighter->isInteger() || fighter->asInt() < 1 || fighter->asInt() > starting)
                errors.push_back(fmt::format("{}needs a \"fighter\" number 1..{}", where, starting));
            else
                m.fighter = fighter->asInt();
        } else if (fighter) {
            errors.push_back(where + "only a fighter reward names a fighter");
        }
        if (i < pictures.size()) m.picture = pictures[i];
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace grumb
