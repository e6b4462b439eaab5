#include "common/codepage.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace orb {
namespace {

TEST(codepage, polish_letters_round_trip_in_both_code_pages) {
    const std::string letters = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
    // The same letters as the two code pages store them.
    const std::string win =
        "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
    const std::string dos =
        "\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE\xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD";
    EXPECT_EQ(to_cp1250(letters), win);
    EXPECT_EQ(from_cp1250(win), letters);
    EXPECT_EQ(to_cp852(letters), dos);
    EXPECT_EQ(from_cp852(dos), letters);
}

TEST(codepage, every_byte_decodes_and_encodes_back) {
    for (int n : {1250, 852, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 874}) {
        const std::optional<codepage> found = codepage_of_number(n);
        ASSERT_TRUE(found) << n;
        const codepage cp = *found;
        std::string all;
        for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
        EXPECT_EQ(encode(decode(all, cp), cp), all) << n;
    }
    EXPECT_FALSE(codepage_of_number(437));
    EXPECT_FALSE(codepage_of_number(0));
}

TEST(codepage, each_windows_page_reads_its_own_letters) {
    const struct {
        int page;
        std::string bytes, text;
    } cases[] = {
        {1250, "\xA3\xF3\xBF\xEA\x9C\xE6", "Łóżęść"},
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8", "Привет Ё"},
        {1252, "\xC4\xF6\xDF \x80 \x9F", "Äöß € Ÿ"},
        {1253, "\xC1\xE8\xDE\xED\xE1", "Αθήνα"},
        {1254, "\xDE\xFD\xF0\xD0", "ŞığĞ"},
        {1255, "\xF9\xEC\xE5\xED", "שלום"},
        {1256, "\xE3\xD1\xCD\xC8\xC7", "مرحبا"},
        {1257, "\xC0\xE8\xD8\xFB", "ĄčŲū"},
        {1258, "\xD0\xF0\xDE", "Đđ\xCC\x83"},  // 0xDE: a combining tilde
        {874, "\xCA\xC7\xD1\xCA\xB4\xD5", "สวัสดี"},
    };
    for (const auto& c : cases) {
        const codepage cp = *codepage_of_number(c.page);
        EXPECT_EQ(decode(c.bytes, cp), c.text) << c.page;
        EXPECT_EQ(encode(c.text, cp), c.bytes) << c.page;
    }
}

TEST(codepage, decoding_in_place_matches_byte_by_byte_wherever_the_first_high_byte_lies) {
    // ASCII runs are copied eight bytes at a time up to the first byte of
    // 0x80 or above: put one (a Polish letter, an undefined byte) at every
    // position around the word boundaries, and reuse a buffer that held more.
    std::string buf(64, 'x');
    for (codepage cp : {codepage::cp1250, codepage::cp852})
        for (const char high : {'\xB9', '\x81', '\xFF'})
            for (size_t len : {0u, 1u, 7u, 8u, 9u, 16u, 17u, 30u})
                for (size_t at = 0; at <= len; ++at) {
                    std::string bytes(len, 'a');
                    for (size_t i = 0; i < len; ++i) bytes[i] = static_cast<char>('!' + i);
                    if (at < len) bytes[at] = high;
                    std::string expected;
                    for (char b : bytes) expected += decode(std::string(1, b), cp);
                    decode_into(buf, bytes, cp);
                    EXPECT_EQ(buf, expected) << "len " << len << " at " << at;
                    EXPECT_EQ(decode(bytes, cp), expected) << "len " << len << " at " << at;
                }
    decode_into(buf, "\xB9x", codepage::utf8);
    EXPECT_EQ(buf, "\xB9x");
}

TEST(codepage, unmappable_and_malformed_become_question_marks) {
    EXPECT_EQ(to_cp1250("a€b"),
              "a\x80"
              "b");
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

TEST(codepage, names_and_the_dos_pages) {
    const std::pair<const char*, std::optional<codepage>> names[] = {
        {"Windows-1250", codepage::cp1250},
        {"cp1252", codepage::cp1252},
        {"1251", codepage::cp1251},
        {"CP852", codepage::cp852},
        {"852", codepage::cp852},
        {"cp437", codepage::cp437},
        {"CP850", codepage::cp850},
        {"cp866", codepage::cp866},
        {"MAZOVIA", codepage::mazovia},
        {"utf-8", codepage::utf8},
        {"cp9999", std::nullopt},
        {"", std::nullopt},
        {"cp", std::nullopt},
        {"windows-12500", std::nullopt},
        {"latin2", std::nullopt},
    };
    for (const auto& [name, cp] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(codepage_of_name(name), cp);
        if (cp) {
            EXPECT_EQ(codepage_of_name(codepage_name(*cp)), cp);
        }
    }
    // Every byte of a DOS page is a character, and encoding gives it back.
    for (codepage cp : {codepage::cp437, codepage::cp850, codepage::cp866, codepage::mazovia}) {
        SCOPED_TRACE(codepage_name(cp));
        std::string all;
        for (int b = 0x80; b <= 0xFF; ++b) all.push_back(static_cast<char>(b));
        EXPECT_EQ(encode(decode(all, cp), cp), all);
    }
    EXPECT_EQ(decode("\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7", codepage::mazovia), "ąćęłńóśźż");
    EXPECT_EQ(decode("\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1", codepage::mazovia), "ĄĆĘŁŃÓŚŹŻ");
    EXPECT_EQ(encode("Łódź", codepage::mazovia), "\x9C\xA2\x64\xA6");
    EXPECT_EQ(decode("\x8F\xA0\xE0", codepage::cp866), "Пар");
}

}  // namespace
}  // namespace orb
