#include "common/cnv_pl.h"

#include <gtest/gtest.h>

#include "common/codepage.h"

namespace orb {
namespace {

const char* const letters[18] = {"ę", "Ę", "ó", "Ó", "ą", "Ą", "ś", "Ś", "ł",
                                 "Ł", "ż", "Ż", "ź", "Ź", "ć", "Ć", "ń", "Ń"};

std::string bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s.push_back(static_cast<char>(c));
    return s;
}

// One letter's byte in a code page, read from its code string.
std::string letter_in(std::string_view codes, int i) {
    return bytes({std::stoi(std::string(codes.substr(static_cast<size_t>(i) * 4, 3)))});
}

TEST(cnv_pl, code_strings_agree_with_the_code_page_tables) {
    // The Windows-1250 and CP852 strings must name the same letters as the
    // full code-page decoders; a wrong digit in either would show here.
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(from_cp1250(letter_in(s_win, i)), letters[i]) << i;
        EXPECT_EQ(from_cp852(letter_in(s_lat, i)), letters[i]) << i;
        EXPECT_EQ(to_cp1250(letters[i]), letter_in(s_win, i)) << i;
        EXPECT_EQ(to_cp852(letters[i]), letter_in(s_lat, i)) << i;
    }
    for (auto codes : {s_maz, s_lat, s_win, s_npl}) ASSERT_EQ(codes.size(), 72u);
}

TEST(cnv_pl, every_letter_between_every_pair_of_code_pages) {
    const std::pair<char, std::string_view> pages[] = {{'W', s_win}, {'M', s_maz}, {'L', s_lat}};
    for (const auto& [src, src_codes] : pages) {
        for (const auto& [dst, dst_codes] : pages) {
            for (int i = 0; i < 18; ++i) {
                EXPECT_EQ(cnv_pl(letter_in(src_codes, i), src, dst), letter_in(dst_codes, i))
                    << src << "->" << dst << " " << letters[i];
            }
        }
        for (int i = 0; i < 18; ++i)
            EXPECT_EQ(cnv_pl(letter_in(src_codes, i), src, 'N'), letter_in(s_npl, i)) << src;
    }
}

TEST(cnv_pl, lodz_to_plain_and_round_trip) {
    const std::string lodz_win = to_cp1250("Łódź");
    EXPECT_EQ(cnv_pl(lodz_win, 'W', 'X'), "Lodz");
    const std::string lodz_852 = cnv_pl(lodz_win, 'W', 'L');
    EXPECT_EQ(lodz_852, to_cp852("Łódź"));
    EXPECT_EQ(cnv_pl(lodz_852, 'L', 'W'), lodz_win);

    const std::string sentence = to_cp1250("Zażółć gęślą jaźń, ĘÓĄŚŁŻŹĆŃ 123");
    EXPECT_EQ(cnv_pl(cnv_pl(sentence, 'W', 'M'), 'M', 'W'), sentence);
    EXPECT_EQ(cnv_pl(sentence, 'W', ' '), "Zazolc gesla jazn, EOASLZZCN 123");
    EXPECT_EQ(from_cp852(cnv_pl(sentence, 'W', 'L')), "Zażółć gęślą jaźń, ĘÓĄŚŁŻŹĆŃ 123");
}

TEST(cnv_pl, other_characters_pass_through) {
    std::string all;
    for (int b = 0; b < 128; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(cnv_pl(all, 'W', 'L'), all);
    EXPECT_EQ(cnv_pl("", 'W', 'L'), "");
    // é (233 in Windows-1250) is no Polish letter: it stays, even though 233
    // is no letter in CP852 either.
    EXPECT_EQ(cnv_pl(bytes({233, 'a'}), 'W', 'L'), bytes({233, 'a'}));
}

TEST(cnv_pl, cp852_to_mazovia_keeps_small_o_acute) {
    EXPECT_EQ(cnv_pl(bytes({162}), 'L', 'M'), bytes({162}));
    EXPECT_EQ(cnv_pl(bytes({224}), 'L', 'M'), bytes({163}));
}

TEST(cnv_pl, each_byte_is_converted_once) {
    // Windows-1250 ą (185) -> CP852 165; 165 is Windows-1250 Ą too, so a
    // second lookup would turn it into CP852 Ą (164).
    EXPECT_EQ(cnv_pl(bytes({185}), 'W', 'L'), bytes({165}));
    EXPECT_EQ(cnv_pl(bytes({165}), 'W', 'L'), bytes({164}));
    EXPECT_EQ(cnv_pl(bytes({185, 165, 179}), 'W', 'L'), bytes({165, 164, 136}));
    // Mazovia ć (141) -> CP852 134, which is Mazovia ą: it must not become 165.
    EXPECT_EQ(cnv_pl(bytes({141}), 'M', 'L'), bytes({134}));
    EXPECT_EQ(cnv_pl(bytes({141, 134}), 'M', 'L'), bytes({134, 165}));
}

TEST(cnv_pl, any_byte_equal_to_a_source_code_is_converted) {
    // In CP852 byte 136 is ł; read as source, whatever it was meant to be.
    EXPECT_EQ(cnv_pl(bytes({'x', 136, 'y'}), 'L', 'W'), bytes({'x', 179, 'y'}));
}

TEST(cnv_pl, an_unknown_source_letter_reads_cp852_and_case_matters) {
    const std::string lodz_852 = to_cp852("Łódź");
    for (char src : {'X', 'w', 'l', '?', '\0'})
        EXPECT_EQ(cnv_pl(lodz_852, src, 'W'), to_cp1250("Łódź")) << src;
    EXPECT_EQ(cnv_pl(lodz_852, 'L', 'w'), "Lodz");
}

}  // namespace
}  // namespace orb
