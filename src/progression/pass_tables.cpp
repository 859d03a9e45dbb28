/*
 * Turns scene data into the pass reward table and the level step tables, checking each row as it
 * goes. readPassRewards() takes a row through readKind() and then readValue(), because the kind
 * decides whether an amount is required or refused. Problems are appended to the error list rather
 * than thrown, so a caller has to look at that list: a reward table can come back cut short, and a
 * rejected step table comes back empty.
 */
#include "progression/pass_tables.h"

#include "platform/data_node.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace grumb {

namespace {

// The position of a name is its kind number, so this order has to match PassRewardKind.
constexpr std::array<std::string_view, kPassRewardKinds> kKindNames = {
    "box",  "big_box",      "mega_box",       "capsule",        "coins",
    "gems", "power_points", "token_doublers", "season_advance", "season_fighter"};

bool readKind(const DataNode& row, const char* key, int& kind, const std::string& where,
              std::vector<std::string>& errors) {
    const DataNode* it = row.find(key);
    if (!it || !it->isString()) {
        errors.push_back(fmt::format("{}needs \"{}\" naming a reward", where, key));
        return false;
    }
    kind = passRewardKind(it->string());
    // season_advance is a known name but not one a table row may use.
    if (kind < 0 || kind == kPassSeasonAdvance) {
        errors.push_back(fmt::format("{}unknown reward \"{}\"", where, it->string()));
        return false;
    }
    return true;
}

bool readValue(const DataNode& row, const char* key, int kind, int& value, const std::string& where,
               std::vector<std::string>& errors) {
    const DataNode* it = row.find(key);
    if (!passKindHasAmount(kind)) {
        if (it) errors.push_back(fmt::format("{}\"{}\" is only for coins, gems, points and doublers", where, key));
        // Leaving the amount out is the correct form for these kinds, so the result is true only
        // when the key is absent.
        return !it;
    }
    if (!it || !it->isInteger() || it->asInt() <= 0) {
        errors.push_back(fmt::format("{}needs \"{}\", a whole amount above 0", where, key));
        return false;
    }
    value = it->asInt();
    return true;
}

} // namespace

int passRewardKind(const std::string& name) {
    for (size_t k = 0; k < kKindNames.size(); ++k)
        if (kKindNames[k] == name) return static_cast<int>(k);
    return -1;
}

std::vector<PassLevelRewards> readPassRewards(const DataNode* rows, std::vector<std::string>& errors) {
    std::vector<PassLevelRewards> out;
    if (!rows || !rows->isArray() || rows->empty()) {
        errors.push_back("value Rewards: needs one row per pass level");
        return out;
    }
    for (size_t level = 0; level < rows->size(); ++level) {
        const DataNode& row = (*rows)[level];
        const std::string where = fmt::format("value Rewards: level {}: ", level);
        if (!row.isObject()) {
            errors.push_back(where + "is not an object");
            return out;
        }
        // An unknown key is reported without ending the read, while a bad kind or amount below
        // returns the rows gathered so far.
        for (const auto& [key, v] : row.members())
            if (key != "free" && key != "freeValue" && key != "paid" && key != "paidValue")
                errors.push_back(fmt::format("{}unknown key \"{}\"", where, key));
        PassLevelRewards r;
        if (!readKind(row, "free", r.freeKind, where, errors) ||
            !readValue(row, "freeValue", r.freeKind, r.freeValue, where, errors))
            return out;
        if (r.freeKind == kPassSeasonFighter) {
            errors.push_back(where + "the season's fighter can only be a paid reward");
            return out;
        }
        r.paid = row.contains("paid");
        if (r.paid && (!readKind(row, "paid", r.paidKind, where, errors) ||
                       !readValue(row, "paidValue", r.paidKind, r.paidValue, where, errors)))
            return out;
        if (!r.paid && row.contains("paidValue")) errors.push_back(where + "\"paidValue\" without \"paid\"");
        out.push_back(r);
    }
    return out;
}

// Walks the rising steps and keeps the last one reached. With steps {0, 100} and {5, 200}, level 4
// gives 100, level 5 gives 200, and level -1 still gives 100; an empty table gives 0.
int LevelSteps::at(int level) const {
    if (steps.empty()) return 0;
    int value = steps.front()[1];
    for (const auto& step : steps) {
        if (level < step[0]) break;
        value = step[1];
    }
    return value;
}

LevelSteps readLevelSteps(const DataNode* list, const std::string& what, std::vector<std::string>& errors) {
    LevelSteps out;
    if (!list || !list->isArray() || list->empty()) {
        errors.push_back("value " + what + ": needs [[first level, value], ...]");
        return out;
    }
    for (const auto& step : *list) {
        if (!step.isArray() || step.size() != 2 || !step[0].isInteger() || !step[1].isInteger()) {
            errors.push_back("value " + what + ": each step is [first level, value] in whole numbers");
            return {};
        }
        const int first = step[0].asInt();
        // at() stops at the first step above the level, so a falling level could hide the steps
        // after it; a repeated one is refused too.
        if ((out.steps.empty() && first != 0) || (!out.steps.empty() && first <= out.steps.back()[0])) {
            errors.push_back("value " + what + ": levels start at 0 and rise");
            return {};
        }
        out.steps.push_back({first, step[1].asInt()});
    }
    return out;
}

} // namespace grumb
