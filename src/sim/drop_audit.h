#pragma once

#include "sim/player_actions.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace grumb::sim {

// The reward kinds an opening can give, in the order of the reward kind codes (0 = coins only).
inline constexpr int kRewardKinds = 9;
inline constexpr std::array<const char*, kRewardKinds> kRewardKindNames = {
    "nothing", "power_points", "rare", "super_rare", "epic", "mythic", "legendary", "chromatic", "star"};
inline constexpr std::array<const char*, 5> kBoxNames = {"", "box", "big_box", "mega_box", "capsule"};
// A capsule's rewards by its reward code (0 = none came).
inline constexpr std::array<const char*, 8> kCapsuleRewardNames = {"nothing", "box",  "big_box",        "mega_box",
                                                                   "coins",   "gems", "token_doublers", "power_points"};
inline constexpr int kCapsuleKind = 4;
// The name of reward kind `k` of a box kind, and how many kinds it has.
const char* rewardName(int boxKind, int k);
int rewardKindCount(int boxKind);

class MemoryProfile;

// A collection stage the audit opens boxes at: a profile made by hand, restored before every batch.
struct AuditStage {
    std::string name;
    std::string description;
    void (*fill)(MemoryProfile&);
};
const std::vector<AuditStage>& auditStages();

// One cell of the audit: a box kind at a stage. For the capsule (opened at the first stage only, its
// chances do not follow the collection) the kinds are its reward codes and the shown chances are the
// fixed ones the box information screen lists.
struct AuditCell {
    std::string stage;
    int boxKind = 0;
    int openings = 0;
    std::array<int, kRewardKinds> rolled{}, delivered{};
    std::array<double, kRewardKinds> shownSum{}; // sum over openings of the shown share (0..1)
    // The chances read from the box information screen's text on the stage's first frame, next to the
    // chance calculator's; false when the screen showed other numbers.
    bool screenMatches = true;
    std::string screenProblem;
};

// One line of the report: a reward kind in a cell.
struct AuditRow {
    std::string stage;
    int boxKind = 0;
    int rewardKind = 0;
    int openings = 0;
    double shown = 0;          // mean shown chance, 0..1
    double rolledShare = 0;    // share whose roll landed on this kind
    double deliveredShare = 0; // share the summary showed this kind for
    double low = 0, high = 0;  // Wilson interval of the delivered share
    double rolledLow = 0, rolledHigh = 0;
    bool rolledAgrees = true, deliveredAgrees = true;
};

struct AuditSettings {
    std::filesystem::path assetsDir;
    int openingsPerCell = 2000;
    int openingsPerRun = 25; // openings before the stage's profile is restored
    int threads = 1;
    uint64_t seed = 1;
    int fps = 20;
    double z = 3.2905; // two-sided 99.9 %
};

// Runs every box kind at every stage, in parallel; `progress` counts openings done.
std::vector<AuditCell> runDropAudit(const AuditSettings& settings, std::atomic<int64_t>& progress,
                                    std::vector<std::string>& errors);
std::vector<AuditRow> auditRows(const std::vector<AuditCell>& cells, double z);

} // namespace grumb::sim
