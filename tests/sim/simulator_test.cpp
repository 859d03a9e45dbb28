// A tiny economy simulation end to end: two players over two short days of the real game, a small
// drop-rate audit, and the report they write, checked for shape and for consistency.
#include "core/keys.h"
#include "platform/log.h"
#include "platform/profile_store.h"
#include "platform/sqlite_store_backend.h"
#include "sim/drop_audit.h"
#include "sim/play_style.h"
#include "sim/player_actions.h"
#include "sim/report.h"
#include "sim/simulation.h"
#include "sim/stats.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace grumb::sim {
namespace {

// Runs the economy simulator on a small scale and checks what it leaves behind: results in memory,
// CSV, HTML and SVG files, profile databases and the output of the command-line program. Several
// tests share one short play style and a fixed start time, which keeps runs small and repeatable.
// Report files are read back as plain text or split into rows, with the header as row 0. Where
// possible a number is checked against a second source, such as the profile the game saved.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at every comma and knows no quotes, so it suits only files whose fields contain no
// commas.
std::vector<std::vector<std::string>> csvRows(const std::filesystem::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(readAll(file));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::string field;
        std::istringstream l(line);
        while (std::getline(l, field, ',')) fields.push_back(field);
        // getline yields no empty last field: "a,b," gives two fields, and this adds the third.
        // Without it a row ending in an empty value would look too short in the width check.
        if (!line.empty() && line.back() == ',') fields.emplace_back();
        rows.push_back(fields);
    }
    return rows;
}

// The first test expects more than 100 tokens and at least one opened box on day one from these
// numbers, so they cannot shrink freely. Tests that need another routine replace it on their own
// copy.
PlayStyle shortDays() {
    PlayStyle s;
    s.name = "test";
    s.tapsPerMinute = 240;
    s.minutesPerDay = 3;
    s.sessionsPerDay = 2;
    s.routine = {"claimRoad", "store", "fighters"};
    s.buyOrder = {"StoreBox"};
    return s;
}

