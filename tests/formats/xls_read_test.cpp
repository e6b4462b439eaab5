// The workbook reader: every workbook under tests/fixtures/xls reads with
// the cells its .cells file lists (made once with another reader, see
// scripts/make_xls_fixtures.py); streams built record by record show the
// splits, encodings and damage that files of other programs do not.
#include "formats/xls_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/biff_builder.h"
#include "formats/xls_cells_file.h"
#include "formats/xls_write.h"
#include "support/temp_dir.h"

namespace orb::formats {
namespace {

using namespace test_biff;

std::string fixture(const std::string& name) {
    return test::temp_dir::read(test::fixture("xls/" + name));
}

// Workbooks of other programs (5.0/95, 97-2003, a bare version 4 sheet) and
// the formula workbooks: numbers, texts, booleans, errors, empty texts and
// dates as formula results; shared strings and formula texts that go on in
// CONTINUE records.
TEST(xls_read, every_fixture_reads_as_its_cells_file_says) {
    for (const char* name :
         {"biff4_no_format_no_window2", "biff5-label-records", "biff5_RkNumber",
          "biff5_cp1250_polish", "biff5_numfmt_1_russian_cp1251", "biff5_text_and_numbers",
          "biff8_Formate", "biff8_mtcars", "biff8_text_and_numbers", "formulas_biff8",
          "order_formulas_biff5", "order_formulas_biff8", "pricelist_u_formulas",
          "sst_continue_biff8"}) {
        const expected_sheet ex = load_cells(test::fixture(std::string("xls/") + name + ".cells"));
        ASSERT_GT(ex.rows, 0u) << name;
        auto got = read_xls_first_sheet(test::fixture(std::string("xls/") + name + ".xls"), 256);
        ASSERT_TRUE(got) << name << ": " << got.message();
        expect_cells(*got, ex, name);
    }
}

TEST(xls_read, error_cells_carry_their_names) {
    auto s = read_xls_first_sheet_bytes(fixture("formulas_biff8.xls"), 3);
    ASSERT_TRUE(s) << s.message();
    EXPECT_EQ(s->rows[6][1].text_value, "#DIV/0!");
    EXPECT_EQ(s->rows[6][2].text_value, "#N/A");
    EXPECT_EQ(s->rows[7][1].text_value, "#VALUE!");
}

// A shared-string table over six records, split: inside a compressed text
// that goes on wide, inside a wide one that goes on compressed, inside
// formatting runs, between a text's header and its characters, and inside a
// character count.
TEST(xls_read, shared_strings_split_anywhere_by_continue_records) {
    std::string p0, p1, p2, p3, p4, p5;
    put_u32(p0, 5);
    put_u32(p0, 5);
    put_u16(p0, 8);
    put_u8(p0, 0);
    p0 += "abc";
    put_u8(p1, 1);  // the rest of "abcdefgh" two bytes a character
    for (char ch : std::string("defgh")) put_u16(p1, static_cast<uint8_t>(ch));
    put_u16(p1, 4);
    put_u8(p1, 1);
    put_u16(p1, 0x0142);  // ł
    put_u8(p2, 0);        // "aba" one byte a character
    p2 += "aba";
    put_u16(p2, 3);
    put_u8(p2, 0x08);  // with formatting runs
    put_u16(p2, 2);
    p2 += "xyz";
    p2 += std::string(4, '\x01');  // half the runs
    p3 += std::string(4, '\x02');  // the other half: no option byte here
    put_u16(p3, 2);
    put_u8(p3, 0);
    put_u8(p4, 0);  // the characters of "ok" start a record
    p4 += "ok";
    put_u8(p4, 1);  // half a character count
    put_u8(p5, 0);
    put_u8(p5, 1);
    put_u16(p5, 0x20AC);  // €
    const std::string globals = rec(0x00FC, p0) + rec(0x003C, p1) + rec(0x003C, p2) +
                                rec(0x003C, p3) + rec(0x003C, p4) + rec(0x003C, p5);
    std::string cells;
    for (uint16_t i = 0; i < 6; ++i) cells += labelsst(i, 0, i == 5 ? 99 : i);
    auto s = read_xls_first_sheet_bytes(container(workbook(0x0600, globals, cells)), 2);
    ASSERT_TRUE(s) << s.message();
    ASSERT_EQ(s->rows.size(), 6u);
    const char* want[] = {"abcdefgh", "łaba", "xyz", "ok", "€"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(s->rows[i][0].kind, xls_cell::text) << i;
        EXPECT_EQ(s->rows[i][0].text_value, want[i]) << i;
    }
    EXPECT_EQ(s->rows[5][0].kind, xls_cell::empty);  // an index past the table
}

TEST(xls_read, formula_text_results_and_their_continue_records) {
    std::string str;
    put_u16(str, 6);
    put_u8(str, 0);
    str += "abc";
    std::string cont;
    put_u8(cont, 1);
    for (char16_t ch : std::u16string(u"déf")) put_u16(cont, ch);
    const std::string cells =
        formula(0, 0, special_result(0, 0)) + rec(0x04BC, "shared") + rec(0x0207, str) +
        rec(0x003C, cont) + formula(0, 1, special_result(3, 0)) +
        formula(0, 2, special_result(1, 1)) + formula(0, 3, special_result(2, 0x17));
    auto s = read_xls_first_sheet_bytes(container(workbook(0x0600, "", cells)), 4);
    ASSERT_TRUE(s) << s.message();
    ASSERT_EQ(s->rows.size(), 1u);
    EXPECT_EQ(s->rows[0][0].kind, xls_cell::text);
    EXPECT_EQ(s->rows[0][0].text_value, "abcdéf");
    EXPECT_EQ(s->rows[0][1].kind, xls_cell::text);
    EXPECT_EQ(s->rows[0][1].text_value, "");
    EXPECT_EQ(s->rows[0][2].kind, xls_cell::boolean);
    EXPECT_EQ(s->rows[0][2].number_value, 1);
    EXPECT_EQ(s->rows[0][3].kind, xls_cell::error);
    EXPECT_EQ(s->rows[0][3].text_value, "#REF!");
}

TEST(xls_read, every_rk_encoding) {
    const struct {
        uint32_t rk;
        double value;
    } cases[] = {
        {(12345u << 2) | 2, 12345},                               // integer
        {static_cast<uint32_t>(-12345 * 4) | 2, -12345},          // negative integer
        {static_cast<uint32_t>(-(1 << 29) * 4) | 2, -(1 << 29)},  // the smallest
        {(1234u << 2) | 3, 12.34},                                // integer / 100
        {0x3FF00000u, 1.0},                                       // high half of a double
        {0x3FF00001u, 0.01},                                      // double / 100
        {0xC0590000u, -100.0},
    };
    std::string cells;
    for (size_t i = 0; i < std::size(cases); ++i)
        cells += rk(static_cast<uint16_t>(i), 0, cases[i].rk);
    std::string mul;  // the same values in one MULRK row, columns 1..
    put_u16(mul, 0);
    put_u16(mul, 1);
    for (const auto& c : cases) {
        put_u16(mul, 15);
        put_u32(mul, c.rk);
    }
    put_u16(mul, static_cast<uint16_t>(std::size(cases)));
    cells += rec(0x00BD, mul);
    auto s = read_xls_first_sheet_bytes(container(workbook(0x0600, "", cells)), 20);
    ASSERT_TRUE(s) << s.message();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(s->rows[i][0].kind, xls_cell::number) << i;
        EXPECT_EQ(s->rows[i][0].number_value, cases[i].value) << i;
        EXPECT_EQ(s->rows[0][i + 1].number_value, cases[i].value) << i;
    }
}

TEST(xls_read, rows_without_cells_embedded_charts_and_blanks_add_nothing) {
    std::string row_rec;
    put_u16(row_rec, 40);  // a ROW record for row 40: formatting only
    row_rec += std::string(14, '\0');
    std::string blank = cell(30, 0);
    std::string mulblank;
    put_u16(mulblank, 31);
    put_u16(mulblank, 0);
    put_u16(mulblank, 15);
    put_u16(mulblank, 15);
    put_u16(mulblank, 1);
    const std::string cells = number(0, 0, 1) + label8(1, 1, "b") + bof(0x0600, 0x0020) +
                              number(20, 5, 9) + rec(0x000A, "") + rec(0x0208, row_rec) +
                              rec(0x0201, blank) + rec(0x00BE, mulblank);
    auto s = read_xls_first_sheet_bytes(container(workbook(0x0600, "", cells)), 10);
    ASSERT_TRUE(s) << s.message();
    ASSERT_EQ(s->rows.size(), 2u);
    ASSERT_EQ(s->rows[0].size(), 2u);
    EXPECT_EQ(s->rows[0][0].number_value, 1);
    EXPECT_EQ(s->rows[0][1].kind, xls_cell::empty);
    EXPECT_EQ(s->rows[1][1].text_value, "b");
}

TEST(xls_read, code_pages_of_the_older_format) {
    const std::string polish = "\xA3\xF3\x64\x9F";  // "Łódź" in Windows-1250
    std::string cp;
    struct {
        int page;  // 0: no CODEPAGE record
        std::string want;
        bool noted;
    } cases[] = {
        {0, "Łódź", false},
        {1250, "Łódź", false},
        {1251, "Јуdџ", false},
        {737, "Łódź", true},  // a page we do not hold: read as Windows-1250, and said
    };
    for (const auto& c : cases) {
        std::string globals;
        if (c.page) {
            std::string b;
            put_u16(b, static_cast<uint16_t>(c.page));
            globals = rec(0x0042, b);
        }
        auto s = read_xls_first_sheet_bytes(
            container(workbook(0x0500, globals, label5(0, 0, polish)), "Book"), 1);
        ASSERT_TRUE(s) << c.page << ": " << s.message();
        EXPECT_EQ(s->rows[0][0].text_value, c.want) << c.page;
        EXPECT_EQ(s->notes.size(), c.noted ? 1u : 0u) << c.page;
        if (c.noted) {
            EXPECT_NE(s->notes[0].find("737"), std::string::npos);
        }
    }
}

TEST(xls_read, limits_on_columns_and_cells) {
    // Columns past the format's 256 are not cells; max_columns cuts the rest.
    auto s = read_xls_first_sheet_bytes(
        container(workbook(0x0600, "", number(0, 300, 1) + number(1, 2, 2) + number(65535, 0, 3))),
        2);
    ASSERT_TRUE(s) << s.message();
    EXPECT_EQ(s->rows.size(), 65536u);
    EXPECT_EQ(s->rows[0].size(), 1u);  // column 2 was cut: the sheet is one column wide
    EXPECT_EQ(s->rows[65535][0].number_value, 3);
    // A sheet as large as the format allows is more than the reader holds.
    EXPECT_FALSE(read_xls_first_sheet_bytes(
        container(workbook(0x0600, "", number(0, 255, 1) + number(65535, 0, 3))), 256));
}

// Offset of the first LABEL record's text length inside our own file.
size_t first_label_length_at(const std::string& file) {
    const size_t stream = 512;
    size_t pos = stream;
    while (pos + 4 <= file.size()) {
        const unsigned type = uint8_t(file[pos]) | uint8_t(file[pos + 1]) << 8;
        const unsigned len = uint8_t(file[pos + 2]) | uint8_t(file[pos + 3]) << 8;
        if (type == 0x0204) return pos + 4 + 6;
        pos += 4 + len;
    }
    return 0;
}

TEST(xls_read, damage_is_refused) {
    xls_sheet sheet;
    sheet.rows = {{{xls_cell::text, 0, "kod_prod"}, {xls_cell::number, 1, ""}}};
    const std::string good = *xls_workbook_bytes(sheet);
    ASSERT_TRUE(read_xls_first_sheet_bytes(good, 2));

    std::string long_text = good;  // a text length far past its record
    const size_t at = first_label_length_at(good);
    ASSERT_GT(at, 0u);
    long_text[at + 1] = char(0xC8);

    std::string long_record = good;  // a record length past the stream
    long_record[at - 6 - 2 + 1] = char(0x7F);

    std::string loop = good;  // the stream's chain points back at itself
    const size_t fat = good.size() - 512;
    loop[fat + 0] = 0;
    loop[fat + 1] = loop[fat + 2] = loop[fat + 3] = 0;

    std::string no_book = good;  // the stream renamed
    const size_t dir = good.size() - 1024;
    no_book[dir + 128] = 'X';

    std::string sst_cut;  // a shared string longer than its table
    put_u32(sst_cut, 1);
    put_u32(sst_cut, 1);
    put_u16(sst_cut, 50);
    put_u8(sst_cut, 0);
    sst_cut += "only a part";

    std::string sheet_far;  // the sheet entry points past the stream
    {
        std::string bs;
        put_u32(bs, 0x7FFFFFF0);
        put_u16(bs, 0);
        put_u8(bs, 1);
        bs += "A";
        sheet_far = bof(0x0500, 0x0005) + rec(0x0085, bs) + rec(0x000A, "");
    }
    std::string short_number = cell(0, 0);  // a NUMBER without its value

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "kod_prod;ilosc\n"},
        {"header only", good.substr(0, 512)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"text past its record", long_text},
        {"record past the stream", long_record},
        {"looping chain", loop},
        {"no workbook stream", no_book},
        {"shared string cut short", container(workbook(0x0600, rec(0x00FC, sst_cut), ""))},
        {"sheet past the stream", container(sheet_far, "Book")},
        {"number cut short", container(workbook(0x0600, "", rec(0x0203, short_number)))},
        {"password", container(workbook(0x0600, rec(0x002F, std::string(6, '\0')), ""))},
        {"version 2 stream", rec(0x0009, std::string("\x02\x00\x10\x00", 4))},
        {"unknown version", container(rec(0x0809, std::string("\x00\x07\x05\x00", 4)))},
    };
    for (const auto& [what, bytes] : cases) {
        auto r = read_xls_first_sheet_bytes(bytes, 2);
        EXPECT_FALSE(r) << what;
        if (!r) {
            EXPECT_FALSE(r.message().empty()) << what;
        }
    }
}

TEST(xls_read, files_that_cannot_be_read) {
    test::temp_dir dir;
    EXPECT_FALSE(read_xls_first_sheet(dir.str() + "/missing.xls", 5));
    EXPECT_FALSE(read_xls_first_sheet(dir.str(), 5));  // a folder
}

}  // namespace
}  // namespace orb::formats
