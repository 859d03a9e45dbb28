/*
 * Runs sanitizeUtf8 on plain, malformed and overlong input and compares whole results: bad bytes
 * become U+FFFD, control characters go except newline and tab, and carriage returns go unless
 * asked for.
 */
#include "ui/text_safety.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

TEST(TextSafety, OutsideTextIsMadeFitToShow) {
    struct Case {
        std::string in;
        // Counted in bytes. Each Ж takes two, so a cap of 5 leaves two letters, 4 bytes, and not
        // half of the third.
        size_t cap;
        std::string out;
    };
    const Case cases[] = {
        {"plain", 100, "plain"},
        {"Привет", 100, "Привет"},
        {"a\r\nb\tc", 100, "a\nb\tc"},
        {std::string("a\0b", 3), 100, "ab"},
        {"\xff\xfe", 100, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", 100, "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong '/'
        {"\xED\xA0\x80", 100, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // surrogate
        {"\xD0", 100, "\xEF\xBF\xBD"},                                 // cut sequence
        {"ЖЖЖ", 5, "ЖЖ"},                                              // cut at a character boundary
        {"", 10, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(sanitizeUtf8(c.in, c.cap), c.out) << c.in;
}

// The flag spares only the carriage return; \x01 is still dropped.
TEST(TextSafety, AVersionTextKeepsItsCarriageReturns) {
    EXPECT_EQ(sanitizeUtf8("1.0.0\r", 64, CarriageReturns::Keep), "1.0.0\r");
    EXPECT_EQ(sanitizeUtf8("1.0.0\r\n", 64, CarriageReturns::Keep), "1.0.0\r\n");
    EXPECT_EQ(sanitizeUtf8("1.0.0\r\x01", 64, CarriageReturns::Keep), "1.0.0\r") << "other controls still go";
}

} // namespace
} // namespace grumb