// The player results and the audit cells made here both go into writeReport, and the files it
// writes are then measured against them.
TEST(Simulator, TwoPlayersTwoDaysWriteAConsistentReport) {
    SimulationSettings settings;
    settings.assetsDir = GRUMB_TEST_ASSETS_DIR;
    settings.style = shortDays();
    settings.players = 2;
    settings.days = 2;
    settings.threads = 2;
    settings.startUnix = 1709251200; // 2024-03-01 00:00:00
    std::atomic<int64_t> days{0}, frames{0};
    const std::vector<PlayerResult> players = runSimulation(settings, days, frames);
    // Days are counted per player: 2 players over 2 days make 4.
    EXPECT_EQ(days, 4);
    EXPECT_GT(frames, 0);
    ASSERT_EQ(players.size(), 2u);
    for (const PlayerResult& p : players) {
        EXPECT_EQ(p.error, "");
        // An ASSERT, because the lines below index into the days and must not run on a shorter
        // list.
        ASSERT_EQ(p.days.size(), 2u);
        // Played through the taps: tokens were earned and boxes were bought with them.
        EXPECT_GT(p.days[0].tokensEarned, 100.0f);
        EXPECT_GE(p.days[0].boxesOpened, 1.0f);
        // These fields are running totals, not amounts per day, so a later day may equal the one
        // before but must not be lower.
        for (size_t d = 1; d < p.days.size(); ++d) {
            EXPECT_GE(p.days[d].owned, p.days[d - 1].owned) << "fighters are never lost";
            EXPECT_GE(p.days[d].tokensEarned, p.days[d - 1].tokensEarned);
            EXPECT_GE(p.days[d].roadMilestone, p.days[d - 1].roadMilestone);
            EXPECT_GE(p.days[d].trophies, p.days[d - 1].trophies);
        }
        EXPECT_GE(p.days[0].owned, 1);
    }
    EXPECT_NE(players[0].days[1].tokensEarned, 0.0f);

    AuditSettings audit;
    audit.assetsDir = GRUMB_TEST_ASSETS_DIR;
    // Six openings do not divide evenly into runs of four, so the exact count of 6 per cell
    // checked below also covers a last, shorter run.
    audit.openingsPerCell = 6;
    audit.openingsPerRun = 4;
    audit.threads = 3;
    std::atomic<int64_t> openings{0};
    std::vector<std::string> errors;
    const std::vector<AuditCell> cells = runDropAudit(audit, openings, errors);
    // The message after an EXPECT is built only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(cells.size(), auditStages().size() * 3 + 1) << "three boxes at every stage, and the capsule";
    EXPECT_EQ(openings, static_cast<int64_t>(cells.size()) * 6);
    for (const AuditCell& c : cells) {
        SCOPED_TRACE(c.stage + " " + kBoxNames[static_cast<size_t>(c.boxKind)]);
        EXPECT_EQ(c.openings, 6);
        int rolled = 0, delivered = 0;
        double shown = 0;
        for (size_t k = 0; k < kRewardKinds; ++k)
            rolled += c.rolled[k], delivered += c.delivered[k], shown += c.shownSum[k];
        // Summed over the reward kinds, each opening must count once as rolled and once as
        // delivered; one that delivered nothing would lower the second sum.
        EXPECT_EQ(rolled, c.openings);
        EXPECT_EQ(delivered, c.openings);
        // The chances are fractions, and each opening adds a full set that comes to 1. Six
        // openings therefore give about 6, with a little room for rounding.
        EXPECT_NEAR(shown, c.openings, 0.01) << "the shown chances of an opening add up to 100 %";
        EXPECT_TRUE(c.screenMatches) << c.screenProblem;
    }
    const std::vector<AuditRow> rows = auditRows(cells, audit.z);

    testing::TempFolder out;
    RunSummary summary;
    // The same z that made the audit rows goes into the summary, so the report and its intervals
    // agree.
    summary.z = audit.z;
    std::string error;
    const auto files = writeReport(out.path(), players, rows, cells, summary, error);
    ASSERT_EQ(error, "");

    const auto progression = csvRows(out / "progression.csv");
    ASSERT_FALSE(progression.empty());
    const size_t width = progression[0].size();
    // After the header comes one line for each metric on each of the two days.
    EXPECT_EQ(progression.size(), 1 + 2 * progressionMetrics().size());
    for (size_t i = 1; i < progression.size(); ++i) {
        ASSERT_EQ(progression[i].size(), width) << "row " << i;
        // Columns are taken by position: 2 is the player count and 3 to 5 are the quantiles. A
        // column added before them would shift these checks.
        const float p10 = std::stof(progression[i][3]), p50 = std::stof(progression[i][4]),
                    p90 = std::stof(progression[i][5]);
        EXPECT_LE(p10, p50);
        EXPECT_LE(p50, p90);
        EXPECT_EQ(progression[i][2], "2") << "both players counted";
    }
    // The header and one line for each player and day: 1 + 2 x 2 = 5.
    EXPECT_EQ(csvRows(out / "players.csv").size(), 1 + 2 * 2u);
    EXPECT_EQ(csvRows(out / "milestones.csv").size(), 3u);
    const auto auditCsv = csvRows(out / "audit.csv");
    // Starts at 1 for the header; each cell then adds a line for every reward kind its box has, so
    // boxes of different kinds can add different numbers.
    size_t auditLines = 1;
    for (const AuditCell& c : cells) auditLines += static_cast<size_t>(rewardKindCount(c.boxKind));
    EXPECT_EQ(auditCsv.size(), auditLines);
    const std::string page = readAll(out / "index.html");
    for (const auto& file : files)
        if (file.extension() == ".svg") {
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the file begins with "<svg".
            EXPECT_EQ(readAll(file).rfind("<svg", 0), 0u) << file;
            EXPECT_NE(page.find("charts/" + file.filename().string()), std::string::npos) << file;
        }
    EXPECT_NE(page.find("Drop-rate audit"), std::string::npos);
}

// Both runs keep the same default seed and differ only in the thread count. Floats are compared
// exactly, so a player's course may depend on the seed and the player but not on which thread
// plays it or in what order.
TEST(Simulator, TheSameSeedPlaysTheSameGameOnAnyNumberOfThreads) {
    SimulationSettings settings;
    settings.assetsDir = GRUMB_TEST_ASSETS_DIR;
    settings.style = shortDays();
    settings.players = 3;
    settings.days = 1;
    settings.startUnix = 1709251200;
    std::atomic<int64_t> days{0}, frames{0};
    settings.threads = 1;
    const std::vector<PlayerResult> one = runSimulation(settings, days, frames);
    settings.threads = 3;
    const std::vector<PlayerResult> three = runSimulation(settings, days, frames);
    ASSERT_EQ(one.size(), three.size());
    for (size_t i = 0; i < one.size(); ++i) {
        ASSERT_EQ(one[i].days.size(), 1u);
        ASSERT_EQ(three[i].days.size(), 1u);
        EXPECT_EQ(one[i].days[0].tokensEarned, three[i].days[0].tokensEarned) << "player " << i;
        EXPECT_EQ(one[i].days[0].trophies, three[i].days[0].trophies) << "player " << i;
        EXPECT_EQ(one[i].days[0].ownedPerTier, three[i].days[0].ownedPerTier) << "player " << i;
    }
}

