#pragma once

#include "sim/drop_audit.h"
#include "sim/simulation.h"

#include <filesystem>
#include <string>
#include <vector>

namespace grumb::sim {

struct RunSummary {
    std::string command;    // how the tool was called
    std::string style;      // the play style's name
    double wallSeconds = 0; // simulation only
    double auditSeconds = 0;
    int64_t frames = 0; // game frames stepped by the players
    int threads = 1;
    double z = 0;                           // the audit's normal quantile
    std::string calendar;                   // the published calendar, in words
    std::vector<std::string> outOfReach;    // every goal of the style no player reached, with why
    std::vector<std::string> exchangeLoops; // store exchanges that gain, in words
};

// The style's goals no player reached in the run, each with the reason when the style rules it out.
std::vector<std::string> goalsOutOfReach(const PlayStyle& style, const std::vector<PlayerResult>& players, int days);

// Writes progression.csv, players.csv, milestones.csv, audit.csv (when audited), the SVG charts under
// charts/ and index.html into `folder`. Returns the files written; `error` on the first failure.
std::vector<std::filesystem::path> writeReport(const std::filesystem::path& folder,
                                               const std::vector<PlayerResult>& players,
                                               const std::vector<AuditRow>& audit, const std::vector<AuditCell>& cells,
                                               const RunSummary& summary, std::string& error);

} // namespace grumb::sim
