/*
 * Turns the results of a simulation run into a folder of CSV tables, SVG charts and one HTML page
 * that ties them together. The players' daily snapshots are first reduced to per-day statistics
 * for each metric, and these feed both the progression table and the charts. Fragments of HTML for
 * milestones, charts, audit and notes are collected on the way and joined into the page at the
 * end. The metric table fixes the columns, and its names link it to the chart plans. A separate
 * check lists the play style's goals that no player reached.
 */
#include "sim/report.h"

#include "sim/stats.h"
#include "sim/svg_chart.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace grumb::sim {

namespace {

// A chart of metrics over the days: the median of each with its p10..p90 band. Every chart holds one
// unit only, so that no large currency flattens a small one.
struct ChartPlan {
    // Both the file name under `charts` and the image source on the page, so two plans with the
    // same name would overwrite each other.
    const char* file;
    const char* title;
    const char* yLabel;
    // Each name must exist in `progressionMetrics`: the statistics are fetched with `at`, which
    // throws on an unknown one.
    std::vector<std::pair<const char*, const char*>> metrics; // metric name, colour
};

// The page shows the charts in this order. A tier keeps its colour across the two per-tier charts,
// and the currency charts draw earned in green and spent in red, so they can be read side by side.
const std::vector<ChartPlan>& chartPlans() {
    static const std::vector<ChartPlan> plans = {
        {"fighters.svg", "Fighters owned", "fighters", {{"fighters_owned", "#1f77b4"}}},
        {"fighters_per_tier.svg",
         "Fighters owned per tier",
         "fighters",
         {{"owned_tier1_starting", "#7f7f7f"},
          {"owned_tier2_rare", "#2ca02c"},
          {"owned_tier3_super_rare", "#17becf"},
          {"owned_tier4_epic", "#9467bd"},
          {"owned_tier5_mythic", "#d62728"},
          {"owned_tier6_legendary", "#ff7f0e"},
          {"owned_tier7_chromatic", "#e377c2"}}},
        {"fighter_levels.svg",
         "Mean level of the owned fighters per tier",
         "level",
         {{"fighter_level_tier1", "#7f7f7f"},
          {"fighter_level_tier2", "#2ca02c"},
          {"fighter_level_tier3", "#17becf"},
          {"fighter_level_tier4", "#9467bd"},
          {"fighter_level_tier5", "#d62728"},
          {"fighter_level_tier6", "#ff7f0e"},
          {"fighter_level_tier7", "#e377c2"}}},
        {"tokens.svg",
         "Tokens: held, earned and spent each day",
         "tokens",
         {{"tokens", "#ff7f0e"}, {"tokens_earned_day", "#2ca02c"}, {"tokens_spent_day", "#d62728"}}},
        {"coins.svg",
         "Coins: held, earned and spent each day",
         "coins",
         {{"coins", "#bcbd22"}, {"coins_earned_day", "#2ca02c"}, {"coins_spent_day", "#d62728"}}},
        {"gems.svg",
         "Gems: held, earned and spent each day",
         "gems",
         {{"gems", "#17becf"}, {"gems_earned_day", "#2ca02c"}, {"gems_spent_day", "#d62728"}}},
        {"star_tokens.svg",
         "Star tokens: held, earned and spent each day",
         "star tokens",
         {{"star_tokens", "#9467bd"}, {"star_tokens_earned_day", "#2ca02c"}, {"star_tokens_spent_day", "#d62728"}}},
        {"power_points.svg", "Power points held", "power points", {{"power_points", "#8c564b"}}},
        {"trophies.svg", "Trophies", "trophies", {{"trophies", "#d62728"}}},
        {"road.svg", "Trophy road: next milestone", "milestone", {{"road_milestone", "#2ca02c"}}},
        {"pass.svg", "Season pass level, as the game shows it", "level", {{"pass_level", "#8c564b"}}},
        {"pass_coins.svg", "Pass coins toward the next level", "pass coins", {{"pass_coins", "#e377c2"}}},
        {"boxes.svg", "Openings from every source", "openings", {{"boxes_opened", "#1f77b4"}}},
        {"daily.svg", "Daily reward day and luck", "value", {{"daily_streak", "#17becf"}, {"luck", "#7f7f7f"}}},
    };
    return plans;
}

// The spread of one metric on one day. With `players` at 0 the other numbers are only defaults,
// not measurements.
struct DayStats {
    float p10 = 0, p50 = 0, p90 = 0, mean = 0, min = 0, max = 0;
    int players = 0;
};

// Per metric, per day: the spread over the players who played that day.
std::map<std::string, std::vector<DayStats>> dayStats(const std::vector<PlayerResult>& players, int days) {
    // Each metric gets exactly `days` entries, with index 0 for day 1, so later code can index by
    // day without checking the length.
    std::map<std::string, std::vector<DayStats>> out;
    for (const Metric& m : progressionMetrics()) {
        std::vector<DayStats>& perDay = out[m.name];
        for (int d = 0; d < days; ++d) {
            std::vector<float> v;
            // A player whose run ended early has fewer days and drops out of the later ones: with
            // runs of 30, 30 and 12 days, day 13 is computed from two players. The curves can
            // therefore jump where players leave.
            for (const PlayerResult& p : players)
                if (static_cast<size_t>(d) < p.days.size()) v.push_back(m.value(p.days[static_cast<size_t>(d)]));
            DayStats s;
            s.players = static_cast<int>(v.size());
            if (!v.empty()) {
                s.p10 = quantile(v, 0.1f), s.p50 = quantile(v, 0.5f), s.p90 = quantile(v, 0.9f);
                // Summed in double, because adding many large floats would lose the small ones.
                double sum = 0;
                // Starting from a real value rather than from 0 keeps the minimum right when all
                // values are positive, and the maximum right when all are negative.
                s.min = v.front(), s.max = v.front();
                for (float x : v) sum += x, s.min = std::min(s.min, x), s.max = std::max(s.max, x);
                s.mean = static_cast<float>(sum / static_cast<double>(v.size()));
            }
            perDay.push_back(s);
        }
    }
    return out;
}

// Escapes text in one pass over its characters, so the ampersand of an inserted entity is not
// escaped again: "a<b" becomes "a&lt;b". Quotes pass through unchanged; the one attribute filled
// this way is the image's alt text, whose fixed chart titles contain none.
std::string html(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return out;
}

} // namespace

