#include <algorithm>
#include <cstring>

#include "formats/xls_book.h"
#include "formats/xls_records.h"

namespace orb::formats::xls {

namespace {

status fail(const char* why) {
    return status::failure(why);
}

double rk_value(uint32_t rk) {
    double v = 0;
    if (rk & 2) {
        v = static_cast<double>(static_cast<int32_t>(rk) >> 2);
    } else {
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

double f64(std::string_view b, size_t at) {
    const uint64_t bits = rd32(b, at) | (uint64_t(rd32(b, at + 4)) << 32);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

const char* error_name(uint8_t code) {
    switch (code) {
        case 0x00:
            return "#NULL!";
        case 0x07:
            return "#DIV/0!";
        case 0x0F:
            return "#VALUE!";
        case 0x17:
            return "#REF!";
        case 0x1D:
            return "#NAME?";
        case 0x24:
            return "#NUM!";
        case 0x2A:
            return "#N/A";
        default:
            return "#ERR!";
    }
}

void set_number(xls_cell& c, double v) {
    c.kind = xls_cell::number;
    c.number_value = v;
    c.text_value.clear();
}

void set_error(xls_cell& c, uint8_t code) {
    c.kind = xls_cell::error;
    c.number_value = code;
    c.text_value = error_name(code);
}

// A text cell's text: a count, then the characters (97-2003: with their
// option byte, and possibly CONTINUE records; older: bytes in the code page).
bool cell_text(record_cursor& cur, std::string_view after_count, uint16_t count, const book& b,
               std::string& out) {
    std::vector<std::string_view> pieces{after_count};
    cur.continues(pieces);
    piece_reader in(pieces);
    return b.version >= 8 ? unicode_text(in, count, false, out) : byte_text(in, count, b.cp, out);
}

}  // namespace

status read_cells(std::string_view stream, size_t at, const book& b, sheet_builder& sb) {
    record_cursor cur(stream, at);
    record r;
    int depth = 0;
    bool string_due = false;  // a formula's text result comes in the next STRING record
    uint16_t due_row = 0, due_col = 0;
    std::string text;
    while (cur.next(r)) {
        if (is_bof(r.type)) {
            ++depth;
            continue;
        }
        if (r.type == rec_eof) {
            if (--depth <= 0) return status::success();
            continue;
        }
        if (depth > 1) continue;
        const std::string_view d = r.body;
        switch (r.type) {
            case rec_number: {
                if (d.size() < 14) return fail("a number cell is damaged");
                if (xls_cell* c = sb.at(rd16(d, 0), rd16(d, 2))) {
                    set_number(*c, f64(d, 6));
                }
                break;
            }
            case rec_rk: {
                if (d.size() < 10) return fail("a number cell is damaged");
                if (xls_cell* c = sb.at(rd16(d, 0), rd16(d, 2))) {
                    set_number(*c, rk_value(rd32(d, 6)));
                }
                break;
            }
            case rec_mulrk: {
                if (d.size() < 6 || (d.size() - 6) % 6 != 0)
                    return fail("a number cell is damaged");
                const uint16_t row = rd16(d, 0);
                const uint16_t first = rd16(d, 2);
                const size_t n = (d.size() - 6) / 6;
                for (size_t i = 0; i < n && first + i < column_cap; ++i)
                    if (xls_cell* c = sb.at(row, static_cast<uint16_t>(first + i))) {
                        set_number(*c, rk_value(rd32(d, 4 + 6 * i + 2)));
                    }
                break;
            }
            case rec_labelsst: {
                if (d.size() < 10) return fail("a text cell is damaged");
                const uint32_t index = rd32(d, 6);
                if (xls_cell* c = sb.at(rd16(d, 0), rd16(d, 2))) {
                    if (index < b.sst.size()) {
                        c->kind = xls_cell::text;
                        c->text_value = b.sst[index];
                    } else {
                        *c = xls_cell{};  // a string the table does not hold
                    }
                }
                break;
            }
            case rec_label:
            case rec_rstring: {
                if (d.size() < 8) return fail("a text cell is damaged");
                if (!cell_text(cur, d.substr(8), rd16(d, 6), b, text))
                    return fail("a text runs past its record");
                if (xls_cell* c = sb.at(rd16(d, 0), rd16(d, 2))) {
                    c->kind = xls_cell::text;
                    c->text_value = text;
                }
                break;
            }
            case rec_boolerr: {
                if (d.size() < 8) return fail("a cell is damaged");
                if (xls_cell* c = sb.at(rd16(d, 0), rd16(d, 2))) {
                    const auto v = static_cast<uint8_t>(d[6]);
                    if (d[7] != 0) {
                        set_error(*c, v);
                    } else {
                        c->kind = xls_cell::boolean;
                        c->number_value = v ? 1 : 0;
                        c->text_value.clear();
                    }
                }
                break;
            }
            case rec_formula:
            case rec_formula3:
            case rec_formula4: {
                if (d.size() < 14) return fail("a formula cell is damaged");
                const uint16_t row = rd16(d, 0), col = rd16(d, 2);
                string_due = false;
                xls_cell* c = sb.at(row, col);
                if (!c) break;
                *c = xls_cell{};
                if (rd16(d, 12) != 0xFFFF) {
                    set_number(*c, f64(d, 6));
                    break;
                }
                switch (static_cast<uint8_t>(d[6])) {
                    case 0:  // a text, in the STRING record that follows
                        c->kind = xls_cell::text;
                        string_due = true;
                        due_row = row;
                        due_col = col;
                        break;
                    case 1:
                        c->kind = xls_cell::boolean;
                        c->number_value = d[8] ? 1 : 0;
                        break;
                    case 2:
                        set_error(*c, static_cast<uint8_t>(d[8]));
                        break;
                    case 3:  // an empty text
                        c->kind = xls_cell::text;
                        break;
                    default:
                        break;
                }
                break;
            }
            case rec_string: {
                if (!string_due) break;
                string_due = false;
                const size_t count_size = 2;
                if (d.size() < count_size) return fail("a formula's text is damaged");
                if (!cell_text(cur, d.substr(count_size), rd16(d, 0), b, text))
                    return fail("a formula's text runs past its record");
                if (xls_cell* c = sb.at(due_row, due_col)) c->text_value = text;
                break;
            }
            default:
                break;
        }
    }
    if (cur.damaged()) return fail("a record runs past the workbook stream");
    return status::success();  // no end record: what was read stands
}

xls_cell* sheet_builder::at(uint16_t row, uint16_t col) {
    if (col >= column_cap) return nullptr;  // past the format's last column
    if (out.rows.size() <= row) out.rows.resize(size_t(row) + 1);
    if (col >= max_columns) return nullptr;
    auto& r = out.rows[row];
    if (r.size() <= col) r.resize(size_t(col) + 1);
    return &r[col];
}

status sheet_builder::finish() {
    size_t columns = 0;
    for (const auto& r : out.rows) columns = std::max(columns, r.size());
    if (columns && out.rows.size() > cell_cap / columns) return fail("the worksheet is too large");
    for (auto& r : out.rows) r.resize(columns);
    return status::success();
}

}  // namespace orb::formats::xls
