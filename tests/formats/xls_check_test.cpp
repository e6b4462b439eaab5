// The structural check run before the workbook reader: workbooks of other
// tools and our own pass; damage the reader would trust is refused.
#include "formats/xls_check.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/xls_read.h"
#include "formats/xls_write.h"
#include "support/temp_dir.h"

namespace orb::formats {
namespace {

std::string fixture(const char* name) {
    return test::temp_dir::read(test::fixture(std::string("xls/") + name));
}

TEST(xls_check, workbooks_of_other_tools_and_ours_pass) {
    for (const char* name : {"biff8_mtcars.xls", "biff8_text_and_numbers.xls",
                             "biff5_text_and_numbers.xls", "biff5-label-records.xls"}) {
        const status s = check_xls_bytes(fixture(name));
        EXPECT_TRUE(s) << name << ": " << s.message();
    }
    xls_sheet sheet;
    sheet.rows = {{{xls_cell::text, 0, "ąę"}, {xls_cell::number, 2, ""}}};
    const std::string ours = *xls_workbook_bytes(sheet);
    EXPECT_TRUE(check_xls_bytes(ours));

    // Leftovers after the last substream's end are not read.
    std::string junk = ours;
    const size_t last_eof = junk.rfind(std::string("\x0A\0\0\0", 4));
    ASSERT_NE(last_eof, std::string::npos);
    ASSERT_LT(last_eof + 100, size_t(512 + 4096));
    for (size_t i = last_eof + 4; i < last_eof + 100; ++i) junk[i] = char(0xFF);
    EXPECT_TRUE(check_xls_bytes(junk));
    EXPECT_TRUE(read_xls_first_sheet_bytes(junk, 2));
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

TEST(xls_check, damage_is_refused) {
    xls_sheet sheet;
    sheet.rows = {{{xls_cell::text, 0, "kod_prod"}, {xls_cell::number, 1, ""}}};
    const std::string good = *xls_workbook_bytes(sheet);
    ASSERT_TRUE(check_xls_bytes(good));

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

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "kod_prod;ilosc\n"},
        {"header only", good.substr(0, 512)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"text past its record", long_text},
        {"record past the stream", long_record},
        {"looping chain", loop},
        {"no workbook stream", no_book},
        {"bare old stream", fixture("biff4_no_format_no_window2.xls")},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(check_xls_bytes(bytes)) << what;
}

}  // namespace
}  // namespace orb::formats
