// The worksheet part of the workbook reader (xls_read.cpp reads the
// globals): what the globals give the cells, the sheet as it grows, and the
// records of the worksheet substream.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/codepage.h"
#include "common/result.h"
#include "formats/xls_read.h"

namespace orb::formats::xls {

constexpr uint16_t rec_bof = 0x0809;   // 5.0/95 and 97-2003
constexpr uint16_t rec_bof4 = 0x0409;  // version 4
constexpr uint16_t rec_bof3 = 0x0209;  // version 3
constexpr uint16_t rec_bof2 = 0x0009;  // version 2 (not read)
constexpr uint16_t rec_eof = 0x000A;
constexpr uint16_t rec_filepass = 0x002F;
constexpr uint16_t rec_codepage = 0x0042;
constexpr uint16_t rec_boundsheet = 0x0085;
constexpr uint16_t rec_sst = 0x00FC;
constexpr uint16_t rec_number = 0x0203;
constexpr uint16_t rec_rk = 0x027E;
constexpr uint16_t rec_mulrk = 0x00BD;
constexpr uint16_t rec_labelsst = 0x00FD;
constexpr uint16_t rec_label = 0x0204;
constexpr uint16_t rec_rstring = 0x00D6;
constexpr uint16_t rec_boolerr = 0x0205;
constexpr uint16_t rec_formula = 0x0006;
constexpr uint16_t rec_formula3 = 0x0206;
constexpr uint16_t rec_formula4 = 0x0406;
constexpr uint16_t rec_string = 0x0207;

constexpr uint16_t bof_globals = 0x0005;
constexpr uint16_t bof_worksheet = 0x0010;

constexpr size_t column_cap = 256;
constexpr size_t cell_cap = size_t(1) << 22;

inline bool is_bof(uint16_t type) {
    return type == rec_bof || type == rec_bof4 || type == rec_bof3 || type == rec_bof2;
}

// What the workbook globals give the cells.
struct book {
    int version = 8;  // 3, 4, 5 (5.0/95) or 8 (97-2003)
    codepage cp = codepage::cp1250;
    std::vector<std::string> sst;
    std::vector<std::string> notes;
};

// The worksheet as it is read: rows grow as cells arrive, each as wide as
// its last cell; widened to the widest row at the end.
struct sheet_builder {
    size_t max_columns;
    xls_sheet out;

    // The cell at row, col; nullptr for a column not read (the row counts).
    xls_cell* at(uint16_t row, uint16_t col);
    // Every row as wide as the widest; fails past the cell cap.
    status finish();
};

// The cells of the worksheet substream whose BOF record is at `at`.
// Substreams nested in it (embedded charts) are skipped.
status read_cells(std::string_view stream, size_t at, const book& b, sheet_builder& sb);

}  // namespace orb::formats::xls
