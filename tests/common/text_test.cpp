/*
 * Pins the exact text that strzero, transzero, del_space and no_krop return, so padding, rounding,
 * sign placement and trimming are fixed to the character. The two number formatters run through
 * tables of input and expected text, and both fill the width with asterisks when a number does not
 * fit. The two trimming functions are also tried on Polish letters, which take more than one byte
 * in UTF-8.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orb {
namespace {

struct strzero_case {
    double value;
    int width, decimals;
    const char* expected;
};

TEST(strzero, pads_rounds_and_keeps_the_sign_in_place) {
    // The zeros go in front of the minus sign: -5 in width 4 is "00-5". Rounding must follow the
    // decimal digits, because 2.675 is stored as slightly less than that and plain binary rounding
    // would give 2.67.
    const strzero_case cases[] = {
        {7, 2, 0, "07"},
        {123, 6, 0, "000123"},
        {0, 6, 0, "000000"},
        {123456, 6, 0, "123456"},
        {3.14159, 8, 2, "00003.14"},
        {51234.567, 7, 0, "0051235"},
        {51234.5, 10, 0, "0000051235"},  // halves go away from zero
        {-5, 4, 0, "00-5"},
        {-2.5, 4, 0, "00-3"},
        {-0.4, 3, 0, "000"},      // rounds to zero: no minus sign
        {2.675, 6, 2, "002.68"},  // the decimal value as written, not its binary neighbour
        {1.005, 5, 2, "01.01"},
        {0.125, 5, 2, "00.13"},
        {9.995, 5, 2, "10.00"},  // rounding carries into a new digit
        {99.5, 3, 0, "100"},
        {0.5, 1, 0, "1"},
        {0.05, 4, 1, "00.1"},
        {0.049, 4, 1, "00.0"},
        {7, 6, 3, "07.000"},
        {1e15, 16, 0, "1000000000000000"},
        {1e-20, 4, 2, "0.00"},
        {12, 3, -1, "012"},  // negative decimals count as none
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strzero(c.value, c.width, c.decimals), c.expected)
            << c.value << " width " << c.width << " decimals " << c.decimals;
    }
}

TEST(strzero, a_value_too_wide_never_passes_for_another_number) {
    // The width is tested after rounding, so 99.96 fails only once it has become 100.0. A width of
    // zero or less has no place even for asterisks and gives an empty string.
    EXPECT_EQ(strzero(1234567, 6), "******");
    EXPECT_EQ(strzero(99.96, 4, 1), "****");  // 100.0 needs five characters
    EXPECT_EQ(strzero(-100, 3), "***");       // the sign needs a place too
    EXPECT_EQ(strzero(std::nan(""), 3), "***");
    EXPECT_EQ(strzero(std::numeric_limits<double>::infinity(), 2), "**");
    EXPECT_EQ(strzero(5, 0), "");
    EXPECT_EQ(strzero(5, -3), "");
}

TEST(transzero, formats_by_the_picture) {
    struct tc {
        double value;
        const char* picture;
        const char* expected;
    };
    // Zero is judged before rounding: 0 gives blanks as long as the picture, while 0.4 still
    // prints a digit. Commas left of the first digit turn into blanks, and the minus stands right
    // before that digit.
    const tc cases[] = {
        {0, "999", "   "},
        {5, "999", "  5"},
        {120, "999", "120"},
        {999, "999", "999"},
        {1000, "999", "***"},
        {4.6, "999", "  5"},
        {0.4, "999", "  0"},  // not zero: the units digit shows
        {-5, "999", " -5"},
        {-99, "999", "-99"},
        {-999, "999", "***"},  // no room for the sign
        {3.14159, "999.99", "  3.14"},
        {0.5, ".99", ".50"},
        {1234567, "9,999,999", "1,234,567"},
        {1234, "9,999,999", "    1,234"},
        {-1234, "9,999,999", "   -1,234"},
        {42, "[999]", "[ 42]"},
        {0, "9,999.99", "        "},
        {7, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(transzero(c.value, c.picture), c.expected) << c.value << " " << c.picture;
}

TEST(del_space, removes_only_code_32) {
    EXPECT_EQ(del_space("A B  C   D"), "ABCD");
    EXPECT_EQ(del_space("  "), "");
    EXPECT_EQ(del_space(""), "");
    EXPECT_EQ(del_space("a\tb\nc"), "a\tb\nc");
    EXPECT_EQ(del_space("Ł ó d ź"), "Łódź");
}

TEST(no_krop, drops_trailing_dots_and_blanks_but_keeps_one_character) {
    struct tc {
        const char* in;
        const char* out;
    };
    // Dots and blanks go in any mix, but only from the end, and the first character stays even if
    // it is a dot.
    const tc cases[] = {
        {"", ""},
        {".", "."},
        {" ", " "},
        {". ", "."},
        {"..", "."},
        {"ABC. .", "ABC"},
        {"Sp. z o.o.", "Sp. z o.o"},
        {"FILTR OLEJU   ", "FILTR OLEJU"},
        {"A.B", "A.B"},
        {"Łódź .", "Łódź"},
        {"ą.", "ą"},
        {".a. ", ".a"},
    };
    for (const auto& c : cases) EXPECT_EQ(no_krop(c.in), c.out) << '"' << c.in << '"';
}

}  // namespace
}  // namespace orb
