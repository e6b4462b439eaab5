#include "common/codepage.h"

#include <gtest/gtest.h>

namespace orb {
namespace {

TEST(codepage, polish_letters_round_trip_in_both_code_pages) {
    const std::string letters = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
    // The same letters as the two code pages store them.
    const std::string win = "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
    const std::string dos = "\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE\xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD";
    EXPECT_EQ(to_cp1250(letters), win);
    EXPECT_EQ(from_cp1250(win), letters);
    EXPECT_EQ(to_cp852(letters), dos);
    EXPECT_EQ(from_cp852(dos), letters);
}

TEST(codepage, every_byte_decodes_and_encodes_back) {
    for (codepage cp : {codepage::cp1250, codepage::cp852}) {
        std::string all;
        for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
        EXPECT_EQ(encode(decode(all, cp), cp), all);
    }
}

TEST(codepage, unmappable_and_malformed_become_question_marks) {
    EXPECT_EQ(to_cp1250("a€b"), "a\x80" "b");
    EXPECT_EQ(to_cp852("a€b"), "a?b");
    EXPECT_EQ(to_cp1250("日本"), "??");
    EXPECT_EQ(to_cp1250(std::string("x\xC3", 2)), "x?");
}

TEST(codepage, upper_and_lower_know_polish_letters) {
    EXPECT_EQ(upper("zażółć gęślą jaźń"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
    EXPECT_EQ(lower("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"), "zażółć gęślą jaźń");
    EXPECT_EQ(utf8_length("łódź"), 4u);
    EXPECT_EQ(utf8_pad("łódź", 6), "łódź  ");
    EXPECT_EQ(utf8_left("łódź", 2), "łó");
}

}  // namespace
}  // namespace orb
