// Reading a legacy workbook (Excel 5.0 and 97-2003, .xls) with FreeXL: the
// cells of its first worksheet, row by row. Texts come as UTF-8; dates and
// times as the text FreeXL gives ("YYYY-MM-DD", "YYYY-MM-DD hh:mm:ss").
// A file that is not a readable workbook fails with a reason. The library
// runs in a child process, so a damaged workbook that makes it misbehave
// fails the read instead of harming the program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace orb::formats {

struct xls_cell {
    enum kind_t { empty, number, text } kind = empty;
    double number_value = 0;
    std::string text_value;
};

struct xls_sheet {
    // rows[r][c]; every row has the same number of columns.
    std::vector<std::vector<xls_cell>> rows;
};

// The first worksheet of the workbook at path; at most max_columns columns
// of each row are read.
result<xls_sheet> read_xls_first_sheet(const std::string& path, size_t max_columns);
// The same for a workbook held in memory (written to a private temporary
// file for the library, which reads files only).
result<xls_sheet> read_xls_first_sheet_bytes(std::string_view bytes, size_t max_columns);

}  // namespace orb::formats
