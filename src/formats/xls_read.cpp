#include "formats/xls_read.h"

#include <freexl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace orb::formats {

namespace {

// Excel 97-2003 sheets hold at most 65,536 rows; a header claiming more is
// damaged, and is not allowed to make us allocate for it.
constexpr unsigned max_rows = 65536;

struct handle {
    const void* h = nullptr;
    ~handle() {
        if (h) freexl_close(h);
    }
};

}  // namespace

result<xls_sheet> read_xls_first_sheet(const std::string& path, size_t max_columns) {
    handle x;
    if (freexl_open(path.c_str(), &x.h) != FREEXL_OK || !x.h)
        return status::failure("not a readable workbook");
    unsigned int sheets = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return status::failure("the workbook has no worksheet");
    if (freexl_select_active_worksheet(x.h, 0) != FREEXL_OK)
        return status::failure("the first worksheet cannot be read");
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(x.h, &rows, &columns) != FREEXL_OK)
        return status::failure("the first worksheet cannot be read");
    if (rows > max_rows) return status::failure("the worksheet is damaged");
    const size_t ncol = std::min<size_t>(columns, max_columns);
    xls_sheet out;
    out.rows.resize(rows, std::vector<xls_cell>(ncol));
    for (unsigned r = 0; r < rows; ++r) {
        for (size_t c = 0; c < ncol; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(x.h, r, static_cast<unsigned short>(c), &v) != FREEXL_OK)
                continue;
            xls_cell& cell = out.rows[r][c];
            switch (v.type) {
                case FREEXL_CELL_INT:
                    cell.kind = xls_cell::number;
                    cell.number_value = v.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell.kind = xls_cell::number;
                    cell.number_value = v.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    if (v.value.text_value) {
                        cell.kind = xls_cell::text;
                        cell.text_value = v.value.text_value;
                    }
                    break;
                default:
                    break;
            }
        }
    }
    return out;
}

result<xls_sheet> read_xls_first_sheet_bytes(std::string_view bytes, size_t max_columns) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orb_xls_XXXXXX").string();
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) return status::failure("no temporary file for the workbook");
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    result<xls_sheet> r = done == bytes.size()
                              ? read_xls_first_sheet(tmpl, max_columns)
                              : result<xls_sheet>(status::failure("no room for the workbook"));
    std::remove(tmpl.c_str());
    return r;
}

}  // namespace orb::formats
