/*
 * Checks how tagged text is split into styled runs and how it reads once the tags are stripped.
 * Recognised tags vanish and style what they enclose, while unknown, malformed or stray ones stay
 * in the text as typed. Escaped text must survive both paths unchanged, even when it is itself
 * valid markup.
 */
#include "ui/markup.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

TEST(Markup, PlainTextAndTagsAsTheyAreRead) {
    struct Case {
        const char* markup;
        const char* plain;
    };
    const Case cases[] = {
        {"hello", "hello"},
        {"<COLOR=#a2e4fe>Tester</COLOR>", "Tester"},
        {"<color=#A2E4FE80>x</color>", "x"},
        {"<COLOR=#>Tester</COLOR>", "Tester"},
        {"<size=18>small</size> big", "small big"},
        {"<i>slanted</i>", "slanted"},
        {"a <b>bold?</b>", "a <b>bold?</b>"},
        {"</COLOR>stray", "</COLOR>stray"},
        {"<COLOR=#zzzzzz>bad</COLOR>", "<COLOR=#zzzzzz>bad</COLOR>"},
        {"<size=abc>x", "<size=abc>x"},
        {"<size=18>open to the end", "open to the end"},
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"<", "<"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(stripMarkup(c.markup), c.plain) << c.markup;
}

TEST(Markup, NestedStylesApplyToTheirRuns) {
    // Splits into a, b, c and d; c lies inside two tags, so it keeps the outer red while taking
    // size 18.
    const auto runs = parseMarkup("a<COLOR=#ff0000>b<size=18>c</size></COLOR><i>d</i>");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FALSE(runs[0].hasColor);
    EXPECT_TRUE(runs[1].hasColor);
    EXPECT_FLOAT_EQ(runs[1].color.r, 1.0f);
    EXPECT_FLOAT_EQ(runs[2].size, 18.0f);
    EXPECT_TRUE(runs[2].hasColor);
    EXPECT_TRUE(runs[3].italic);
    EXPECT_FALSE(runs[3].hasColor);
}

TEST(Markup, AnEmptyColourKeepsTheElementColour) {
    const auto runs = parseMarkup("<COLOR=#>Tester</COLOR>");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].hasColor);
}

TEST(Markup, EscapedPlayerTextIsShownAsTyped) {
    const std::string name = "<COLOR=#ff0000>x</COLOR><size=99>";
    EXPECT_EQ(stripMarkup(escapeMarkup(name)), name);
    // The name carries its own closing colour tag, which unescaped would end the green early; a
    // single green run shows that it did not.
    const std::string composed = "<COLOR=#00ff00>" + escapeMarkup(name) + "</COLOR>";
    const auto runs = parseMarkup(composed);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, name);
    EXPECT_FLOAT_EQ(runs[0].color.g, 1.0f);
}

} // namespace
} // namespace grumb
