// Writing a legacy workbook (.xls, the 97-2003 record format) of one
// worksheet: every cell a number, a text or empty. The bytes are a compound
// file holding one "Workbook" stream; texts are stored as UTF-16, so Polish
// letters survive whatever the reader's code page. The file is written
// through write_file_atomic: a reader sees the old file or the whole new one.
//
// Limits of the format: at most 65,536 rows and 256 columns (more is a
// failure in Polish naming the limit, nothing is written); a text cell keeps at most 255 characters
// (longer texts are cut there). Numbers that are not finite are written as
// empty cells.
#pragma once

#include <cstddef>
#include <string>

#include "common/result.h"
#include "formats/xls_read.h"

namespace orb::formats {

inline constexpr size_t xls_max_rows = 65536;
inline constexpr size_t xls_max_columns = 256;

// The whole file as bytes; the sheet is named sheet_name (at most 31
// characters are kept). Fails only on the limits above.
result<std::string> xls_workbook_bytes(const xls_sheet& sheet,
                                       const std::string& sheet_name = "Arkusz1");

// xls_workbook_bytes written to path, replacing the file.
status write_xls(const std::string& path, const xls_sheet& sheet,
                 const std::string& sheet_name = "Arkusz1");

}  // namespace orb::formats
