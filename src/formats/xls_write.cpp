#include "formats/xls_write.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "formats/compound_file.h"
#include "formats/xls_bytes.h"

namespace orb::formats {

namespace {

using namespace xls;

constexpr size_t max_rows = xls_max_rows;
constexpr size_t max_columns = xls_max_columns;
constexpr size_t max_text_units = 255;  // UTF-16 units of one text cell
constexpr uint16_t cell_xf = 15;        // the first cell format after the 15 style formats

// UTF-16 code units of a UTF-8 text, cut at limit units without splitting a
// surrogate pair.
std::u16string utf16(std::string_view s, size_t limit) {
    std::u16string out;
    size_t pos = 0;
    while (pos < s.size()) {
        char32_t c = utf8_next(s, pos);
        if (c >= 0x10000) {
            if (out.size() + 2 > limit) break;
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            if (out.size() + 1 > limit) break;
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// A text with a one-byte length (sheet and font names), uncompressed.
void short_text(std::string& b, std::string_view s, size_t limit) {
    const std::u16string w = utf16(s, limit);
    put_u8(b, static_cast<uint8_t>(w.size()));
    put_u8(b, 1);
    for (char16_t c : w) put_u16(b, c);
}

std::string bof(uint16_t kind) {
    std::string b;
    put_u16(b, 0x0600);  // the 97-2003 record format
    put_u16(b, kind);    // 0x0005 workbook globals, 0x0010 worksheet
    put_u16(b, 0x0DBB);
    put_u16(b, 0x07CC);
    put_u32(b, 0);
    put_u32(b, 0x00000006);
    return b;
}

// The workbook globals; placeholder gets the position of the sheet offset in
// BOUNDSHEET, known only once the globals are complete.
void globals(std::string& out, const std::string& name, size_t& placeholder) {
    put_record(out, 0x0809, bof(0x0005));
    {
        std::string b;
        put_u16(b, 1200);  // texts are UTF-16
        put_record(out, 0x0042, b);
    }
    {
        std::string b;  // WINDOW1
        put_u16(b, 0);
        put_u16(b, 0);
        put_u16(b, 0x3000);
        put_u16(b, 0x2000);
        put_u16(b, 0x0038);
        put_u16(b, 0);
        put_u16(b, 0);
        put_u16(b, 1);
        put_u16(b, 0x0258);
        put_record(out, 0x003D, b);
    }
    for (int i = 0; i < 4; ++i) {  // FONT 0..3 (index 4 does not exist in this format)
        std::string b;
        put_u16(b, 200);     // 10 points
        put_u16(b, 0);       // attributes
        put_u16(b, 0x7FFF);  // automatic colour
        put_u16(b, 400);     // normal weight
        put_u16(b, 0);
        put_u8(b, 0);
        put_u8(b, 0);
        put_u8(b, 0xEE);  // East European character set
        put_u8(b, 0);
        short_text(b, "Arial", 255);
        put_record(out, 0x0031, b);
    }
    for (int i = 0; i < 16; ++i) {  // XF: 15 style formats, then the cell format
        std::string b;
        put_u16(b, 0);                         // font
        put_u16(b, 0);                         // number format "General"
        put_u16(b, i < 15 ? 0xFFF5 : 0x0001);  // style / cell, locked
        put_u8(b, 0x20);                       // bottom aligned
        put_u8(b, 0);
        put_u8(b, 0);
        put_u8(b, i < 15 ? 0xF4 : 0x00);
        put_u32(b, 0);
        put_u32(b, 0);
        put_u16(b, 0x20C0);
        put_record(out, 0x00E0, b);
    }
    {
        std::string b;  // STYLE "Normal"
        put_u16(b, 0x8000);
        put_u8(b, 0);
        put_u8(b, 0xFF);
        put_record(out, 0x0293, b);
    }
    {
        std::string b;  // BOUNDSHEET; the sheet's position is filled in later
        placeholder = out.size() + 4;
        put_u32(b, 0);
        put_u8(b, 0);  // visible
        put_u8(b, 0);  // worksheet
        short_text(b, name, 31);
        put_record(out, 0x0085, b);
    }
    put_record(out, 0x000A, {});
}

}  // namespace

result<std::string> xls_workbook_bytes(const xls_sheet& sheet, const std::string& sheet_name) {
    if (sheet.rows.size() > max_rows)
        return status::failure("arkusz ma " + std::to_string(sheet.rows.size()) +
                               " wierszy, a plik XLS mieści najwyżej " + std::to_string(max_rows));
    size_t columns = 0;
    for (const auto& r : sheet.rows) columns = std::max(columns, r.size());
    if (columns > max_columns)
        return status::failure("arkusz ma " + std::to_string(columns) +
                               " kolumn, a plik XLS mieści najwyżej " +
                               std::to_string(max_columns));

    std::string out;
    size_t placeholder = 0;
    globals(out, sheet_name.empty() ? std::string("Arkusz1") : sheet_name, placeholder);
    const uint32_t sheet_at = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[placeholder + i] = static_cast<char>((sheet_at >> (8 * i)) & 0xFF);

    put_record(out, 0x0809, bof(0x0010));
    {
        std::string b;  // DIMENSIONS: first row, last row + 1, first column, last column + 1
        put_u32(b, 0);
        put_u32(b, static_cast<uint32_t>(sheet.rows.size()));
        put_u16(b, 0);
        put_u16(b, static_cast<uint16_t>(columns));
        put_u16(b, 0);
        put_record(out, 0x0200, b);
    }
    {
        std::string b;  // WINDOW2
        put_u16(b, 0x06B6);
        put_u16(b, 0);
        put_u16(b, 0);
        put_u32(b, 0x40);
        put_u16(b, 0);
        put_u16(b, 0);
        put_u32(b, 0);
        put_record(out, 0x023E, b);
    }
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        for (size_t c = 0; c < sheet.rows[r].size(); ++c) {
            const xls_cell& cell = sheet.rows[r][c];
            std::string b;
            put_u16(b, static_cast<uint16_t>(r));
            put_u16(b, static_cast<uint16_t>(c));
            put_u16(b, cell_xf);
            if (cell.kind == xls_cell::number && std::isfinite(cell.number_value)) {
                put_f64(b, cell.number_value);
                put_record(out, 0x0203, b);  // NUMBER
            } else if (cell.kind == xls_cell::text && !cell.text_value.empty()) {
                const std::u16string w = utf16(cell.text_value, max_text_units);
                put_u16(b, static_cast<uint16_t>(w.size()));
                put_u8(b, 1);  // uncompressed UTF-16
                for (char16_t ch : w) put_u16(b, ch);
                put_record(out, 0x0204, b);  // LABEL
            }
        }
    }
    put_record(out, 0x000A, {});
    return compound_file_bytes("Workbook", out);
}

status write_xls(const std::string& path, const xls_sheet& sheet, const std::string& sheet_name) {
    result<std::string> bytes = xls_workbook_bytes(sheet, sheet_name);
    if (!bytes) return bytes.error();
    return write_file_atomic(path, *bytes);
}

}  // namespace orb::formats
