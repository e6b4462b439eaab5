// Fuzzes the workbook reader itself, with every column the format allows:
// no input may crash it or make it read outside the input, and a sheet it
// returns has at most 65,536 rows of one width, at most 256 columns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/xls_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto sheet = orb::formats::read_xls_first_sheet_bytes(bytes, 256);
    if (!sheet) {
        if (sheet.message().empty()) std::abort();
        return 0;
    }
    if (sheet->rows.size() > 65536) std::abort();
    const size_t width = sheet->rows.empty() ? 0 : sheet->rows[0].size();
    if (width > 256) std::abort();
    for (const auto& row : sheet->rows) {
        if (row.size() != width) std::abort();
        for (const auto& c : row)
            if (c.kind != orb::formats::xls_cell::text && c.kind != orb::formats::xls_cell::error &&
                !c.text_value.empty())
                std::abort();
    }
    return 0;
}
