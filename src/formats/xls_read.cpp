#include "formats/xls_read.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "formats/compound_file.h"
#include "formats/xls_book.h"
#include "formats/xls_records.h"

namespace orb::formats {

namespace {

using namespace xls;

status fail(const char* why) {
    return status::failure(why);
}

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
    if (stream.size() < 4 || sheet_at > stream.size() - 4 || rd16(stream, sheet_at) != rec_bof)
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
