/*
 * Checks a log that appends its lines to a vector owned by the test, first for order and then for
 * escaping.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

TEST(Log, CapturingLogKeepsLinesInOrder) {
    std::vector<std::string> lines;
    grumb::Log log = grumb::Log::capturing(lines);
    log.info("one");
    log.error("two");
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
}

TEST(Log, ControlCharactersFromOutsideTextArriveEscapedOnOneLine) {
    std::vector<std::string> lines;
    grumb::Log log = grumb::Log::capturing(lines);
    // Newline, carriage return, 0x1B and 0x7F become visible escapes; the tab and Cyrillic letters
    // pass unchanged.
    log.error("reply \"2030-01-01 00:00:00\nerror: forged\r\x1b[2J\x7f\" tab\tstays, Ошибка stays");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "reply \"2030-01-01 00:00:00\\nerror: forged\\r\\x1B[2J\\x7F\" tab\tstays, Ошибка stays"}));
}
