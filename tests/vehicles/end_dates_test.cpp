// The assistance and warranty end dates: yesterday with its year moved on.
#include "vehicles/end_dates.h"

#include <gtest/gtest.h>

#include "common/dates.h"

namespace orb::vehicles {
namespace {

TEST(end_dates, from_yesterday_with_the_year_moved) {
    struct c {
        date_time today;
        const char *one_year, *two_years, *warranty;
    } cases[] = {
        {{2024, 5, 17}, "2025.05.16", "2026.05.16", "2028.05.16"},
        // Yesterday is 29 February: no such day in 2025 or 2026, but in 2028.
        {{2024, 3, 1}, "", "", "2028.02.29"},
        // Yesterday is in the year before.
        {{2024, 1, 1}, "2024.12.31", "2025.12.31", "2027.12.31"},
        {{2023, 3, 1}, "2024.02.28", "2025.02.28", "2027.02.28"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(dtoc(x.today));
        EXPECT_EQ(dtoc(assistance_end(x.today, 1)), x.one_year);
        EXPECT_EQ(dtoc(assistance_end(x.today, 2)), x.two_years);
        EXPECT_EQ(dtoc(warranty_end(x.today)), x.warranty);
    }
    // The time of day does not enter.
    EXPECT_EQ(dtoc(warranty_end({2024, 5, 17, 23, 59, 59})), "2028.05.16");
}

}  // namespace
}  // namespace orb::vehicles
