#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace grumb::sim {

struct SimOptions {
    int players = 100;
    int days = 30;
    uint64_t seed = 1;
    int threads = 0; // 0: the machine's cores, at most 8
    int fps = 20;
    std::string style = "casual";
    std::filesystem::path stylesFile;
    std::filesystem::path assetsDir;
    std::filesystem::path outDir = "sim-out";
    std::filesystem::path profileDir; // empty: profiles in memory
    std::string start = "2024-03-01"; // server date of day 1
    // The calendar the simulated server publishes: a maker's file, or (empty) one made for the run whose
    // season lasts past its last day and whose event starts on day 8; `noCalendar`: none at all.
    std::filesystem::path calendarFile;
    bool noCalendar = false;
    int auditOpenings = 2000; // per box kind and stage; 0 skips the audit
    bool progress = true;
    bool help = false;
};

// Parses the command line; false with `error` naming the bad argument.
bool parseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);
// The options and what they do, as --help prints them.
std::string simUsage();

} // namespace grumb::sim
