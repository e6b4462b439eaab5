#include "common/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/text.h"
#include "support/rounding_cases.h"

namespace orb {
namespace {

using test::rounding_cases;

TEST(rounding, table_of_cases) {
    for (const auto& c : rounding_cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.decimals);
        EXPECT_EQ(round_decimals(c.x, c.decimals), c.want);
        EXPECT_EQ(fixed_text(c.x, c.decimals), c.text);
        // The text of the rounded value is the same text: rounding twice
        // never moves a value.
        EXPECT_EQ(fixed_text(round_decimals(c.x, c.decimals), c.decimals), c.text);
    }
}

TEST(rounding, the_formatters_of_the_program_agree) {
    for (const auto& c : rounding_cases) {
        if (c.decimals != 2) continue;
        SCOPED_TRACE(c.x);
        EXPECT_EQ(money_text(c.x), c.text);
        bool negative = false;
        const std::string digits = decimal_text(c.x, 2, negative);
        EXPECT_EQ((negative ? "-" : "") + digits, c.text);
        // strzero pads on the left; the digits are the same.
        const std::string z = strzero(c.x, 20, 2);
        EXPECT_EQ(z.substr(z.size() - digits.size()), digits);
    }
}

TEST(rounding, values_without_a_fraction_at_the_scale) {
    EXPECT_EQ(round_decimals(1e300, 2), 1e300);
    EXPECT_EQ(round_decimals(-1e308, 6), -1e308);
    const std::string t = fixed_text(1e300, 2);
    ASSERT_EQ(t.size(), 304u);  // 301 digits, the point and two zeros
    EXPECT_EQ(t.substr(0, 1), "1");
    EXPECT_EQ(t.substr(t.size() - 3), ".00");
    EXPECT_EQ(fixed_text(-1e308, 1).substr(0, 2), "-1");
    // Many decimals: the value's own digits, not the binary expansion's.
    EXPECT_EQ(fixed_text(1.23456789012346, 18), "1.234567890123460000");
    EXPECT_EQ(fixed_text(-2.0, 18), "-2.000000000000000000");
    EXPECT_EQ(fixed_text(0.1234567890123456789, 17), "0.12345678901234568");
}

TEST(rounding, not_a_number_and_infinity) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(round_decimals(nan, 2)));
    EXPECT_EQ(round_decimals(inf, 2), inf);
    EXPECT_EQ(round_decimals(-inf, 0), -inf);
    EXPECT_EQ(fixed_text(nan, 2), "");
    EXPECT_EQ(fixed_text(-inf, 2), "");
    EXPECT_FALSE(std::signbit(round_decimals(-0.0, 2)));
    EXPECT_EQ(fixed_text(-0.0, 2), "0.00");
    EXPECT_EQ(fixed_text(2.5, -1), "3");  // negative decimals count as 0
}

}  // namespace
}  // namespace orb
