// Passive income on the real scene: the owned fighters' rates summed into three per-minute totals, a
// sixtieth of each added every second, and nothing while the server time is unknown.

#include "core/keys.h"
#include "core/number_text.h"
#include "core/time_resurces_grumb.h"
#include "fighters/profil_station.h"
#include "fighters/roster_tables.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grumb {
namespace {

using testing::GameFixture;

struct Owned {
    std::string id;
    int level;
};

// Holds either rates per minute or balances, depending on which function below filled it. The
// order tokens, coins, gems is relied on by the brace initialisation in held().
struct Totals {
    float tokens = 0.0f, coins = 0.0f, gems = 0.0f;
};

// A named player owning these fighters, each with the rates of its level as the fighter details keep them.
GameFixture::Prepare owning(std::vector<Owned> fighters) {
    // The list is moved into the callback, which runs after this call has ended and so cannot
    // refer to the parameter. ASSERT_NE leaves only the callback, which is allowed because it
    // returns nothing.
    return [fighters = std::move(fighters)](OfflineServices& s) {
        testing::namedPlayer(s);
        s.store.setInt("Local", 2);
        for (const Owned& f : fighters) {
            const keys::Fighter* fighter = keys::fighterById(f.id);
            ASSERT_NE(fighter, nullptr) << f.id;
            const roster::IncomeRates rates = *roster::income(fighter->tier, f.level);
            s.store.setInt(f.id + "Activate", 1);
            s.store.setFloat(f.id + "Lvl", static_cast<float>(f.level));
            s.store.setFloat(f.id + "MaxOpet", 20.0f);
            s.store.setFloat(f.id + "Jet", rates.tokens);
            // Coin and gem keys are written only for a positive rate, so a fighter that earns none
            // gets no such key here.
            if (rates.coins > 0.0f) s.store.setFloat(f.id + "Man", rates.coins);
            if (rates.gems > 0.0f) s.store.setFloat(f.id + "Gem", rates.gems);
        }
    };
}

// Sums the same table the profile is seeded from, so the tests check the adding up and not the
// table's figures. The ids and levels passed must exist in the roster, as both lookups are
// dereferenced.
Totals tableTotals(const std::vector<Owned>& fighters) {
    Totals t;
    for (const Owned& f : fighters) {
        const keys::Fighter* fighter = keys::fighterById(f.id);
        const roster::IncomeRates rates = *roster::income(fighter->tier, f.level);
        t.tokens += rates.tokens;
        t.coins += rates.coins;
        t.gems += rates.gems;
    }
    return t;
}

Totals held(GameFixture& game) {
    return {game.store().getFloat("RealJeton"), game.store().getFloat("RealMani"), game.store().getFloat("RealGems")};
}

// The sizes 1, 2 and 4 differ, so the trace in the test below tells which collection failed.
const std::vector<std::vector<Owned>> kCollections = {
    {{"НачалВоин_1", 1}},
    {{"НачалВоин_1", 6}, {"ЭпикВоин_2", 3}},
    {{"НачалВоин_1", 9}, {"РедкийВоин_2", 5}, {"ЛегенВоин_1", 9}, {"ХромВоин_1", 2}},
};

TEST(PassiveIncome, TotalsAreTheOwnedFightersRatesAndAreShown) {
    for (const auto& fighters : kCollections) {
        SCOPED_TRACE(fighters.size());
        GameFixture game(owning(fighters));
        game.pastLoading();
        const Totals expected = tableTotals(fighters);
        const TimeResurcesGrumb& income = game.controller<TimeResurcesGrumb>();
        EXPECT_FLOAT_EQ(income.Jeton, expected.tokens);
        EXPECT_FLOAT_EQ(income.Mani, expected.coins);
        EXPECT_FLOAT_EQ(income.Gem, expected.gems);
        const std::string base = "Canvas/Screens/НачальноеМеню/Income/";
        EXPECT_EQ(game.node(base + "Tokens/Text").text->markup, NumberText(expected.tokens).view());
        EXPECT_EQ(game.node(base + "Coins/Text").text->markup, NumberText(expected.coins).view());
        EXPECT_EQ(game.node(base + "Gems/Text").text->markup, NumberText(expected.gems).view());
        EXPECT_EQ(game.node(base + "Caption").text->markup, "INCOME PER MINUTE");
    }
}

TEST(PassiveIncome, EverySecondAddsASixtiethOfEachTotalAndCountsIt) {
    const std::vector<Owned> fighters = {{"НачалВоин_1", 6}, {"ЭпикВоин_2", 3}};
    GameFixture game(owning(fighters));
    game.pastLoading();
    const Totals rate = tableTotals(fighters);
    // Balances and statistics are taken after loading, so that income earned while loading drops
    // out of the differences below.
    const Totals before = held(game);
    const auto stats = game.controller<ProfilStation>().StatiProgres;
    game.wait(60.0f);
    const Totals after = held(game);
    // Within one second's share: the routines run on their own second, not on the test's.
    EXPECT_NEAR(after.tokens - before.tokens, rate.tokens, rate.tokens / 60.0f + 1e-4f);
    EXPECT_NEAR(after.coins - before.coins, rate.coins, rate.coins / 60.0f + 1e-4f);
    EXPECT_NEAR(after.gems - before.gems, rate.gems, rate.gems / 60.0f + 1e-4f);
    const auto& now = game.controller<ProfilStation>().StatiProgres;
    // The statistics slots do not follow the order of Totals: 6 is tokens, 4 coins and 5 gems.
    EXPECT_NEAR(now[6] - stats[6], after.tokens - before.tokens, 1e-3f) << "tokens earned";
    EXPECT_NEAR(now[4] - stats[4], after.coins - before.coins, 1e-3f) << "coins earned";
    EXPECT_NEAR(now[5] - stats[5], after.gems - before.gems, 1e-3f) << "gems earned";

    // One step of each routine adds exactly a sixtieth of the total of that moment.
    const Totals one = held(game);
    game.wait(1.0f);
    EXPECT_NEAR(held(game).tokens - one.tokens, rate.tokens / 60.0f, 1e-4f);
}

// Both fighters get gem rates, 5 and 7 a minute, which would add 12 / 60 = 0.2 gems with every
// step. Three seconds are enough for that to show, yet the total and the balance have to stay at
// 0.
TEST(PassiveIncome, GemRatesOfTheFirstThreeTiersAreNeverRead) {
    GameFixture game([](OfflineServices& s) {
        owning({{"НачалВоин_1", 1}})(s);
        s.store.setInt("СверхВоин_2Activate", 1);
        s.store.setFloat("НачалВоин_1Gem", 5.0f);
        s.store.setFloat("СверхВоин_2Gem", 7.0f);
    });
    game.pastLoading();
    game.wait(3.0f);
    EXPECT_EQ(game.controller<TimeResurcesGrumb>().Gem, 0.0f);
    EXPECT_EQ(game.store().getFloat("RealGems"), 0.0f);
}

TEST(PassiveIncome, CoinsStartEarningOnceTheirTotalReachesATenth) {
    GameFixture game(owning({{"НачалВоин_1", 1}}));
    game.store().setFloat("НачалВоин_1Man", 0.05f);
    game.pastLoading();
    game.wait(5.0f);
    TimeResurcesGrumb& income = game.controller<TimeResurcesGrumb>();
    EXPECT_EQ(income.Activ[1], 0.0f);
    EXPECT_EQ(game.store().getFloat("RealMani"), 0.0f) << "a coin total below 0.1 earns nothing";

    game.store().setFloat("НачалВоин_1Man", 0.1f);
    game.frames(1);
    EXPECT_EQ(income.Activ[1], 1.0f) << "the coin routine starts on the frame the total reaches 0.1";
    // After 0.5 s the first step is still due; after 1.1 s exactly one has run, and it adds 0.1 /
    // 60, about 0.00167 coins.
    game.wait(0.5f);
    EXPECT_EQ(game.store().getFloat("RealMani"), 0.0f);
    game.wait(0.6f);
    EXPECT_NEAR(game.store().getFloat("RealMani"), 0.1f / 60.0f, 1e-6f) << "the first coins come a second later";
}

TEST(PassiveIncome, NothingIsEarnedWhileTheServerTimeIsUnknown) {
    GameFixture game(owning({{"НачалВоин_1", 9}, {"ЛегенВоин_1", 9}}));
    game.pastLoading();
    // The server goes away: the next time request fails and the error panel shows.
    game.offline().http.fail("/Pondelix/TimeGlobal.php", "connection refused");
    // The failure shows only when the game next asks for the time, so the wait has to reach that
    // request; the assert on the panel makes sure it did.
    game.wait(151.0f);
    ASSERT_TRUE(game.node("Canvas/ErrorPanel").active);
    const TimeResurcesGrumb& income = game.controller<TimeResurcesGrumb>();
    EXPECT_EQ(income.Jeton + income.Mani + income.Gem, 0.0f);
    // Compared for exact equality after 30 more seconds, since a single step would already change
    // a balance.
    const Totals during = held(game);
    game.wait(30.0f);
    EXPECT_EQ(held(game).tokens, during.tokens);
    EXPECT_EQ(held(game).coins, during.coins);
    EXPECT_EQ(held(game).gems, during.gems);

    // Back online: income resumes, and nothing is credited for the 30 seconds missed.
    game.offline().http.respond("/Pondelix/TimeGlobal.php", std::string(testing::kServerTime));
    game.tap("Canvas/ErrorPanel/Retry");
    game.wait(10.0f);
    // Ten seconds are waited and between 8 and 11 seconds of income are accepted, which leaves
    // room for the retry to complete. Paying the missed 30 seconds as well would add half the
    // minute rate and break the upper limit.
    const Totals rate = tableTotals({{"НачалВоин_1", 9}, {"ЛегенВоин_1", 9}});
    EXPECT_LE(held(game).tokens - during.tokens, rate.tokens * 11.0f / 60.0f);
    EXPECT_GT(held(game).tokens - during.tokens, rate.tokens * 8.0f / 60.0f);
}

TEST(PassiveIncome, TimeOutsideTheGameEarnsNothing) {
    // The last run ended with 100 tokens; the server's clock has moved on by days since.
    GameFixture game([](OfflineServices& s) {
        owning({{"ЛегенВоин_1", 9}})(s);
        s.store.setFloat("RealJeton", 100.0f);
        s.http.respond("/Pondelix/TimeGlobal.php", std::string("2021-02-20 15:00:00"));
    });
    game.pastLoading();
    const float rate = tableTotals({{"ЛегенВоин_1", 9}}).tokens;
    // Frames are counted at 60 a second. The count includes loading, when nothing need be earned,
    // so it gives an upper limit for the seconds paid; income for days of absence would go far
    // beyond it.
    const float secondsRun = static_cast<float>(game.session().frameCount()) / 60.0f;
    EXPECT_GE(game.store().getFloat("RealJeton"), 100.0f);
    EXPECT_LE(game.store().getFloat("RealJeton") - 100.0f, rate * secondsRun / 60.0f + 1e-3f)
        << "only the seconds of this run are paid";
}

} // namespace
} // namespace grumb
