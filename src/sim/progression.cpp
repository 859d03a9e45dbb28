/*
 * Turns a player's stored profile into one day's numbers and gives those numbers names. A snapshot
 * is read from the store, compared with the milestone days gathered so far, and later read column
 * by column through the metric table, so that code writing tables needs no knowledge of the
 * snapshot's fields. The store is only read here. Snapshots have to be noted in day order, because
 * the first day written for a milestone stays.
 */
#include "sim/progression.h"

#include "core/keys.h"
#include "platform/profile_store.h"

#include <algorithm>

namespace grumb::sim {

// Fills only what the profile itself holds. The day's flows (`earned`, `spent`), `boxesOpened` and
// the restart fields are not set here and keep their defaults, so whoever tracks the day has to
// add them before the metrics that read them carry a value.
DaySnapshot readSnapshot(const ProfileStore& store, int day) {
    DaySnapshot s;
    s.day = day;
    s.tokens = store.getFloat(keys::RealJeton);
    s.coins = store.getFloat(keys::RealMani);
    s.gems = store.getFloat(keys::RealGems);
    s.starTokens = store.getFloat(keys::RealStarJeton);
    s.doublers = store.getFloat(keys::DoublerCharges);
    // Holds sums of levels during the loop; they become means only after every fighter has been
    // counted.
    std::array<float, 7> levels{};
    for (const keys::Fighter& f : keys::fighters()) {
        // Level and power points count for owned fighters only, while the trophies further down
        // are summed over the whole roster.
        if (store.getInt(f.key(keys::FighterKey::Activate)) == 1) {
            // Tiers run from 1 to 7 but the arrays from 0, so a tier 4 fighter is counted at index
            // 3. A tier outside that range would index past the arrays.
            ++s.ownedPerTier[static_cast<size_t>(f.tier - 1)];
            ++s.owned;
            // An owned fighter counts as level 1 at least, even when less is stored: stored levels
            // 0 and 5 in one tier add up to 6, a mean of 3.
            levels[static_cast<size_t>(f.tier - 1)] += std::max(1.0f, store.getFloat(f.key(keys::FighterKey::Lvl)));
            s.powerPoints += store.getFloat(f.key(keys::FighterKey::RealOpet));
        }
        s.trophies += store.getFloat(f.key(keys::FighterKey::Trofei));
    }
    // A tier without owned fighters gets 0 instead of 0 / 0, which would be NaN and carry over
    // into statistics built from it.
    for (size_t t = 0; t < levels.size(); ++t)
        s.levelPerTier[t] = s.ownedPerTier[t] > 0 ? levels[t] / static_cast<float>(s.ownedPerTier[t]) : 0.0f;
    // Anything below 1 means the first milestone is still ahead; from 1 on the stored number is
    // taken with its fraction cut off.
    const float road = store.getFloat(keys::LvlReawerd);
    s.roadMilestone = road < 1.0f ? 1 : static_cast<int>(road);
    // The stored level counts from 0, the shown one from 1 with a ceiling: 0 gives 1, 69 gives 70,
    // and 70 or more stays at 70.
    const int level = store.getInt(keys::LvlRewardPass);
    s.passLevel = level < 70 ? level + 1 : 70;
    s.passCoins = store.getInt(keys::PassCoin);
    s.luck = store.getInt(keys::Luck);
    s.dailyStreak = store.getInt(keys::DayRewordes);
    s.tokensEarned = store.getFloat(keys::statisticsKey(6));
    return s;
}

void noteMilestones(const DaySnapshot& d, Milestones& m) {
    // 0 stands for "not reached", which works because days start at 1. An epic fighter first owned
    // on day 4 sets the slot to 4, and day 5 leaves it alone.
    auto reach = [&](int& slot, bool now) {
        if (now && slot == 0) slot = d.day;
    };
    // Index 3 is tier 4, the epic fighters.
    reach(m.firstEpic, d.ownedPerTier[3] > 0);
    reach(m.allStarting, d.ownedPerTier[0] == keys::tierSize(1));
    // At 165 a milestone is still to be claimed; the number moves past it, to 166, once all are.
    reach(m.roadComplete, d.roadMilestone > 165);
    reach(m.allFighters, d.owned == keys::kFighterCount);
}

// The order here must match `kMilestoneNames`, since callers use one index for both. An index past
// the end gives 0, so an unknown milestone reads as not reached.
int milestoneDay(const Milestones& m, size_t index) {
    const int days[] = {m.firstEpic, m.allStarting, m.roadComplete, m.allFighters};
    return index < 4 ? days[index] : 0;
}

// The order of this table is the column order of the per-player table, so a new metric shifts the
// columns after it. Names are also looked up by the charts and must stay in step with them. The
// lambdas capture nothing, which lets them convert to the plain function pointer in `Metric`. In
// `earned` and `spent`, index 0 is tokens, 1 coins, 2 gems and 3 star tokens.
const std::vector<Metric>& progressionMetrics() {
    static const std::vector<Metric> metrics = {
        {"tokens", "Tokens held", [](const DaySnapshot& s) { return s.tokens; }},
        {"coins", "Coins held", [](const DaySnapshot& s) { return s.coins; }},
        {"gems", "Gems held", [](const DaySnapshot& s) { return s.gems; }},
        {"star_tokens", "Star tokens held", [](const DaySnapshot& s) { return s.starTokens; }},
        {"token_doublers", "Token doublers held", [](const DaySnapshot& s) { return s.doublers; }},
        {"fighters_owned", "Fighters owned", [](const DaySnapshot& s) { return static_cast<float>(s.owned); }},
        {"owned_tier1_starting", "Starting fighters",
         [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[0]); }},
        {"owned_tier2_rare", "Rare fighters",
         [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[1]); }},
        {"owned_tier3_super_rare", "Super rare fighters",
         [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[2]); }},
        {"owned_tier4_epic", "Epic fighters",
         [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[3]); }},
        {"owned_tier5_mythic", "Mythic fighters",
         [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[4]); }},
        {"owned_tier6_legendary", "Legendary fighters",
         [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[5]); }},
        {"owned_tier7_chromatic", "Chromatic fighters",
         [](const DaySnapshot& s) { return static_cast<float>(s.ownedPerTier[6]); }},
        {"trophies", "Trophies", [](const DaySnapshot& s) { return s.trophies; }},
        {"road_milestone", "Next road milestone",
         [](const DaySnapshot& s) { return static_cast<float>(s.roadMilestone); }},
        {"fighter_level_tier1", "Starting fighters, mean level",
         [](const DaySnapshot& s) { return s.levelPerTier[0]; }},
        {"fighter_level_tier2", "Rare fighters, mean level", [](const DaySnapshot& s) { return s.levelPerTier[1]; }},
        {"fighter_level_tier3", "Super rare fighters, mean level",
         [](const DaySnapshot& s) { return s.levelPerTier[2]; }},
        {"fighter_level_tier4", "Epic fighters, mean level", [](const DaySnapshot& s) { return s.levelPerTier[3]; }},
        {"fighter_level_tier5", "Mythic fighters, mean level", [](const DaySnapshot& s) { return s.levelPerTier[4]; }},
        {"fighter_level_tier6", "Legendary fighters, mean level",
         [](const DaySnapshot& s) { return s.levelPerTier[5]; }},
        {"fighter_level_tier7", "Chromatic fighters, mean level",
         [](const DaySnapshot& s) { return s.levelPerTier[6]; }},
        {"power_points", "Power points held", [](const DaySnapshot& s) { return s.powerPoints; }},
        {"pass_level", "Pass level (as shown)", [](const DaySnapshot& s) { return static_cast<float>(s.passLevel); }},
        {"pass_coins", "Pass coins", [](const DaySnapshot& s) { return static_cast<float>(s.passCoins); }},
        {"luck", "Luck", [](const DaySnapshot& s) { return static_cast<float>(s.luck); }},
        {"daily_streak", "Daily reward day", [](const DaySnapshot& s) { return static_cast<float>(s.dailyStreak); }},
        {"restarts", "Restarts of the game", [](const DaySnapshot& s) { return static_cast<float>(s.restarts); }},
        {"tokens_earned_day", "Tokens earned that day", [](const DaySnapshot& s) { return s.earned[0]; }},
        {"tokens_spent_day", "Tokens spent that day", [](const DaySnapshot& s) { return s.spent[0]; }},
        {"coins_earned_day", "Coins earned that day", [](const DaySnapshot& s) { return s.earned[1]; }},
        {"coins_spent_day", "Coins spent that day", [](const DaySnapshot& s) { return s.spent[1]; }},
        {"gems_earned_day", "Gems earned that day", [](const DaySnapshot& s) { return s.earned[2]; }},
        {"gems_spent_day", "Gems spent that day", [](const DaySnapshot& s) { return s.spent[2]; }},
        {"star_tokens_earned_day", "Star tokens earned that day", [](const DaySnapshot& s) { return s.earned[3]; }},
        {"star_tokens_spent_day", "Star tokens spent that day", [](const DaySnapshot& s) { return s.spent[3]; }},
        {"boxes_opened", "Openings (every source)", [](const DaySnapshot& s) { return s.boxesOpened; }},
        {"tokens_earned", "Tokens earned (lifetime)", [](const DaySnapshot& s) { return s.tokensEarned; }},
    };
    return metrics;
}

} // namespace grumb::sim

namespace grumb::sim {

// Compares the text of the names, not their addresses. The pointer leads into the static table and
// stays valid while the program runs.
const Metric* findMetric(std::string_view name) {
    for (const Metric& m : progressionMetrics())
        if (m.name == name) return &m;
    return nullptr;
}

} // namespace grumb::sim
