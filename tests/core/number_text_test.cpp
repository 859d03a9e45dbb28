/*
 * Checks the text shown for a float against literal strings.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

TEST(NumberText, SevenSignificantDigitsThenExponentForm) {
    struct Case {
        float value;
        const char* shown;
    };
    // Eight digits before the point switch to exponent form, and the seventh digit is rounded:
    // 12345678 becomes 1.234568E+07. Negative zero loses its sign.
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.0f, "1"},
        {0.1f, "0.1"},
        {2.5f, "2.5"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {10000000.0f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {2000000.0f, "2000000"},
        {-3.0f, "-3"},
        {0.0001f, "0.0001"},
        {1.0f / 3.0f, "0.3333333"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText(c.value).view(), c.shown) << c.value;
}

// wholePart cuts before the text is made, so 2.99 gives 2.
TEST(NumberText, CountersRoundDown) {
    EXPECT_EQ(NumberText(wholePart(2.99f)).view(), "2");
    EXPECT_EQ(NumberText(wholePart(0.1f)).view(), "0");
}

} // namespace
} // namespace grumb
