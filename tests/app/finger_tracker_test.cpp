// Touch screens: the first finger is the pointer, the others are counted and never press it.
#include "app/finger_tracker.h"

#include <gtest/gtest.h>

namespace grumb {
namespace {

TEST(FingerTracker, TheFirstFingerIsThePointerAndTheOthersOnlyCount) {
    FingerTracker fingers;
    EXPECT_TRUE(fingers.down(7));
    EXPECT_EQ(fingers.extraFingers(), 0);
    EXPECT_FALSE(fingers.down(8)); // a second finger presses nothing
    EXPECT_FALSE(fingers.down(8)); // nor does a repeated event
    EXPECT_EQ(fingers.extraFingers(), 1);
    EXPECT_TRUE(fingers.isPointer(7));
    EXPECT_FALSE(fingers.isPointer(8));
    EXPECT_FALSE(fingers.up(8));
    EXPECT_EQ(fingers.extraFingers(), 0);
    EXPECT_TRUE(fingers.up(7));
}

TEST(FingerTracker, AFingerLeftDownAfterThePointerLiftsNeverBecomesIt) {
    FingerTracker fingers;
    fingers.down(1);
    fingers.down(2);
    EXPECT_TRUE(fingers.up(1));
    EXPECT_EQ(fingers.extraFingers(), 1); // still on the glass, still counted
    EXPECT_FALSE(fingers.isPointer(2));
    EXPECT_FALSE(fingers.down(3)); // another finger joins it: no press
    EXPECT_FALSE(fingers.up(2));   // and lifting the old one releases nothing
    EXPECT_FALSE(fingers.up(3));
    EXPECT_EQ(fingers.extraFingers(), 0);
    EXPECT_TRUE(fingers.down(4)); // all lifted: the next finger is the pointer again
    EXPECT_FALSE(fingers.up(99)); // an unknown finger changes nothing
    EXPECT_TRUE(fingers.isPointer(4));
}

} // namespace
} // namespace grumb
