#include "formats/xls_read.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "formats/compound_file.h"
#include "formats/xls_records.h"

namespace orb::formats {

namespace {

using namespace xls;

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

status fail(const char* why) {
    return status::failure(why);
}

bool is_bof(uint16_t type) {
    return type == rec_bof || type == rec_bof4 || type == rec_bof3 || type == rec_bof2;
}

// What the workbook globals give the cells.
struct book {
    int version = 8;  // 3, 4, 5 (5.0/95) or 8 (97-2003)
    codepage cp = codepage::cp1250;
    std::vector<std::string> sst;
    std::vector<std::string> notes;
};

void set_codepage(book& b, uint16_t number) {
    if (b.version >= 8) return;  // texts are UTF-16 or Latin-1, whatever the page
    if (auto cp = codepage_of_number(number)) {
        b.cp = *cp;
        return;
    }
    if (number == 367 || number == 32769) {  // ASCII; the old Western page
        b.cp = codepage::cp1252;
        return;
    }
    b.cp = codepage::cp1250;
    b.notes.push_back("workbook code page " + std::to_string(number) +
                      " unknown: texts read as Windows-1250");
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

void set_error(xls_cell& c, uint8_t code) {
    c.kind = xls_cell::error;
    c.number_value = code;
    c.text_value = error_name(code);
}

// The shared strings: a count, then the strings, split over CONTINUE
// records anywhere. A string cut off by the end of its records is damage;
// fewer strings than the count says are taken as they are.
status read_sst(const std::vector<std::string_view>& pieces, book& b) {
    piece_reader in(pieces);
    uint32_t total = 0, unique = 0;
    if (!in.u32(total) || !in.u32(unique)) return fail("the shared strings are damaged");
    size_t bytes = 0;
    for (auto p : pieces) bytes += p.size();
    b.sst.clear();
    b.sst.reserve(std::min<size_t>(unique, bytes / 3));
    for (uint32_t i = 0; i < unique; ++i) {
        uint16_t count = 0;
        if (!in.u16(count)) break;
        std::string s;
        if (!unicode_text(in, count, true, s)) return fail("a shared string is cut short");
        b.sst.push_back(std::move(s));
    }
    return status::success();
}

// The worksheet as it is read: rows grow as cells arrive, each as wide as
// its last cell; widened to the widest row at the end.
struct sheet_builder {
    size_t max_columns;
    xls_sheet out;

    xls_cell* at(uint16_t row, uint16_t col) {
        if (col >= column_cap) return nullptr;  // past the format's last column
        if (out.rows.size() <= row) out.rows.resize(size_t(row) + 1);
        if (col >= max_columns) return nullptr;
        auto& r = out.rows[row];
        if (r.size() <= col) r.resize(size_t(col) + 1);
        return &r[col];
    }

    status finish() {
        size_t columns = 0;
        for (const auto& r : out.rows) columns = std::max(columns, r.size());
        if (columns && out.rows.size() > cell_cap / columns)
            return fail("the worksheet is too large");
        for (auto& r : out.rows) r.resize(columns);
        return status::success();
    }
};

// A text cell's text: a count, then the characters (97-2003: with their
// option byte, and possibly CONTINUE records; older: bytes in the code page).
bool cell_text(record_cursor& cur, std::string_view after_count, uint16_t count, const book& b,
               std::string& out) {
    std::vector<std::string_view> pieces{after_count};
    cur.continues(pieces);
    piece_reader in(pieces);
    return b.version >= 8 ? unicode_text(in, count, false, out) : byte_text(in, count, b.cp, out);
}

// The cells of the worksheet substream starting at `at`. Substreams nested
// in it (embedded charts) are skipped.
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
                    c->kind = xls_cell::number;
                    c->number_value = f64(d, 6);
                }
                break;
            }
            case rec_rk: {
                if (d.size() < 10) return fail("a number cell is damaged");
                if (xls_cell* c = sb.at(rd16(d, 0), rd16(d, 2))) {
                    c->kind = xls_cell::number;
                    c->number_value = rk_value(rd32(d, 6));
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
                        c->kind = xls_cell::number;
                        c->number_value = rk_value(rd32(d, 4 + 6 * i + 2));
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
                    c->kind = xls_cell::number;
                    c->number_value = f64(d, 6);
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

// The 5.0/95 or 97-2003 workbook stream: the globals, then the first worksheet.
status read_workbook(std::string_view stream, sheet_builder& sb) {
    record_cursor cur(stream);
    record r;
    if (!cur.next(r) || r.type != rec_bof || r.body.size() < 4)
        return fail("the workbook stream does not start with a BOF record");
    book b;
    const uint16_t version = rd16(r.body, 0);
    if (version == 0x0600)
        b.version = 8;
    else if (version == 0x0500)
        b.version = 5;
    else
        return fail("unknown workbook version");
    if (rd16(r.body, 2) == bof_worksheet) {  // a worksheet without globals
        status s = read_cells(stream, 0, b, sb);
        sb.out.notes = std::move(b.notes);
        return s;
    }
    if (rd16(r.body, 2) != bof_globals) return fail("the workbook stream holds no workbook");

    size_t sheet_at = 0;
    bool found = false;
    while (cur.next(r)) {
        if (r.type == rec_eof) break;
        const std::string_view d = r.body;
        switch (r.type) {
            case rec_filepass:
                return fail("the workbook is protected by a password");
            case rec_codepage:
                if (d.size() >= 2) set_codepage(b, rd16(d, 0));
                break;
            case rec_boundsheet:
                if (d.size() < 6) return fail("a sheet entry is damaged");
                if (!found && static_cast<uint8_t>(d[5]) == 0) {  // a worksheet
                    sheet_at = rd32(d, 0);
                    found = true;
                }
                break;
            case rec_sst:
                if (b.version >= 8) {
                    std::vector<std::string_view> pieces{d};
                    cur.continues(pieces);
                    if (status s = read_sst(pieces, b); !s) return s;
                }
                break;
            default:
                break;
        }
    }
    if (cur.damaged()) return fail("a record runs past the workbook stream");
    if (!found) return fail("the workbook has no worksheet");
    if (sheet_at > stream.size() - 4 || stream.size() < 4 || rd16(stream, sheet_at) != rec_bof)
        return fail("the first worksheet is not where the workbook says");
    const status s = read_cells(stream, sheet_at, b, sb);
    sb.out.notes = std::move(b.notes);
    return s;
}

// The bare worksheet stream of the versions 3 and 4 formats.
status read_bare_sheet(std::string_view stream, sheet_builder& sb) {
    record_cursor cur(stream);
    record r;
    if (!cur.next(r) || r.body.size() < 4 || rd16(r.body, 2) != bof_worksheet)
        return fail("not a worksheet");
    book b;
    b.version = r.type == rec_bof4 ? 4 : 3;
    // The code page, when named, comes before the cells.
    while (cur.next(r) && r.type != rec_eof)
        if (r.type == rec_codepage && r.body.size() >= 2) set_codepage(b, rd16(r.body, 0));
    const status s = read_cells(stream, 0, b, sb);
    sb.out.notes = std::move(b.notes);
    return s;
}

}  // namespace

result<xls_sheet> read_xls_first_sheet_bytes(std::string_view bytes, size_t max_columns) {
    sheet_builder sb{std::min(max_columns, column_cap), {}};
    status s = status::success();
    if (bytes.size() >= 8 &&
        bytes.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        result<std::string> stream = compound_stream(bytes, {"Workbook", "Book"});
        if (!stream) return stream.error();
        s = read_workbook(*stream, sb);
    } else if (bytes.size() >= 4 && (rd16(bytes, 0) == rec_bof4 || rd16(bytes, 0) == rec_bof3)) {
        s = read_bare_sheet(bytes, sb);
    } else {
        return fail("not a workbook");
    }
    if (!s) return s;
    if (status f = sb.finish(); !f) return f;
    return std::move(sb.out);
}

result<xls_sheet> read_xls_first_sheet(const std::string& path, size_t max_columns) {
    result<std::string> bytes = read_file(path);
    if (!bytes) return bytes.error();
    return read_xls_first_sheet_bytes(*bytes, max_columns);
}

}  // namespace orb::formats
