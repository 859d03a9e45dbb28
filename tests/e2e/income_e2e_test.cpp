// The passive income, the daily calendar, the store's advertisements and the capsule in the real game
// binary, on profiles built by hand, against a real grumb-server whose clock is set.

#include "e2e/clocked_server.h"
#include "e2e/grumb_process.h"
#include "e2e/profile_file.h"
#include "fighters/roster_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace grumb::e2e {
namespace {

// Runs the game as a separate process and judges it by what it leaves behind: the rows of the
// profile file and the text dumps its script writes into the sandbox folder. Each test fills a
// profile first, starts a ClockedServer, plays one or more scripts to their end and only then
// reads the results, because the profile has to be in place before the game opens it. A value that
// is missing or not stored as a double reads as 0 here, so a reward that was never written fails a
// comparison instead of throwing.
float floatOf(const ProfileFile& profile, const std::string& key) {
    const auto row = profile.row(key);
    return row && std::holds_alternative<double>(row->value) ? static_cast<float>(std::get<double>(row->value)) : 0.0f;
}

// Runs a script on the sandbox's profile against `server`.
ProcessResult runAgainst(Sandbox& sandbox, const std::string& server, const std::string& name,
                         const std::string& script) {
    // The script is saved under the caller's name, so a test that plays twice in one sandbox keeps
    // both scripts.
    const std::filesystem::path file = sandbox.folder().write(name, script);
    // The language is fixed because some tests compare whole English sentences from the dump, and
    // the seed is fixed so that repeated runs draw alike.
    return sandbox.run({"--headless", "--script", file.string(), "--profile", sandbox.profile().string(), "--server",
                        server, "--seed", "1", "--lang", "en"});
}

// The line of a dump for a node: its path, then its text or picture.
std::string dumpLine(const std::vector<std::string>& lines, const std::string& path) {
    // The space after the path keeps a longer sibling out: looking for ".../Box1" doesn't stop at
    // ".../Box10". Children don't match either, since a slash follows the path there. A node with
    // neither text nor picture is matched by the equality.
    for (const std::string& line : lines)
        if (line == path || line.starts_with(path + " ")) return line;
    // Empty means that the node is not in the dump, which callers use to check that something is
    // not shown.
    return "";
}

// The rows of `more` go after the two fixed ones. No currency is among the fixed rows, so tests
// can compare a balance directly with what was paid.
std::vector<ProfileRow> namedPlayer(std::vector<ProfileRow> more = {}) {
    std::vector<ProfileRow> rows = {{"StartGame", "float", 1.0}, {"PlayerName", "string", std::string("Tester")}};
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// The rates come from the same table the test later sums, so a change to the table moves both
// sides together. The lookup is dereferenced unchecked: `tier` and `level` must have an entry.
void addFighter(std::vector<ProfileRow>& rows, const std::string& id, int tier, int level) {
    const roster::IncomeRates rates = *roster::income(tier, level);
    rows.push_back({id + "Activate", "int", std::int64_t{1}});
    rows.push_back({id + "Lvl", "float", static_cast<double>(level)});
    rows.push_back({id + "MaxOpet", "float", 20.0});
    rows.push_back({id + "Jet", "float", static_cast<double>(rates.tokens)});
    rows.push_back({id + "Man", "float", static_cast<double>(rates.coins)});
    rows.push_back({id + "Gem", "float", static_cast<double>(rates.gems)});
}

TEST(GrumbIncome, AMinuteOfGameTimeEarnsTheTablesMinuteAndNothingWithoutTheServer) {
    Sandbox sandbox;
    // The epic fighter at the first level that earns gems.
    int epicLevel = 1;
    while (epicLevel < 10 && roster::income(4, epicLevel)->gems == 0.0f) ++epicLevel;
    std::vector<ProfileRow> rows = namedPlayer();
    addFighter(rows, "НачалВоин_1", 1, 6);
    addFighter(rows, "ЭпикВоин_1", 4, epicLevel);
    writeProfile(sandbox.profile(), rows);
    const roster::IncomeRates a = *roster::income(1, 6);
    const roster::IncomeRates b = *roster::income(4, epicLevel);
    // Two fighters are active at once, so the expected minute is the sum of both and also shows
    // that neither is left out.
    const float tokens = a.tokens + b.tokens, coins = a.coins + b.coins, gems = a.gems + b.gems;
    // The search above stops at level 10 even if no gems were found. Without this check the gem
    // comparison could then pass with zero on both sides.
    ASSERT_GT(gems, 0.0f) << "an epic fighter earns gems";

    ClockedServer server("2021-02-17 12:00:00");
    ASSERT_EQ(runAgainst(sandbox, server.url(), "minute.txt", "settle 2\nwait 60\n").exitCode, 0);
    {
        // The block ends this reader's life before the second run opens the same file.
        const ProfileFile profile(sandbox.profile());
        // Within one second's share of each rate.
        EXPECT_NEAR(floatOf(profile, "RealJeton"), tokens, tokens / 60.0f + 1e-4f);
        // With 6 coins a minute the margin is 6 / 60 + 0.0001 = 0.1001, so 5.9 passes and 5.8
        // fails.
        EXPECT_NEAR(floatOf(profile, "RealMani"), coins, coins / 60.0f + 1e-4f);
        EXPECT_NEAR(floatOf(profile, "RealGems"), gems, gems / 60.0f + 1e-4f);
    }
    // Read between the two runs, as the baseline for the second one.
    const float held = floatOf(ProfileFile(sandbox.profile()), "RealJeton");
    // The second run still gets this server's address, but nothing answers there any more. It
    // continues on the same profile, so both fighters are still active.
    server.stop();
    const ProcessResult offline = runAgainst(sandbox, server.url(), "offline.txt", "wait 1.5\nsettle 2\nwait 60\n");
    ASSERT_EQ(offline.exitCode, 0) << offline.err;
    // Compared exactly, without a margin, because even a fraction of a second's income would be
    // wrong here.
    EXPECT_EQ(floatOf(ProfileFile(sandbox.profile()), "RealJeton"), held) << "nothing is earned without the server";
}

TEST(GrumbDailyRewards, DayOneAtNoonIsClaimedOnceAndUnlocksAtTenTomorrow) {
    Sandbox sandbox;
    writeProfile(sandbox.profile(), withoutIncome(namedPlayer()));
    ClockedServer server("2021-02-17 12:00:00");
    const auto before = sandbox.folder() / "before.txt";
    const auto after = sandbox.folder() / "after.txt";
    const std::string claim = "Canvas/Screens/DayReawrds/Ежидневка/Claim";
    // One run covers the whole case: a dump before the claim, the claim and its reward panel, a
    // second dump, then two more attempts on the same button. The attempts come last so that the
    // profile read afterwards would show anything they paid.
    const std::string script = "wait 1.5\nsettle 2\nwait 0.5\ntap Canvas/Screens/НачальноеМеню/DailyButton\nframes 2\n"
                               "dump " +
                               before.string() + "\ntap " + claim +
                               "\nwait 0.5\n"
                               "tap Canvas/RewardPanels/RewardMani/Panel/Claim\nwait 0.5\n"
                               "dump " +
                               after.string() +
                               "\n"
                               "try tap " +
                               claim + "\nframes 2\ntry tap " + claim + "\nwait 1\n";
    const ProcessResult run = runAgainst(sandbox, server.url(), "daily.txt", script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string status = "Canvas/Screens/DayReawrds/Ежидневка/Status";
    EXPECT_EQ(dumpLine(readLines(before), status), status + " = \"Get your reward!\"");
    // The dump shows texts without their markup.
    EXPECT_EQ(dumpLine(readLines(after), status), status + " = \"Come back in 22h 0m for a new reward\"");
    const ProfileFile profile(sandbox.profile());
    // Still 1 after three taps on the button, so the repeated attempts did not move the calendar
    // on.
    EXPECT_TRUE(profile.holdsInt("DayRewordes", 1));
    const auto unlock = profile.row("LastClaimDay");
    ASSERT_TRUE(unlock);
    // From noon on the 17th to 10:00 on the 18th is 12 + 10 = 22 hours, the same span the status
    // line announces.
    EXPECT_EQ(std::get<std::string>(unlock->value), "18.02.2021 10:00:00");
    EXPECT_TRUE(profile.holdsFloat("RealMani", 100.0f)) << "the second claim gave nothing";
}

TEST(GrumbStoreAds, TheCoinAdvertisementPaysWhenWatchedAndLocksTheOfferForThirtySeconds) {
    Sandbox sandbox;
    writeProfile(sandbox.profile(), withoutIncome(namedPlayer()));
    ClockedServer server("2021-02-17 12:00:00");
    const std::string offer = "Canvas/Screens/Магазин/Offers/AdCoins/Buy";
    const auto locked = sandbox.folder() / "locked.txt";
    const auto retried = sandbox.folder() / "retried.txt";
    // The first advertisement is closed after 16 seconds and the last after 3, which is the
    // difference between a watched and a skipped one. The tap in between falls into the lock. The
    // waits of 2 and 30 seconds after the first dump add up to 32, just past the 30 second lock.
    const std::string script = "wait 1.5\nsettle 2\nwait 1\ntap Canvas/Screens/НачальноеМеню/Menu/Store\nframes 2\n"
                               "tap " +
                               offer +
                               "\nwait 16\ntap Canvas/Advert/Close\nframes 5\n"
                               "dump " +
                               locked.string() + "\ntap " + offer +
                               "\nwait 2\n"
                               "dump " +
                               retried.string() +
                               "\n"
                               // 30 seconds on, the offer takes a request again; this one is skipped.
                               "wait 30\ntap " +
                               offer + "\nwait 3\ntap Canvas/Advert/Close\nwait 2\n";
    const ProcessResult run = runAgainst(sandbox, server.url(), "ads.txt", script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string time = "Canvas/Screens/Магазин/Offers/AdCoins/Cover/Time";
    EXPECT_EQ(dumpLine(readLines(locked), time), time + " = \"0 : 30\"");
    // Only the node itself is looked up, and an empty result means it is absent from the dump.
    EXPECT_EQ(dumpLine(readLines(retried), "Canvas/Advert"), "") << "a locked offer shows no advertisement";
    // One payment of 250 is the whole balance. A payment for the locked tap or for the skipped
    // advertisement would make it larger.
    EXPECT_TRUE(ProfileFile(sandbox.profile()).holdsFloat("RealMani", 250.0f)) << "the skipped one paid nothing";
}

TEST(GrumbStoreAds, TheCapsuleAdvertisementOpensACapsuleWhoseRewardIsDelivered) {
    // The reward depends on the draw, so several seeds are played, each with its own folder,
    // profile and server. The checks below follow whichever reward came up instead of tying a seed
    // to a result.
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(seed);
        Sandbox sandbox;
        writeProfile(sandbox.profile(), withoutIncome(namedPlayer()));
        ClockedServer server("2021-02-17 12:00:00");
        const auto shown = sandbox.folder() / "shown.txt";
        const auto after = sandbox.folder() / "after.txt";
        const std::string script = "wait 1.5\nsettle 2\nwait 1\ntap Canvas/Screens/НачальноеМеню/Menu/Store\nframes 2\n"
                                   "tap Canvas/Screens/Магазин/Offers/AdCapsule/Buy\nwait 16\n"
                                   "tap Canvas/Advert/Close\nwait 0.5\ntap Canvas/BoxOpening/But\nwait 2\n"
                                   "dump " +
                                   shown.string() +
                                   "\ntap Canvas/BoxOpening/But\nwait 1\n"
                                   "dump " +
                                   after.string() + "\n";
        const std::filesystem::path file = sandbox.folder().write("capsule.txt", script);
        // Started directly because `runAgainst` always passes seed 1.
        const ProcessResult run = sandbox.run({"--headless", "--script", file.string(), "--profile",
                                               sandbox.profile().string(), "--server", server.url(), "--seed", seed});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = readLines(shown);
        const std::string picture = dumpLine(lines, "Canvas/BoxOpening/ShotReward/Picture");
        // Stops here when no reward is shown, since an empty picture would otherwise be taken for
        // a box in the last branch.
        ASSERT_NE(picture, "") << "the capsule's reward is shown";
        const std::string amountLine = dumpLine(lines, "Canvas/BoxOpening/ShotReward/Amount");
        // The text starts after the first quote and `stof` stops at the closing one: a line ending
        // in = "250" gives 250. The text therefore has to begin with the number. A reward without
        // an amount line counts as 0.
        const float amount = amountLine.empty() ? 0.0f : std::stof(amountLine.substr(amountLine.find('"') + 1));
        const ProfileFile profile(sandbox.profile());
        EXPECT_TRUE(profile.holdsFloat("Statistika_4", 1.0f)) << "the capsules-opened statistic";
        // Taken after one more tap on the opening, so it shows what follows the reward picture.
        const std::vector<std::string> next = readLines(after);
        // The opening bracket is part of the comparison, so the picture's whole name has to match
        // and not just its ending. The profile began without this balance, which makes the shown
        // amount the expected total.
        if (picture.ends_with("[Вознагрождение_6]")) {
            EXPECT_TRUE(profile.holdsFloat("RealMani", amount));
        } else if (picture.ends_with("[Вознагрождение_1]")) {
            EXPECT_TRUE(profile.holdsFloat("RealGems", amount));
        } else if (picture.ends_with("[all_38]")) {
            EXPECT_TRUE(profile.holdsFloat("2xJeton", amount));
        } else if (picture.ends_with("[Вознагрождение_5]")) {
            // Points still have to be assigned in the picker, so the check is for its panel and
            // not for a profile value.
            EXPECT_NE(dumpLine(next, "Canvas/RewardPanels/RewerPointObj"), "") << "the picker takes the points";
        } else {
            // A box, big box or mega box: its opening follows.
            const bool opening = !dumpLine(next, "Canvas/BoxOpening/Box1").empty() ||
                                 !dumpLine(next, "Canvas/BoxOpening/Box2").empty() ||
                                 !dumpLine(next, "Canvas/BoxOpening/Box3").empty();
            // Any of the three box nodes will do. The picture is printed on failure, which also
            // reveals a reward that none of the branches above knows.
            EXPECT_TRUE(opening) << picture;
        }
    }
}

} // namespace
} // namespace grumb::e2e