// With profileDir set, each player's profile is a database file numbered from 1. The growth in
// tokens must be strict here, which shows that the second day added to the first.
TEST(Simulator, ProfilesInFilesCarryOverBetweenSessions) {
    testing::TempFolder folder;
    SimulationSettings settings;
    settings.assetsDir = GRUMB_TEST_ASSETS_DIR;
    settings.style = shortDays();
    settings.players = 1;
    settings.days = 2;
    settings.startUnix = 1709251200;
    settings.profileDir = folder.path();
    std::atomic<int64_t> days{0}, frames{0};
    const std::vector<PlayerResult> players = runSimulation(settings, days, frames);
    ASSERT_EQ(players.size(), 1u);
    ASSERT_EQ(players[0].error, "");
    ASSERT_EQ(players[0].days.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(folder / "player-1.db"));
    EXPECT_GT(players[0].days[1].tokensEarned, players[0].days[0].tokensEarned) << "day 2 went on from day 1";
}

// One small seeded run with its profile in a file: the last row of players.csv is what the profile
// holds, the pass level is the one the game shows, and each currency's earnings less its spending add
// up to what the player holds.
TEST(Simulator, TheNewColumnsAreWhatTheProfileHolds) {
    testing::TempFolder folder;
    SimulationSettings settings;
    settings.assetsDir = GRUMB_TEST_ASSETS_DIR;
    settings.style = shortDays();
    // The checks below need a claimed daily reward and boxes from outside the store, which the
    // short routine alone does not include.
    settings.style.routine = {"daily", "event", "claimRoad", "pass", "store", "fighters"};
    settings.style.buyOrder = {"StoreBox", "StoreStarToken", "StoreBigBox"};
    settings.players = 1;
    settings.days = 2;
    settings.seed = 7;
    settings.startUnix = 1709251200; // 2024-03-01
    // The event runs from the first morning: its boxes count among the openings.
    settings.calendar = R"({"season":5,"seasonEnd":"2024-04-01 12:00:00","eventStart":"2024-02-29 10:00:00"})";
    settings.profileDir = folder / "profiles";
    std::filesystem::create_directories(settings.profileDir);
    std::atomic<int64_t> days{0}, frames{0};
    const std::vector<PlayerResult> players = runSimulation(settings, days, frames);
    ASSERT_EQ(players.size(), 1u);
    ASSERT_EQ(players[0].error, "");
    RunSummary summary;
    std::string error;
    writeReport(folder / "out", players, {}, {}, summary, error);
    ASSERT_EQ(error, "");
    const auto rows = csvRows(folder / "out" / "players.csv");
    // One player over two days gives the header and two rows, so rows[2] is the state at the end
    // of the run.
    ASSERT_EQ(rows.size(), 3u);
    // Looks a value up by header name in the last row. An unknown name fails the test but returns
    // 0, so the end position is never used as an index and the remaining columns are still
    // checked.
    auto column = [&](const std::string& name) {
        const auto at = std::find(rows[0].begin(), rows[0].end(), name);
        EXPECT_NE(at, rows[0].end()) << name;
        return at == rows[0].end() ? 0.0 : std::stod(rows[2][static_cast<size_t>(at - rows[0].begin())]);
    };

    // This log drops its lines. The simulation has finished by now, and the test opens the
    // player's file itself to read it.
    Log log([](LogLevel, std::string_view) {});
    ProfileOpenResult opened = openSqliteProfile(settings.profileDir / "player-1.db", log);
    ASSERT_TRUE(opened.backend) << opened.error;
    ProfileStore profile(log, std::move(opened.backend));
    EXPECT_FLOAT_EQ(column("coins"), profile.getFloat("RealMani"));
    EXPECT_FLOAT_EQ(column("gems"), profile.getFloat("RealGems"));
    // The stored level counts from 0 and the shown one from 1, with a ceiling of 70: a stored 4 is
    // shown as 5, and a stored 70 stays 70.
    EXPECT_EQ(column("pass_level"), std::min(profile.getInt("LvlRewardPass") + 1, 70)) << "as the game shows it";
    EXPECT_EQ(column("pass_coins"), profile.getInt("PassCoin"));
    EXPECT_EQ(column("luck"), profile.getInt("GloobLoocShans"));
    EXPECT_EQ(column("daily_streak"), profile.getInt("DayRewordes"));
    EXPECT_GE(column("daily_streak"), 1.0) << "the daily reward was claimed";
    // Works out the report's figures again from the profile: the power points of all unlocked
    // fighters, and the highest level among the unlocked ones of tier 1.
    double points = 0, firstLevel = 0;
    for (const auto& f : keys::fighters())
        if (profile.getInt(f.key(keys::FighterKey::Activate)) == 1) {
            points += profile.getFloat(f.key(keys::FighterKey::RealOpet));
            if (f.tier == 1) firstLevel = std::max(firstLevel, double(profile.getFloat(f.key(keys::FighterKey::Lvl))));
        }
    EXPECT_NEAR(column("power_points"), points, 0.01);
    EXPECT_GE(column("fighter_level_tier1"), 1.0);
    // The column only has to lie between 1 and the best tier 1 level, so an average passes as well
    // as a maximum.
    EXPECT_LE(column("fighter_level_tier1"), firstLevel);
    // Boxes from the store and the event's and the road's alike: more than the store's statistics.
    const float storeBoxes = profile.getFloat("Statistika_1") + profile.getFloat("Statistika_2");
    EXPECT_GT(column("boxes_opened"), storeBoxes);
    for (const char* currency : {"tokens", "coins", "gems", "star_tokens"}) {
        // Each row holds one day's flow, and the profile starts with the run, so the sum is what
        // is left. Earning 300 and spending 250, then earning 400 and spending 420, leaves 30.
        double net = 0;
        for (size_t r = 1; r < rows.size(); ++r) {
            const auto at = [&](const std::string& n) {
                return std::stod(
                    rows[r][static_cast<size_t>(std::find(rows[0].begin(), rows[0].end(), n) - rows[0].begin())]);
            };
            net += at(std::string(currency) + "_earned_day") - at(std::string(currency) + "_spent_day");
        }
        // The allowance grows with the amount because large floats lose small digits: holding
        // 20000 allows a difference of 2.05.
        EXPECT_NEAR(net, column(currency), 0.05 + 1e-4 * column(currency)) << currency << ": earned less spent is held";
    }
    EXPECT_GT(column("tokens_spent_day") + column("star_tokens_spent_day"), 0.0) << "the store was used";
}

