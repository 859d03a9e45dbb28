/*
 * Turns the command line into a SimOptions in one walk from left to right. Bare flags are handled
 * first, and any other option takes the argument after it as its value, with numbers checked
 * against a range. The first bad argument ends the walk with a message, leaving the options read
 * before it already set. An option given twice keeps its last value.
 */
#include "sim/sim_options.h"

#include <charconv>

namespace grumb::sim {

namespace {
// The whole text has to parse and lie within lo to hi, both included. So "12x", "+5" and an empty
// value are refused, and out keeps its old value.
template <typename T> bool number(const std::string& text, T& out, T lo, T hi) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}
} // namespace

const char* simUsage() {
    return "grumb-sim [--players N] [--days D] [--seed S] [--style NAME] [--styles FILE] [--threads T]\n"
           "          [--fps N] [--start yyyy-MM-dd] [--out DIR] [--profiles DIR] [--audit-openings N]\n"
           "          [--assets DIR] [--no-progress]\n"
           "Plays N simulated players through D days of the real game and audits the box drop rates;\n"
           "writes CSV tables, SVG charts and index.html into DIR (default sim-out).\n";
}

bool parseSimOptions(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--no-progress") {
            o.progress = false;
            continue;
        }
        // A last argument that is no flag has nothing to pair with. A trailing "--days" is told it
        // needs a value, while a trailing "days" is called unknown.
        if (i + 1 >= args.size()) {
            error = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument " + a;
            return false;
        }
        // The value is taken as it stands, even when it begins with dashes, and the index moves
        // past it.
        const std::string& v = args[++i];
        bool ok = true;
        if (a == "--players")
            ok = number(v, o.players, 1, 100000);
        else if (a == "--days")
            ok = number(v, o.days, 1, 3650);
        else if (a == "--seed")
            ok = number<uint64_t>(v, o.seed, 0, UINT64_MAX);
        else if (a == "--threads")
            ok = number(v, o.threads, 1, 256);
        else if (a == "--fps")
            ok = number(v, o.fps, 10, 240);
        else if (a == "--audit-openings")
            ok = number(v, o.auditOpenings, 0, 10000000);
        else if (a == "--style")
            o.style = v;
        else if (a == "--styles")
            o.stylesFile = v;
        else if (a == "--assets")
            o.assetsDir = v;
        else if (a == "--out")
            o.outDir = v;
        else if (a == "--profiles")
            o.profileDir = v;
        else if (a == "--start")
            o.start = v;
        else {
            error = "unknown argument " + a;
            return false;
        }
        if (!ok) {
            error = "bad value for " + a + ": " + v;
            return false;
        }
    }
    return true;
}

} // namespace grumb::sim
