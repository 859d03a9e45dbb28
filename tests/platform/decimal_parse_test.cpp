// The decimal reader both toolchains share reads exactly what std::from_chars reads for numbers
// in the game's files and scripts, and refuses the rest.
#include "base/decimal_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace grumb {
namespace {

TEST(DecimalParse, ReadsWholeDecimalNumbersOnly) {
    // "info" begins with a readable "inf" but has a letter left over, so it is refused whole. The
    // 65 ones would fit a double's range; they are refused for their length, not their value.
    const struct {
        std::string text;
        bool ok;
        double value;
    } cases[] = {
        {"0", true, 0.0},
        {"2.5", true, 2.5},
        {"-3", true, -3.0},
        {"1e3", true, 1000.0},
        {".5", true, 0.5},
        {"-0.25", true, -0.25},
        {"", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"+1", false, 0},
        {"0x10", false, 0},
        {"1.5abc", false, 0},
        {"-inf", true, -HUGE_VAL},
        {"infinity", true, HUGE_VAL},
        {"info", false, 0},
        {"1e999", false, 0},
        {"-", false, 0},
        {"1,5", false, 0},
        {std::string(65, '1'), false, 0},
    };
    // NaN is unequal even to itself, so it cannot go through the table's EXPECT_EQ.
    double notANumber = 0.0;
    EXPECT_TRUE(parseDecimal("nan", notANumber));
    EXPECT_TRUE(std::isnan(notANumber));
    for (const auto& c : cases) {
        // No row expects -99, so an output left unwritten cannot pass for a result.
        double value = -99.0;
        EXPECT_EQ(parseDecimal(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(DecimalParse, AFloatOutOfItsRangeIsRefused) {
    float value = 0.0f;
    // The largest float is about 3.4028e38, so 3.4e38 just fits and 3.5e38 does not, though a
    // double would hold both.
    EXPECT_TRUE(parseDecimal("3.4e38", value));
    EXPECT_FALSE(parseDecimal("3.5e38", value));
    EXPECT_TRUE(parseDecimal("-12.5", value));
    EXPECT_EQ(value, -12.5f);
}

} // namespace
} // namespace grumb
