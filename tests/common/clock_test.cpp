/*
 * Checks that advancing a fixed_clock carries seconds into a leap day and a new month, while its
 * monotonic milliseconds add up both advances.
 */
#include "common/clock.h"

#include <gtest/gtest.h>

namespace orb {
namespace {

TEST(fixed_clock, advance_rolls_over_midnight_and_month_end) {
    fixed_clock c({2012, 2, 28, 23, 59, 30});
    c.advance_seconds(31);
    EXPECT_EQ(c.now(), (date_time{2012, 2, 29, 0, 0, 1}));
    c.advance_seconds(24 * 3600);
    EXPECT_EQ(c.now(), (date_time{2012, 3, 1, 0, 0, 1}));
    EXPECT_EQ(c.monotonic_ms(), (31 + 24 * 3600) * 1000LL);
}

}  // namespace
}  // namespace orb
