// Typed decimal numbers: what a field accepts on the way and in the end, the
// value it stands for, and the editing text a field shows.
#include "common/decimal_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orb {
namespace {

TEST(decimal_input, typed_texts_with_two_decimals) {
    struct c {
        const char* text;
        decimal_state state;
        double value;  // when complete
    } cases[] = {
        {"2,5", decimal_state::complete, 2.5},
        {"2.5", decimal_state::complete, 2.5},
        {" 2,50 ", decimal_state::complete, 2.5},
        {",5", decimal_state::complete, 0.5},
        {"3,", decimal_state::complete, 3},
        {"0", decimal_state::complete, 0},
        {"9999,99", decimal_state::complete, 9999.99},
        {"0,1", decimal_state::complete, 0.1},
        {"1000", decimal_state::complete, 1000},
        {"", decimal_state::partial, 0},
        {" ", decimal_state::partial, 0},
        {",", decimal_state::partial, 0},
        // No thousands separator: a second separator or a third decimal is
        // refused rather than read as grouping.
        {"1.234,5", decimal_state::invalid, 0},
        {"1,234.5", decimal_state::invalid, 0},
        {"2,555", decimal_state::invalid, 0},
        {"1 000", decimal_state::invalid, 0},
        {"2,,5", decimal_state::invalid, 0},
        {"-2", decimal_state::invalid, 0},  // no sign unless allowed
        {"2a", decimal_state::invalid, 0},
        {"1e3", decimal_state::invalid, 0},
        {"+2", decimal_state::invalid, 0},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.text);
        EXPECT_EQ(classify_decimal(x.text, 2), x.state);
        const auto v = parse_decimal(x.text, 2);
        ASSERT_EQ(v.has_value(), x.state == decimal_state::complete);
        if (v) {
            EXPECT_EQ(*v, x.value);
        }
    }
}

TEST(decimal_input, signs_and_decimal_limits) {
    EXPECT_EQ(parse_decimal("-2,5", 2, true), -2.5);
    EXPECT_EQ(classify_decimal("-", 2, true), decimal_state::partial);
    EXPECT_EQ(classify_decimal("-,", 2, true), decimal_state::partial);
    EXPECT_EQ(parse_decimal("-0", 2, true), 0.0);
    EXPECT_FALSE(std::signbit(*parse_decimal("-0,00", 2, true)));
    EXPECT_EQ(classify_decimal("--1", 2, true), decimal_state::invalid);
    // Whole numbers only: any separator is refused.
    EXPECT_EQ(classify_decimal("23", 0), decimal_state::complete);
    EXPECT_EQ(classify_decimal("23,", 0), decimal_state::invalid);
    // Any number of decimals.
    EXPECT_EQ(parse_decimal("4,123456", -1), 4.123456);
    // A long run of digits is a number, not an overflow.
    EXPECT_EQ(parse_decimal("12345678901234567890", -1), 12345678901234567890.0);
}

TEST(decimal_input, editing_text_has_a_comma_and_no_grouping) {
    struct c {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.5, 2, "2,50"},    {1234.5, 2, "1234,50"}, {0, 2, "0,00"}, {-0.75, 2, "-0,75"},
        {-0.001, 2, "0,00"}, {2.675, 2, "2,68"},     {12, 0, "12"},  {9999.99, 2, "9999,99"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.text);
        EXPECT_EQ(decimal_edit_text(x.value, x.decimals), x.text);
    }
    EXPECT_EQ(decimal_edit_text(std::numeric_limits<double>::quiet_NaN(), 2), "");
}

}  // namespace
}  // namespace orb
