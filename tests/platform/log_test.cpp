/*
 * Checks that a capturing log appends info and error text unprefixed to the caller's vector.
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