// Goes through the style's goals and keeps those without a single player who reached them, each
// with a reason. With no players at all, every goal is listed.
std::vector<std::string> goalsOutOfReach(const PlayStyle& style, const std::vector<PlayerResult>& players, int days) {
    std::vector<std::string> out;
    for (const std::string& goal : style.goals) {
        // A goal that is not a milestone name gives the index one past the last name.
        // `milestoneDay` answers 0 for it, so such a goal is reported as unreached.
        const size_t k = static_cast<size_t>(std::find(kMilestoneNames.begin(), kMilestoneNames.end(), goal) -
                                             kMilestoneNames.begin());
        // One player is enough for a goal to count as reachable.
        const bool reached = std::any_of(players.begin(), players.end(),
                                         [&](const PlayerResult& p) { return milestoneDay(p.milestones, k) > 0; });
        if (reached) continue;
        // A reason found from the style itself takes precedence; an empty one means nothing rules
        // the goal out and it merely did not happen in the simulated days.
        const std::string why = goalRuledOut(style, goal);
        out.push_back(goal + ": " +
                      (why.empty() ? fmt::format("no player reached it in {} days", days) : "out of reach: " + why));
    }
    return out;
}

// Returns the paths in the order they were handled, with the page last. `error` should be empty on
// entry, because a message already in it hides later ones.
std::vector<std::filesystem::path> writeReport(const std::filesystem::path& folder,
                                               const std::vector<PlayerResult>& players,
                                               const std::vector<AuditRow>& audit, const std::vector<AuditCell>& cells,
                                               const RunSummary& summary, std::string& error) {
    std::vector<std::filesystem::path> written;
    std::error_code ec;
    // Creates the report folder along with `charts`, and an existing folder is no error. If this
    // fails nothing is written and the returned list is empty.
    std::filesystem::create_directories(folder / "charts", ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return written;
    }
    // Used for every output. Only the first failure is kept in `error`, and later files are still
    // attempted. The path is listed either way, so the list alone does not tell whether a file was
    // written.
    auto write = [&](const std::filesystem::path& file, const std::string& text) {
        // Binary mode keeps line ends as a single newline on every platform, so equal results give
        // equal files.
        std::ofstream out(file, std::ios::binary);
        out << text;
        if (!out && error.empty()) error = file.string() + ": cannot be written";
        written.push_back(file);
    };
    // The longest run sets the number of days, so every day in the tables has at least one player.
    int days = 0;
    for (const PlayerResult& p : players) days = std::max(days, static_cast<int>(p.days.size()));
    const auto stats = dayStats(players, days);

    // Long format, with one row per day and metric. The `players` column tells how many values
    // stand behind the row.
    std::string csv = "day,metric,players,p10,p50,p90,mean,min,max\n";
    for (int d = 0; d < days; ++d)
        for (const Metric& m : progressionMetrics()) {
            const DayStats& s = stats.at(m.name)[static_cast<size_t>(d)];
            csv += fmt::format("{},{},{},{},{},{},{},{},{}\n", d + 1, m.name, s.players, s.p10, s.p50, s.p90, s.mean,
                               s.min, s.max);
        }
    write(folder / "progression.csv", csv);

    // Wide format, with one row per player and day. Header and rows walk the same metric table,
    // which keeps columns and values aligned.
    std::string raw = "player,day";
    for (const Metric& m : progressionMetrics()) raw += std::string(",") + m.name;
    raw += "\n";
    // Players are numbered from 1 by their position in `players`; the milestone and restart tables
    // use the same numbers, so rows can be joined.
    for (size_t i = 0; i < players.size(); ++i)
        for (const DaySnapshot& d : players[i].days) {
            raw += fmt::format("{},{}", i + 1, d.day);
            for (const Metric& m : progressionMetrics()) raw += fmt::format(",{}", m.value(d));
            raw += "\n";
        }
    write(folder / "players.csv", raw);

    std::string ms = "player";
    for (const char* name : kMilestoneNames) ms += std::string(",") + name;
    ms += ",error\n";
    for (size_t i = 0; i < players.size(); ++i) {
        ms += std::to_string(i + 1);
        for (size_t k = 0; k < kMilestoneNames.size(); ++k) {
            // An unreached milestone leaves its field empty instead of writing 0, which would pull
            // down an average. Player 2 with only the first milestone, on day 5, and no error
            // gives: 2,5,,,,""
            const int day = milestoneDay(players[i].milestones, k);
            ms += day > 0 ? fmt::format(",{}", day) : std::string(",");
        }
        ms += ",\"" + players[i].error + "\"\n";
    }
    write(folder / "milestones.csv", ms);

    // Written even when nobody restarted, then with the header alone; the page links to it only
    // when there are restarts.
    std::string rs = "player,day,cause\n";
    for (size_t i = 0; i < players.size(); ++i)
        for (const auto& [day, cause] : players[i].restartCauses)
            rs += fmt::format("{},{},\"{}\"\n", i + 1, day, cause);
    write(folder / "restarts.csv", rs);

    // Milestones over all players: how many reached each, and on which days.
    std::string msTable;
    for (size_t k = 0; k < kMilestoneNames.size(); ++k) {
        // Only players who reached the milestone enter the quantiles. If 3 of 10 did, the p50 is
        // the median of those 3, so it has to be read together with the count beside it.
        std::vector<float> reached;
        for (const PlayerResult& p : players)
            if (const int day = milestoneDay(p.milestones, k); day > 0) reached.push_back(static_cast<float>(day));
        // With nobody there the quantiles are replaced by a dash. The general format drops
        // trailing zeros, so day 12 prints as 12 and a value of 12.5 keeps its fraction.
        msTable += fmt::format("<tr><td>{}</td><td>{} of {}</td><td>{}</td><td>{}</td><td>{}</td></tr>\n",
                               kMilestoneNames[k], reached.size(), players.size(),
                               reached.empty() ? "-" : fmt::format("{:g}", quantile(reached, 0.1f)),
                               reached.empty() ? "-" : fmt::format("{:g}", quantile(reached, 0.5f)),
                               reached.empty() ? "-" : fmt::format("{:g}", quantile(reached, 0.9f)));
    }

    std::string chartsHtml;
    for (const ChartPlan& plan : chartPlans()) {
        // Each chart is built from the statistics already computed for the table, so picture and
        // progression.csv show the same numbers.
        Chart chart;
        chart.title = std::string(plan.title) + " (median, band p10-p90)";
        chart.xLabel = "day";
        chart.yLabel = plan.yLabel;
        for (const auto& [metric, colour] : plan.metrics) {
            Series s;
            const Metric* m = findMetric(metric);
            // The legend uses the metric's readable words and falls back to its name.
            s.label = m ? m->words : metric;
            s.colour = colour;
            // The x values are day numbers from 1, while the statistics are indexed from 0. Line
            // and band get one point per day, so the four lists stay equally long.
            for (int d = 0; d < days; ++d) {
                const DayStats& st = stats.at(metric)[static_cast<size_t>(d)];
                s.x.push_back(static_cast<float>(d + 1));
                s.y.push_back(st.p50);
                s.bandLow.push_back(st.p10), s.bandHigh.push_back(st.p90);
            }
            chart.series.push_back(std::move(s));
        }
        write(folder / "charts" / plan.file, renderSvg(chart));
        // The path is relative to the page, so the report folder can be moved as a whole.
        chartsHtml += fmt::format("<figure><img src=\"charts/{}\" alt=\"{}\"></figure>\n", plan.file, html(plan.title));
    }

    std::string auditHtml;
    // Without audit rows there is no table, no section and no link to audit.csv, and `cells` is
    // not looked at either.
    if (!audit.empty()) {
        std::string a = "stage,box,reward,openings,shown,rolled_share,rolled_low,rolled_high,rolled_agrees,"
                        "delivered_share,delivered_low,delivered_high,delivered_agrees\n";
        // Shares are written as fractions here and as percentages on the page: 0.025 appears as
        // 0.025000 in the file and as 2.5000 in the HTML table. `low` and `high` belong to the
        // delivered share; the rolled share has its own pair.
        for (const AuditRow& r : audit)
            a += fmt::format("{},{},{},{},{:.6f},{:.6f},{:.6f},{:.6f},{},{:.6f},{:.6f},{:.6f},{}\n", r.stage,
                             kBoxNames[static_cast<size_t>(r.boxKind)], rewardName(r.boxKind, r.rewardKind), r.openings,
                             r.shown, r.rolledShare, r.rolledLow, r.rolledHigh, r.rolledAgrees ? "yes" : "NO",
                             r.deliveredShare, r.low, r.high, r.deliveredAgrees ? "yes" : "NO");
        write(folder / "audit.csv", a);
        // The confidence level is derived from z as erf(z / sqrt(2)), the share of a normal
        // distribution within z deviations of its mean: z = 1.96 gives 95.0 %.
        auditHtml = fmt::format("<h2>Drop-rate audit</h2><p>Share of each reward kind over the openings of each box "
                                "kind at each collection stage, next to the mean chance the box information screen "
                                "showed when each opening started. Intervals: Wilson score, z = {:.3f} (two-sided "
                                "{:.1f} %). <b>NO</b> marks a shown chance outside the interval.</p>\n",
                                summary.z, 100.0 * std::erf(summary.z / std::sqrt(2.0)));
        // Cells whose screen matched are left out, so a paragraph here always marks a difference.
        for (const AuditCell& c : cells)
            if (!c.screenMatches)
                auditHtml += "<p><b>Box information screen differs</b> (" + html(c.stage) + ", " +
                             kBoxNames[static_cast<size_t>(c.boxKind)] + "): " + html(c.screenProblem) + "</p>\n";
        auditHtml += "<table><tr><th>stage</th><th>box</th><th>reward</th><th>n</th><th>shown %</th><th>rolled %</th>"
                     "<th>interval</th><th>ok</th><th>delivered %</th><th>interval</th><th>ok</th></tr>\n";
        for (const AuditRow& r : audit) {
            // Leaves out rewards that were neither shown, rolled nor delivered for this box and
            // stage, to keep the page short; audit.csv still has their rows. A reward with a shown
            // chance but no hits stays visible.
            if (r.shown == 0.0 && r.rolledShare == 0.0 && r.deliveredShare == 0.0) continue;
            auditHtml += fmt::format(
                "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{:.4f}</td><td>{:.4f}</td><td>{:.4f}–{:.4f}</td>"
                "<td>{}</td><td>{:.4f}</td><td>{:.4f}–{:.4f}</td><td>{}</td></tr>\n",
                r.stage, kBoxNames[static_cast<size_t>(r.boxKind)], rewardName(r.boxKind, r.rewardKind), r.openings,
                100 * r.shown, 100 * r.rolledShare, 100 * r.rolledLow, 100 * r.rolledHigh,
                r.rolledAgrees ? "yes" : "<b>NO</b>", 100 * r.deliveredShare, 100 * r.low, 100 * r.high,
                r.deliveredAgrees ? "yes" : "<b>NO</b>");
        }
        auditHtml += "</table>\n";
    }

    // A player with an error text counts as stopped early; the comparison adds 1 or 0.
    int stopped = 0;
    for (const PlayerResult& p : players) stopped += !p.error.empty();
    std::string notes;
    // An empty list adds no heading. The lines are escaped here, so callers pass plain text, while
    // the title goes in as it is.
    auto list = [&](const char* title, const std::vector<std::string>& lines) {
        if (lines.empty()) return;
        notes += fmt::format("<h2>{}</h2><ul>\n", title);
        for (const std::string& line : lines) notes += "<li>" + html(line) + "</li>\n";
        notes += "</ul>\n";
    };
    list("Goals out of reach", summary.outOfReach);
    list("Store exchanges that gain", summary.exchangeLoops);
    // Counts restarts, not players: one player with three restarts adds 3.
    int restarts = 0;
    for (const PlayerResult& p : players) restarts += static_cast<int>(p.restartCauses.size());
    if (restarts > 0)
        notes += fmt::format("<p>Players restarted the game {} times, each when the main screen stayed out of reach: "
                             "see <a href=\"restarts.csv\">restarts.csv</a> for the day and the cause.</p>\n",
                             restarts);
    // Arguments are matched to the placeholders by position, so both must change together. Doubled
    // braces in the style rules come out as single ones. Command, style and calendar are plain
    // text and get escaped; the notes, milestone rows, charts and audit section are already HTML
    // and must go in unescaped, or their tags would show as text.
    const std::string page = fmt::format(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Grumb economy simulation</title>\n"
        "<style>body{{font-family:sans-serif;margin:2em;max-width:1500px}}figure{{display:inline-block;margin:.5em}}"
        "table{{border-collapse:collapse}}td,th{{border:1px solid #ccc;padding:2px 8px;text-align:right}}</style>"
        "</head><body>\n<h1>Grumb economy simulation</h1>\n<p><code>{}</code></p>\n"
        "<p>Play style <b>{}</b>; {} players, {} days; {} stopped early. Simulation {:.1f} s on {} threads ({} game "
        "frames); audit {:.1f} s. Tables: <a href=\"progression.csv\">progression.csv</a>, "
        "<a href=\"players.csv\">players.csv</a>, <a href=\"milestones.csv\">milestones.csv</a>{}.</p>\n"
        "<p>{}</p>\n{}"
        "<h2>Milestones</h2><table><tr><th>milestone</th><th>reached</th><th>day p10</th><th>day p50</th>"
        "<th>day p90</th></tr>\n{}</table>\n<h2>Progression</h2>\n{}{}</body></html>\n",
        html(summary.command), html(summary.style), players.size(), days, stopped, summary.wallSeconds, summary.threads,
        summary.frames, summary.auditSeconds, audit.empty() ? "" : ", <a href=\"audit.csv\">audit.csv</a>",
        html(summary.calendar), notes, msTable, chartsHtml, auditHtml);
    // Comes last because the page needs every fragment collected above.
    write(folder / "index.html", page);
    return written;
}

} // namespace grumb::sim
