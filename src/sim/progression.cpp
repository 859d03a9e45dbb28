/*
 * Turns a player's stored profile into plain numbers per day and names those numbers for the
 * tables and charts. A snapshot is read from the store, then passed to the milestone check, which
 * remembers the first day a condition held, and to the metric getters, which pick one value from
 * it. Nothing here writes to the store.
 */
#include "sim/progression.h"

#include "core/keys.h"
#include "platform/profile_store.h"

namespace grumb::sim {

DaySnapshot readSnapshot(const ProfileStore& store, int day) {
    DaySnapshot s;
    s.day = day;
    s.tokens = store.getFloat(keys::RealJeton);
    s.coins = store.getFloat(keys::RealMani);
    s.gems = store.getFloat(keys::RealGems);
    s.starTokens = store.getFloat(keys::RealStarJeton);
    s.doublers = store.getFloat(keys::DoublerCharges);
    for (const keys::Fighter& f : keys::fighters()) {
        if (store.getInt(f.key(keys::FighterKey::Activate)) == 1) {
            // Tiers run from 1 to 7 and the array from 0 to 6, so a tier 4 fighter counts in slot
            // 3.
            ++s.ownedPerTier[static_cast<size_t>(f.tier - 1)];
            ++s.owned;
        }
        // Outside the ownership check, so trophies stored for a fighter that is not owned count
        // too.
        s.trophies += store.getFloat(f.key(keys::FighterKey::Trofei));
    }
    const float road = store.getFloat(keys::LvlReawerd);
    // A stored value below 1, such as 0, reads as milestone 1; larger values lose their fraction.
    s.roadMilestone = road < 1.0f ? 1 : static_cast<int>(road);
    s.passLevel = store.getInt(keys::LvlRewardPass);
    for (int slot = 0; slot < 3; ++slot) s.boxesOpened += store.getFloat(keys::statisticsKey(slot));
    s.tokensEarned = store.getFloat(keys::statisticsKey(6));
    return s;
}

void noteMilestones(const DaySnapshot& d, Milestones& m) {
    // Day 0 means not reached, so a slot is filled once and then kept. Snapshots must therefore
    // come in rising day order, with days starting at 1.
    auto reach = [&](int& slot, bool now) {
        if (now && slot == 0) slot = d.day;
    };
    reach(m.firstEpic, d.ownedPerTier[3] > 0);
    reach(m.allStarting, d.ownedPerTier[0] == keys::tierSize(1));
    reach(m.roadComplete, d.roadMilestone > 165);
    reach(m.allFighters, d.owned == keys::kFighterCount);
}

int milestoneDay(const Milestones& m, size_t index) {
    // The order must match kMilestoneNames, because callers use one index for both. An index past
    // the end gives 0, the same as not reached.
    const int days[] = {m.firstEpic, m.allStarting, m.roadComplete, m.allFighters};
    return index < 4 ? days[index] : 0;
}

const std::vector<Metric>& progressionMetrics() {
    // The names are keys as well as column titles: the report's chart plans look metrics up by
    // them, so a rename must be made there too. The order here sets the column order of
    // players.csv.
    static const std::vector<Metric> metrics = {
        {"tokens", [](const DaySnapshot& s) { return s.tokens; }},
        {"coins", [](const DaySnapshot& s) { return s.coins; }},
        {"gems", [](const DaySnapshot& s) { return s.gems; }},
        {"star_tokens", [](const DaySnapshot& s) { return s.starTokens; }},
        {"token_doublers", [](const DaySnapshot& s) { return s.doublers; }},
        {"fighters_owned", [](const DaySnapshot& s) { return static_cast<float>(s.owned); }},
        {"owned_tier1_starting", [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[0]); }},
        {"owned_tier2_rare", [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[1]); }},
        {"owned_tier3_super_rare", [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[2]); }},
        {"owned_tier4_epic", [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[3]); }},
        {"owned_tier5_mythic", [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[4]); }},
        {"owned_tier6_legendary", [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[5]); }},
        {"owned_tier7_chromatic", [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[6]); }},
        {"trophies", [](const DaySnapshot& s) { return s.trophies; }},
        {"road_milestone", [](const DaySnapshot& s) { return static_cast<float>(s.roadMilestone); }},
        {"pass_level", [](const DaySnapshot& s) { return static_cast<float>(s.passLevel); }},
        {"boxes_opened", [](const DaySnapshot& s) { return s.boxesOpened; }},
        {"tokens_earned", [](const DaySnapshot& s) { return s.tokensEarned; }},
    };
    return metrics;
}

} // namespace grumb::sim
