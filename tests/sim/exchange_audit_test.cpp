// The store's exchange audit: every cycle of currency-for-currency offers, and whether one of them
// makes something from nothing.
#include "sim/exchange_audit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace grumb::sim {
namespace {

// Feeds lists of offers to the cycle finder and checks how many closed rounds it finds and what
// each does to the amount put in. A cycle's factor multiplies what is received over what is paid
// along its offers, and the round gains when that is above 1. Invented lists with known answers
// are checked as well as the offers read from the assets.
Exchange gemPack(double coins, double gems) {
    return {"gem pack", Currency::Coins, coins, Currency::Gems, gems};
}
Exchange coinPack(double gems, double coins) {
    return {"coin pack", Currency::Gems, gems, Currency::Coins, coins};
}

// False for an empty list, so the number of cycles has to be checked separately.
bool anyGains(const std::vector<ExchangeCycle>& cycles) {
    return std::any_of(cycles.begin(), cycles.end(), [](const ExchangeCycle& c) { return c.gains(); });
}

TEST(ExchangeAudit, TheOldPackPricesLoopAndTheShippedOnesDoNot) {
    // The prices the store had: 1400 coins buy 170 gems, 130 gems buy 1200 coins.
    const std::vector<Exchange> old = {gemPack(300, 30),
                                       gemPack(700, 80),
                                       gemPack(1400, 170),
                                       coinPack(20, 150),
                                       coinPack(60, 500),
                                       coinPack(130, 1200),
                                       {"star token", Currency::Tokens, 250, Currency::StarTokens, 1}};
    const std::vector<ExchangeCycle> oldCycles = exchangeCycles(old);
    EXPECT_EQ(oldCycles.size(), 9u) << "each gem pack with each coin pack; the star token leads nowhere back";
    EXPECT_TRUE(anyGains(oldCycles));
    const auto worst =
        std::max_element(oldCycles.begin(), oldCycles.end(),
                         [](const ExchangeCycle& a, const ExchangeCycle& b) { return a.factor < b.factor; });
    // The best gem pack gives 170 gems for 1400 coins. At 1200 coins for 130 gems these turn into
    // about 1569 coins, a factor of about 1.12.
    EXPECT_NEAR(worst->factor, 170.0 / 1400.0 * 1200.0 / 130.0, 1e-9);
    EXPECT_NE(worst->describe().find("1400 coins for 170 gems"), std::string::npos) << worst->describe();

    std::string error;
    const std::vector<Exchange> shipped = shippedStoreExchanges(GRUMB_TEST_ASSETS_DIR, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(shipped.size(), 7u) << "three gem packs, three coin packs, the star token";
    const std::vector<ExchangeCycle> cycles = exchangeCycles(shipped);
    EXPECT_EQ(cycles.size(), 9u);
    for (const ExchangeCycle& c : cycles) EXPECT_FALSE(c.gains()) << c.describe();
}

TEST(ExchangeAudit, LongerCyclesAndBreakingEven) {
    // Tokens to star tokens to gems to tokens: a gain only the whole round shows.
    const std::vector<Exchange> three = {{"a", Currency::Tokens, 10, Currency::StarTokens, 1},
                                         {"b", Currency::StarTokens, 1, Currency::Gems, 2},
                                         {"c", Currency::Gems, 2, Currency::Tokens, 11},
                                         {"even", Currency::Gems, 1, Currency::Tokens, 5}};
    // With "c", 10 tokens become 1 star token, 2 gems and then 11 tokens, a factor of 1.1. With
    // "even" the 2 gems fetch 5 tokens each, which is 10 again. The checks below also expect the
    // gaining cycle to come first.
    const std::vector<ExchangeCycle> cycles = exchangeCycles(three);
    ASSERT_EQ(cycles.size(), 2u);
    EXPECT_TRUE(cycles[0].gains());
    EXPECT_FALSE(cycles[1].gains()) << "a round that breaks even gains nothing: " << cycles[1].describe();
    EXPECT_DOUBLE_EQ(cycles[1].factor, 1.0);
}

} // namespace
} // namespace grumb::sim
