// The workbook writer, checked by reading its output back with the workbook
// reader: cells equal, limits refused, files replaced safely.
#include "formats/xls_write.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "formats/compound_file.h"
#include "formats/xls_cells_file.h"
#include "formats/xls_read.h"
#include "support/temp_dir.h"

namespace orb::formats {
namespace {

xls_cell num(double v) {
    return {xls_cell::number, v, ""};
}
xls_cell txt(std::string s) {
    return {xls_cell::text, 0, std::move(s)};
}
xls_cell none() {
    return {};
}

void expect_same(const xls_sheet& want, const xls_sheet& got) {
    ASSERT_EQ(want.rows.size(), got.rows.size());
    for (size_t r = 0; r < want.rows.size(); ++r) {
        ASSERT_EQ(got.rows[r].size(), want.rows[r].size()) << "row " << r;
        for (size_t c = 0; c < want.rows[r].size(); ++c) {
            const xls_cell& w = want.rows[r][c];
            const xls_cell& g = got.rows[r][c];
            EXPECT_EQ(w.kind, g.kind) << r << "," << c;
            if (w.kind == xls_cell::number) {
                EXPECT_EQ(w.number_value, g.number_value) << r << "," << c;
            }
            if (w.kind == xls_cell::text) {
                EXPECT_EQ(w.text_value, g.text_value) << r << "," << c;
            }
        }
    }
}

TEST(xls_write, cells_read_back_equal) {
    xls_sheet s;
    s.rows = {
        {txt("kod_prod"), txt("nazwa"), txt("cena"), txt("ilosc")},
        {txt("AB-1"), txt("Łożysko źródłowe ĄĘŚĆŻŹŃÓŁ ąęść"), num(1234.56), num(2)},
        {txt("X"), none(), num(-0.01), num(0)},
        {none(), txt("wiersz bez kodu"), num(1e12), num(9999.99)},
        {txt("€ and 😀"), txt("  spaces kept  "), num(3.0000001), num(65536)},
    };
    test::temp_dir dir;
    const std::string path = dir.str() + "/a.xls";
    ASSERT_TRUE(write_xls(path, s, "zam_akt_X"));
    auto back = read_xls_first_sheet(path, 20);
    ASSERT_TRUE(back) << back.message();
    expect_same(s, *back);
}

TEST(xls_write, header_only_and_empty_sheets) {
    xls_sheet header;
    header.rows = {{txt("a"), txt("b")}};
    auto back = read_xls_first_sheet_bytes(*xls_workbook_bytes(header), 10);
    ASSERT_TRUE(back) << back.message();
    expect_same(header, *back);

    auto empty = read_xls_first_sheet_bytes(*xls_workbook_bytes(xls_sheet{}), 10);
    ASSERT_TRUE(empty) << empty.message();
    EXPECT_TRUE(empty->rows.empty());
}

// Big enough for a stream of many sectors and more than one FAT sector.
TEST(xls_write, many_rows_span_several_fat_sectors) {
    xls_sheet s;
    for (int r = 0; r < 8000; ++r)
        s.rows.push_back({num(r), txt("pozycja " + std::to_string(r)), num(r * 0.25)});
    auto bytes = xls_workbook_bytes(s);
    ASSERT_TRUE(bytes);
    ASSERT_GT(bytes->size(), size_t(128 * 512));
    auto back = read_xls_first_sheet_bytes(*bytes, 3);
    ASSERT_TRUE(back) << back.message();
    expect_same(s, *back);
}

// Order workbooks of every size read back cell for cell: none, one line, a
// few thousand, and more than one allocation-table sector list holds.
TEST(xls_write, round_trips_of_every_size) {
    for (int lines : {0, 1, 5000, 60000}) {
        xls_sheet s;
        for (int r = 0; r < lines; ++r)
            s.rows.push_back({txt("KOD-" + std::to_string(r)),
                              txt("Łożysko nr " + std::to_string(r)), txt("szt"),
                              num(r * 0.01 + 0.5), num(23), num(r % 7), txt("2012.06.28 10:00:00"),
                              r % 3 ? none() : txt("A"), num(r)});
        auto bytes = xls_workbook_bytes(s);
        ASSERT_TRUE(bytes) << lines << ": " << bytes.message();
        auto back = read_xls_first_sheet_bytes(*bytes, 9);
        ASSERT_TRUE(back) << lines << ": " << back.message();
        expect_same(s, *back);
    }
}

// Another reader (python3-xlrd, run by scripts/make_xls_fixtures.py) reads
// our files cell for cell, including one large enough for DIFAT sectors.
TEST(xls_write, another_reader_reads_what_we_write) {
    for (int extra_rows : {0, 65000}) {
        xls_sheet s;
        s.rows = {
            {txt("kod_prod"), txt("nazwa"), txt("cena"), txt("ilosc")},
            {txt("AB-1"), txt("Łożysko źródłowe ĄĘŚĆŻŹŃÓŁ ąęść"), num(1234.56), num(2)},
            {txt("X"), none(), num(-0.01), num(0)},
            {none(), txt("€ and 😀"), num(1e12), num(3.0000001)},
        };
        for (int r = 0; r < extra_rows; ++r)
            s.rows.push_back({txt("K" + std::to_string(r)),
                              txt("Pozycja numer " + std::to_string(r)), num(r * 0.01), num(r),
                              num(-r), num(r / 3.0)});
        for (auto& row : s.rows) row.resize(extra_rows ? 6 : 4);
        test::temp_dir dir;
        const std::string path = dir.str() + "/ours.xls";
        ASSERT_TRUE(write_xls(path, s));
        if (extra_rows) {
            ASSERT_GT(std::filesystem::file_size(path), 109u * 128 * 512);  // past one FAT list
        }
        const std::string cmd = std::string(ORB_PYTHON) + " " + ORB_SUPPORT_DIR +
                                "/../../scripts/make_xls_fixtures.py --print " + path;
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[65536];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ASSERT_EQ(pclose(p), 0) << "python3-xlrd could not read our file";
        std::istringstream in(out);
        expect_cells(s, parse_cells(in), "rows " + std::to_string(s.rows.size()));
    }
}

TEST(xls_write, limits) {
    xls_sheet wide;
    wide.rows = {std::vector<xls_cell>(257, num(1))};
    EXPECT_FALSE(xls_workbook_bytes(wide));
    xls_sheet tall;
    tall.rows.resize(65537, {num(1)});
    EXPECT_FALSE(xls_workbook_bytes(tall));

    // A text cell keeps 255 characters; a non-finite number is an empty cell.
    xls_sheet s;
    s.rows = {{txt(std::string(300, 'a')), num(NAN), num(INFINITY)}};
    auto back = read_xls_first_sheet_bytes(*xls_workbook_bytes(s), 3);
    ASSERT_TRUE(back) << back.message();
    EXPECT_EQ(back->rows[0][0].text_value, std::string(255, 'a'));
    EXPECT_EQ(back->rows[0].size(), 1u);  // no cell was written for either number
}

TEST(xls_write, replaces_a_file_and_leaves_no_temporary) {
    test::temp_dir dir;
    const std::string path = dir.str() + "/z.XLS";
    dir.write("z.XLS", "old content");
    xls_sheet s;
    s.rows = {{txt("only")}};
    ASSERT_TRUE(write_xls(path, s));
    auto back = read_xls_first_sheet(path, 5);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rows[0][0].text_value, "only");
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);

    // A folder that does not exist: a failure, nothing written.
    EXPECT_FALSE(write_xls(dir.str() + "/missing/z.XLS", s));
}

TEST(compound_file, name_and_size_limits) {
    EXPECT_FALSE(compound_file_bytes("", "x"));
    EXPECT_FALSE(compound_file_bytes(std::string(32, 'a'), "x"));
    EXPECT_FALSE(compound_file_bytes("Workbook", std::string(compound_max_stream + 1, '\0')));
    auto small = compound_file_bytes("Workbook", "x");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size() % 512, 0u);
    EXPECT_EQ(small->substr(0, 4), "\xD0\xCF\x11\xE0");
}

}  // namespace
}  // namespace orb::formats