TEST(Simulator, TheCommandLineRunsATinySimulation) {
    testing::TempFolder folder;
    // Starts the built program as a separate process. Its normal output and its errors both go to
    // stdout.txt, which serves the failure message here and the checks on printed lines below.
    const std::string command = std::string(GRUMB_SIM_BINARY) + " --players 2 --days 1 --audit-openings 3 --threads 2" +
                                " --no-progress --out " + (folder / "out").string() + " > " +
                                (folder / "stdout.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readAll(folder / "stdout.txt");
    for (const char* file : {"index.html", "progression.csv", "players.csv", "milestones.csv", "audit.csv",
                             "restarts.csv", "charts/fighters.svg", "charts/coins.svg", "charts/gems.svg"})
        EXPECT_TRUE(std::filesystem::exists(folder / "out" / file)) << file;
    const std::string printed = readAll(folder / "stdout.txt");
    EXPECT_NE(printed.find("2 players x 1 days"), std::string::npos);
    EXPECT_NE(printed.find("Calendar: season 5 ends 2024-03-03 12:00:00"), std::string::npos) << printed;
    // The same 7 offers and 9 cycles that the exchange audit's own test expects from the shipped
    // store; a change to the packs on sale has to be followed in both.
    EXPECT_NE(printed.find("exchange audit: 7 offers, 9 cycles, 0 gaining"), std::string::npos) << printed;
    EXPECT_NE(printed.find("goal first_epic: no player reached it in 1 days"), std::string::npos) << printed;
    EXPECT_NE(readAll(folder / "out" / "charts" / "coins.svg").find("Coins earned that day"), std::string::npos)
        << "legends in words";
    // Three wrong uses must each end with a nonzero exit code. The first passes a file that exists
    // but holds printed text and no calendar, so it is the reading that fails and not the opening.
    EXPECT_NE(std::system((std::string(GRUMB_SIM_BINARY) + " --calendar " + (folder / "stdout.txt").string() +
                           " > /dev/null 2>&1")
                              .c_str()),
              0)
        << "a calendar that does not read";
    EXPECT_NE(std::system((std::string(GRUMB_SIM_BINARY) + " --players 0 > /dev/null 2>&1").c_str()), 0);
    EXPECT_NE(std::system((std::string(GRUMB_SIM_BINARY) + " --style nobody > /dev/null 2>&1").c_str()), 0);
}

// The known routine entries come from playerActionNames, so an action renamed there but not in the
// shipped styles file fails here.
TEST(Simulator, PlayStylesFileLoadsAndBadStylesAreNamed) {
    std::vector<std::string> errors;
    const auto shipped = loadPlayStyles(GRUMB_SIM_STYLES_FILE, playerActionNames(), errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(shipped.empty());

    testing::TempFolder folder;
    struct Case {
        const char* json;
        const char* message;
    };
    // Each file holds one mistake, and a misspelt key counts as an error instead of being passed
    // over. The texts are searched for inside the message, so it may say more.
    const Case cases[] = {
        {R"({"styles": [{"name": "a", "routine": ["dance"]}]})",
         "style a: \"routine\" names an unknown entry \"dance\""},
        {R"({"styles": [{"name": "b", "tapsPerMinut": 3}]})", "style b: unknown key \"tapsPerMinut\""},
        {R"({"styles": [{"name": "c", "buyOrder": ["StoreCar"]}]})", "style c: \"buyOrder\" names an unknown entry"},
        {R"({"styles": [{"name": "d", "sessionsPerDay": 0}]})", "style d: \"sessionsPerDay\" must be a whole number"},
        {R"([1, 2])", "must be a JSON object with a \"styles\" list"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so front() is this case's message and not an earlier one.
        errors.clear();
        const auto styles = loadPlayStyles(folder.write("styles.json", c.json), playerActionNames(), errors);
        EXPECT_TRUE(styles.empty()) << c.json;
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
    }
}

TEST(Simulator, AGoalAStyleRulesOutIsReportedWithWhy) {
    PlayStyle style = shortDays();
    // Without "claimRoad" the road cannot be completed, and buyPaidTrack is not set yet, which
    // rules out the full set of fighters.
    style.routine = {"store", "pass"};
    style.goals = {"all_45_fighters", "road_complete", "first_epic"};
    EXPECT_NE(goalRuledOut(style, "all_45_fighters").find("never buys"), std::string::npos);
    EXPECT_NE(goalRuledOut(style, "road_complete").find("never claims"), std::string::npos);
    EXPECT_EQ(goalRuledOut(style, "first_epic"), "");
    // Buying the paid track lifts the first verdict, so the report below gives that goal the plain
    // "no player reached it" line while the road keeps its reason.
    style.buyPaidTrack = true;
    EXPECT_EQ(goalRuledOut(style, "all_45_fighters"), "");
    // Two results without any days: nobody has reached anything, so all three goals must be
    // reported.
    const std::vector<PlayerResult> none(2);
    const std::vector<std::string> report = goalsOutOfReach(style, none, 30);
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0], "all_45_fighters: no player reached it in 30 days");
    EXPECT_NE(report[1].find("road_complete: out of reach: "), std::string::npos);
}

// With no hits in 1000 the lower end is exactly 0 and the upper end is z squared over n plus z
// squared: 3.8416 / 1003.8416, about 0.00383. With 50 in 100 the interval lies evenly around 0.5.
TEST(Simulator, WilsonIntervalsAndQuantiles) {
    const Interval none = wilson(0, 1000, 1.96);
    EXPECT_EQ(none.low, 0.0);
    EXPECT_NEAR(none.high, 0.00383, 0.0001);
    const Interval half = wilson(50, 100, 1.96);
    EXPECT_NEAR(half.low, 0.4038, 0.0005);
    EXPECT_NEAR(half.high, 0.5962, 0.0005);
    EXPECT_FLOAT_EQ(quantile({5, 1, 3}, 0.5f), 3.0f);
    // Quantiles interpolate between sorted values: 0.1 of the way along five values is position
    // 0.4, between 1 and 2, which gives 1.4. The line above passes unsorted input, and an empty
    // list gives 0.
    EXPECT_FLOAT_EQ(quantile({1, 2, 3, 4, 5}, 0.1f), 1.4f);
    EXPECT_FLOAT_EQ(quantile({}, 0.5f), 0.0f);
}

} // namespace
} // namespace grumb::sim
