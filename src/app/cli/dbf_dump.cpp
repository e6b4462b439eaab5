// dbf-dump FILE [--deleted] [--codepage NAME]: a dBase-format table as TSV,
// without a data folder. First the code page the texts are read in, as the
// line "CODEPAGE", the page's name, the header's code-page byte (0xNN) and
// where the page came from: "header", "none named, read as Windows-1250",
// "unknown byte, read as Windows-1250" or "--codepage" (NAME, any case:
// Windows-1250, cp1252, 852, mazovia ..., overrides the header). Then the
// fields, one line each after the header line "FIELD TYPE WIDTH DEC"; then an
// empty line; then the records, with a header
// line of the field names. Values: texts without trailing blanks (a tab, CR
// or LF inside becomes a blank), N and F numbers with their field's decimals,
// Y with four, B with its decimals (the shortest exact form when it has
// none), I as a whole number, dates YYYY.MM.DD, date-times
// YYYY.MM.DD hh:mm:ss, logicals T or F, null and empty values as empty cells,
// binary values (G, W, P, Q) in hexadecimal. Deleted records are left out;
// with --deleted they are listed too, every row (and the header line) then
// starting with a cell that is "*" for a deleted record and empty otherwise.
// The records are streamed, so a large table needs no memory for its rows.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

#include "app/cli/cli.h"
#include "common/rounding.h"
#include "formats/dbf.h"

namespace orb::cli {
namespace {

using formats::dbf_field;
using formats::dbf_value;

std::string cell_text(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

std::string shortest(double v) {
    if (!std::isfinite(v)) return "";
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

bool binary_type(const dbf_field& f) {
    return f.type == 'G' || f.type == 'W' || f.type == 'P' || f.type == 'Q' ||
           (f.type == 'B' && f.width == 10);
}

std::string format(const dbf_field& f, const dbf_value& v) {
    if (auto* s = std::get_if<std::string>(&v)) {
        if (binary_type(f)) {
            static const char digits[] = "0123456789abcdef";
            std::string hex;
            for (unsigned char c : *s) {
                hex += digits[c >> 4];
                hex += digits[c & 15];
            }
            return hex;
        }
        std::string_view t = *s;
        if (f.type != 'M') {
            while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        }
        return cell_text(t);
    }
    if (auto* d = std::get_if<double>(&v)) {
        if (f.type == 'Y') return fixed_text(*d, 4);
        if (f.type == 'B') return f.decimals > 0 ? fixed_text(*d, f.decimals) : shortest(*d);
        return fixed_text(*d, f.decimals);
    }
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "T" : "F";
    if (auto* t = std::get_if<date_time>(&v)) {
        char b[32];
        if (f.type == 'T') {
            std::snprintf(b, sizeof b, "%04d.%02d.%02d %02d:%02d:%02d", t->year, t->month, t->day,
                          t->hour, t->minute, t->second);
        } else {
            std::snprintf(b, sizeof b, "%04d.%02d.%02d", t->year, t->month, t->day);
        }
        return b;
    }
    return "";  // null_value
}

void put_line(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += '\t';
        line += cells[i];
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

std::string origin_text(formats::codepage_origin o) {
    switch (o) {
        case formats::codepage_origin::header:
            return "header";
        case formats::codepage_origin::none_named:
            return "none named, read as Windows-1250";
        case formats::codepage_origin::unknown:
            return "unknown byte, read as Windows-1250";
        case formats::codepage_origin::given:
            return "--codepage";
    }
    return "";
}

std::string byte_text(unsigned char b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", b);
    return buf;
}

int run_dbf_dump(const env&, const std::vector<std::string>& args) {
    std::string file;
    bool with_deleted = false;
    std::optional<codepage> cp;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--deleted") {
            with_deleted = true;
        } else if (a == "--codepage") {
            if (i + 1 >= args.size()) return usage("dbf-dump: --codepage needs a code page name");
            cp = codepage_of_name(args[++i]);
            if (!cp)
                return usage("dbf-dump: unknown code page " + args[i] +
                             " (Windows-1250 .. -1258, -874, CP852, CP437, CP850, CP866, Mazovia,"
                             " UTF-8)");
        } else if (file.empty() && !a.empty()) {
            file = a;
        } else {
            return usage("dbf-dump: one table file expected");
        }
    }
    if (file.empty()) return usage("dbf-dump: no table file given");

    auto opened = formats::dbf_reader::open(file, cp);
    if (!opened) {
        std::cerr << "orb-tarif-cli: dbf-dump: " << opened.message() << "\n";
        return exit_failed;
    }
    formats::dbf_reader& r = **opened;
    const auto& fields = r.header().fields;
    put_line({"CODEPAGE", codepage_name(r.header().cp), byte_text(r.header().language_driver),
              origin_text(r.header().cp_origin)});
    put_line({"FIELD", "TYPE", "WIDTH", "DEC"});
    for (const auto& f : fields) {
        put_line({cell_text(f.name), std::string(1, f.type), std::to_string(f.width),
                  std::to_string(f.decimals)});
    }
    std::fputs("\n", stdout);
    std::vector<std::string> cells;
    if (with_deleted) cells.push_back("");
    for (const auto& f : fields) cells.push_back(cell_text(f.name));
    put_line(cells);
    formats::dbf_record rec;
    while (r.next(rec)) {
        if (rec.deleted && !with_deleted) continue;
        cells.clear();
        if (with_deleted) cells.push_back(rec.deleted ? "*" : "");
        for (size_t i = 0; i < fields.size(); ++i)
            cells.push_back(format(fields[i], rec.values[i]));
        put_line(cells);
    }
    std::fflush(stdout);
    if (!r.error()) {
        std::cerr << "orb-tarif-cli: dbf-dump: " << r.error().message() << "\n";
        return exit_failed;
    }
    return exit_ok;
}

command reg{"dbf-dump", "dbf-dump FILE [--deleted] [--codepage NAME]",
            "the fields, then the records, of a dBase-format table, as TSV (no data folder needed)",
            run_dbf_dump};

}  // namespace
}  // namespace orb::cli
