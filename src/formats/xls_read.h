// Reading a legacy workbook (.xls): the cells of its first worksheet, row by
// row. Read are the 5.0/95 and the 97-2003 record formats inside their
// compound-file container ("Workbook" or "Book" stream), and the bare
// worksheet streams of the versions 3 and 4 formats.
//
// Cells: numbers (dates and times stay numbers: days since 1899-12-30),
// texts (shared, inline and rich, as UTF-8; texts of the older formats in
// the workbook's code page, Windows-1250 when it names none or one we do not
// know), booleans, errors, and the cached result of a formula (a number, a
// text, a boolean or an error). Blank formatted cells are empty; rows that
// hold no cell do not count.
//
// The reader trusts nothing in the file: every length and position is
// checked before use, and a file it cannot read fails with a reason. Caps:
// 65,536 rows, 256 columns, 65,535 characters a text, 4,194,304 cells in
// the rows x columns read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace orb::formats {

struct xls_cell {
    enum kind_t { empty, number, text, boolean, error } kind = empty;
    // number: the value; boolean: 0 or 1; error: the error code (0x07 is
    // "#DIV/0!" ...).
    double number_value = 0;
    // text: the text; error: its name ("#DIV/0!").
    std::string text_value;
};

struct xls_sheet {
    // rows[r][c]; every row has the same number of columns.
    std::vector<std::vector<xls_cell>> rows;
    // What the reader noticed and worked around (a code page it does not
    // know); for the log.
    std::vector<std::string> notes;
};

// The first worksheet of the workbook at path; at most max_columns columns
// of each row are read.
result<xls_sheet> read_xls_first_sheet(const std::string& path, size_t max_columns);
// The same for a workbook held in memory.
result<xls_sheet> read_xls_first_sheet_bytes(std::string_view bytes, size_t max_columns);

}  // namespace orb::formats
