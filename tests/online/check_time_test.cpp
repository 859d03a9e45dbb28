/*
 * Checks that only one HTTP date form with a GMT suffix is parsed, and that another zone, an
 * impossible day or hour, an unknown month or the dashed older form gives no value.
 */
#include "online/check_time.h"
#include "platform/date_time.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

TEST(CheckTime, ReadsHttpDatesOnly) {
    const auto good = CheckTime::parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT");
    ASSERT_TRUE(good);
    EXPECT_EQ(formatDateTime(*good), "1994-11-06 08:49:37");
    for (const char* bad :
         {"", "Sun, 06 Nov 1994 08:49:37 UTC", "Sun, 31 Feb 1994 08:49:37 GMT", "Sun, 06 Foo 1994 08:49:37 GMT",
          "Sunday, 06-Nov-94 08:49:37 GMT", "Sun, 06 Nov 1994 25:49:37 GMT"})
        EXPECT_FALSE(CheckTime::parseHttpDate(bad)) << bad;
}

} // namespace
} // namespace grumb
