// The reading rules every supplier format shares: numbers as supplier files
// write them, lines, and columns of a short unit.
#include "pricelist/import/import_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orb::pricelist {
namespace {

TEST(import_text, numbers_are_read_up_to_the_first_other_character) {
    const struct {
        std::string text;
        double number, with_comma;
    } cases[] = {
        {"  12.50", 12.5, 12.5},
        {"12,50", 12, 12.5},
        {"-3", -3, -3},
        {"+4.5x", 4.5, 4.5},
        {"1.2.3", 1.2, 1.2},
        {"abc", 0, 0},
        {"", 0, 0},
        {"   ", 0, 0},
        {"- 5", 0, 0},
        {".75", 0.75, 0.75},
        {"1,234.56", 1, 1.234},
        {"0000012345", 12345, 12345},
        {"12 34", 12, 12},
        {"\t7", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(read_number(c.text), c.number) << "'" << c.text << "'";
        EXPECT_DOUBLE_EQ(read_comma_number(c.text), c.with_comma) << "'" << c.text << "'";
    }
}

TEST(import_text, lines_end_with_cr_lf_or_lf_and_empty_ones_give_nothing) {
    const struct {
        std::string data;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\n\nb\r\n", {"a", "b"}},
        {"a\r\nb\r\n\x1a", {"a", "b"}},
        {"a\r\nb\x1a", {"a", "b"}},
        {"a\rb\r\n", {"a\rb"}},
        {"", {}},
        {"\r\n", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for_each_line(c.data, [&](std::string_view l) {
            got.emplace_back(l);
            return true;
        });
        EXPECT_EQ(got, c.lines) << testing::PrintToString(c.data);
        EXPECT_EQ(count_lines(c.data), c.lines.size());
    }
}

TEST(import_text, columns_past_the_end_of_a_short_unit_are_missing) {
    EXPECT_EQ(cols("abcdef", 2, 4), "bcd");
    EXPECT_EQ(cols("abcdef", 5, 10), "ef");
    EXPECT_EQ(cols("abcdef", 7, 9), "");
    EXPECT_EQ(cols("", 1, 1), "");
    // Windows-1250 bytes become the letters they are; trailing blanks go.
    EXPECT_EQ(text_cols("x\xB3\xF3\x9F   ", 2, 7), "łóź");
    EXPECT_EQ(right_chars("ABłę", 2), "łę");
    EXPECT_EQ(right_chars("A", 2), "A");
}

}  // namespace
}  // namespace orb::pricelist
