// The workbook reader against python3-xlrd, side by side in one run, on a
// generated 97-2003 workbook of 60,000 rows and 10 columns: shared strings
// (a table long enough to go on in CONTINUE records), numbers as NUMBER, RK
// and MULRK records, and formulas with number, text and boolean results.
//   ours   read_xls_first_sheet of the file (reading the file included);
//   xlrd   open_workbook(on_demand=True) and every cell of the first sheet,
//          timed inside the interpreter (its start and the import left out).
// Each side runs 3 times; the best times count.
// Last line: "xls: ratio X (goal <= 0.1)", X = ours / xlrd.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "formats/compound_file.h"
#include "formats/xls_bytes.h"
#include "formats/xls_read.h"
#include "support/timing.h"

namespace {

using namespace orb;
using namespace orb::formats::xls;

constexpr int rows = 60000;
constexpr int columns = 10;

std::string cell(int r, int c) {
    std::string b;
    put_u16(b, static_cast<uint16_t>(r));
    put_u16(b, static_cast<uint16_t>(c));
    put_u16(b, 15);
    return b;
}

std::string bof(uint16_t kind) {
    std::string b;
    put_u16(b, 0x0600);
    put_u16(b, kind);
    put_u16(b, 0x0DBB);
    put_u16(b, 0x07CC);
    put_u32(b, 0);
    put_u32(b, 6);
    return b;
}

// The shared strings as SST and CONTINUE records of at most 8,224 bytes,
// strings split where a record fills up (the option byte repeated).
void sst(std::string& out, const std::vector<std::string>& strings, uint32_t uses) {
    std::vector<std::string> pieces(1);
    put_u32(pieces[0], uses);
    put_u32(pieces[0], static_cast<uint32_t>(strings.size()));
    for (const std::string& s : strings) {
        if (pieces.back().size() + 3 > 8224) pieces.emplace_back();
        put_u16(pieces.back(), static_cast<uint16_t>(s.size()));
        put_u8(pieces.back(), 0);
        for (size_t i = 0; i < s.size(); ++i) {
            if (pieces.back().size() == 8224) {
                pieces.emplace_back();
                put_u8(pieces.back(), 0);
            }
            pieces.back().push_back(s[i]);
        }
    }
    put_record(out, 0x00FC, pieces[0]);
    for (size_t i = 1; i < pieces.size(); ++i) put_record(out, 0x003C, pieces[i]);
}

std::string formula(int r, int c, const std::string& result8) {
    std::string b = cell(r, c) + result8;
    put_u16(b, 0);
    put_u32(b, 0);
    std::string tokens = "\x44\x00\x00\x02\xC0";  // a cell reference (ptgRefV)
    tokens += "\x1E\x02\x00\x05";                 // * 2
    put_u16(b, static_cast<uint16_t>(tokens.size()));
    return b + tokens;
}

std::string workbook_stream() {
    std::vector<std::string> strings;
    for (int r = 0; r < rows; ++r) strings.push_back("KOD-" + std::to_string(100000 + r));
    const int names = 500;
    for (int i = 0; i < names; ++i) strings.push_back("Nazwa towaru numer " + std::to_string(i));
    strings.push_back("szt");

    std::string g;
    put_record(g, 0x0809, bof(0x0005));
    std::string cp;
    put_u16(cp, 1200);
    put_record(g, 0x0042, cp);
    for (int i = 0; i < 5; ++i) {  // fonts 0..4: the cell formats refer to font 0
        std::string f;
        put_u16(f, 200);
        put_u16(f, 0);
        put_u16(f, 0x7FFF);
        put_u16(f, 400);
        put_u16(f, 0);
        put_u32(f, 0x00EE0000);
        put_u8(f, 5);
        put_u8(f, 0);
        f += "Arial";
        put_record(g, 0x0031, f);
    }
    for (int i = 0; i < 16; ++i) {  // 15 style formats, then the one cell format
        std::string x;
        put_u16(x, 0);
        put_u16(x, 0);
        put_u16(x, i < 15 ? 0xFFF5 : 0x0001);
        put_u8(x, 0x20);
        put_u8(x, 0);
        put_u8(x, 0);
        put_u8(x, i < 15 ? 0xF4 : 0x00);
        put_u32(x, 0);
        put_u32(x, 0);
        put_u16(x, 0x20C0);
        put_record(g, 0x00E0, x);
    }
    sst(g, strings, rows * 3);
    std::string bs;
    const size_t bs_at = g.size() + 4;
    put_u32(bs, 0);
    put_u16(bs, 0);
    put_u8(bs, 7);
    put_u8(bs, 0);
    bs += "Arkusz1";
    put_record(g, 0x0085, bs);
    put_record(g, 0x000A, "");
    const uint32_t sheet_at = static_cast<uint32_t>(g.size());
    for (int i = 0; i < 4; ++i) g[bs_at + i] = static_cast<char>((sheet_at >> (8 * i)) & 0xFF);

    std::string s = g;
    put_record(s, 0x0809, bof(0x0010));
    for (int r = 0; r < rows; ++r) {
        std::string b = cell(r, 0);
        put_u32(b, static_cast<uint32_t>(r));
        put_record(s, 0x00FD, b);  // code: LABELSST
        b = cell(r, 1);
        put_u32(b, static_cast<uint32_t>(rows + r % names));
        put_record(s, 0x00FD, b);  // name
        b.clear();                 // MULRK of columns 2..4: integer, scaled integer, double
        put_u16(b, static_cast<uint16_t>(r));
        put_u16(b, 2);
        put_u16(b, 15);
        put_u32(b, (static_cast<uint32_t>(r % 1000) << 2) | 2);
        put_u16(b, 15);
        put_u32(b, (static_cast<uint32_t>(r) << 2) | 3);
        put_u16(b, 15);
        put_u32(b, 0x3FF80000u);
        put_u16(b, 4);
        put_record(s, 0x00BD, b);
        b = cell(r, 5);
        put_f64(b, r * 1.23 + 0.01);
        put_record(s, 0x0203, b);  // NUMBER
        std::string result;
        put_f64(result, (r % 1000) * 2.0);
        put_record(s, 0x0006, formula(r, 6, result));  // a number result
        result.clear();
        put_u8(result, 0);  // a text result, in the STRING record after it
        result += std::string(5, '\0');
        put_u16(result, 0xFFFF);
        put_record(s, 0x0006, formula(r, 7, result));
        std::string str;
        const std::string text = "wynik " + std::to_string(r);
        put_u16(str, static_cast<uint16_t>(text.size()));
        put_u8(str, 0);
        put_record(s, 0x0207, str + text);
        result.clear();
        put_u8(result, 1);  // a boolean result
        put_u8(result, 0);
        put_u8(result, static_cast<uint8_t>(r & 1));
        result += std::string(3, '\0');
        put_u16(result, 0xFFFF);
        put_record(s, 0x0006, formula(r, 8, result));
        b = cell(r, 9);
        put_u32(b, static_cast<uint32_t>(rows + names));
        put_record(s, 0x00FD, b);  // "szt"
    }
    put_record(s, 0x000A, "");
    return s;
}

const char* xlrd_script = R"(
import sys, time
import xlrd
t = time.perf_counter()
book = xlrd.open_workbook(sys.argv[1], on_demand=True)
sheet = book.sheet_by_index(0)
n = 0
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        sheet.cell_value(r, c)
        n += 1
print("%.6f %d" % (time.perf_counter() - t, n))
)";

}  // namespace

int main() {
    namespace fs = std::filesystem;
    std::string dir_t = (fs::temp_directory_path() / "orb_bench_xls_XXXXXX").string();
    if (!mkdtemp(dir_t.data())) return 1;
    const fs::path dir = dir_t;
    const std::string path = (dir / "cennik.xls").string();
    const std::string script = (dir / "read.py").string();
    auto file = formats::compound_file_bytes("Workbook", workbook_stream());
    if (!file || !write_file_atomic(path, *file) || !write_file_atomic(script, xlrd_script)) {
        std::fprintf(stderr, "xls: cannot write the workbook\n");
        return 1;
    }
    std::printf("workbook: %d rows x %d columns, %.1f MB\n", rows, columns, file->size() / 1e6);

    double ours = 1e300;
    size_t cells = 0;
    for (int i = 0; i < 3; ++i) {
        const double us = bench::time_us([&] {
            auto s = formats::read_xls_first_sheet(path, columns);
            if (!s || s->rows.size() != size_t(rows) || s->rows[0].size() != size_t(columns) ||
                s->rows[rows - 1][7].text_value != "wynik " + std::to_string(rows - 1)) {
                std::fprintf(stderr, "xls: the workbook did not read back\n");
                std::exit(1);
            }
            cells = s->rows.size() * s->rows[0].size();
        });
        ours = std::min(ours, us / 1e6);
    }
    std::printf("ours: %.3f s (%zu cells)\n", ours, cells);

    double xlrd = 1e300;
    for (int i = 0; i < 3; ++i) {
        const std::string cmd = "/usr/bin/python3 " + script + " " + path;
        FILE* p = popen(cmd.c_str(), "r");
        double secs = 0;
        size_t n = 0;
        const int got = p ? std::fscanf(p, "%lf %zu", &secs, &n) : 0;
        const int rc = p ? pclose(p) : -1;
        if (got != 2 || rc != 0 || n != cells) {
            std::fprintf(stderr, "xls: python3-xlrd did not read the workbook\n");
            return 1;
        }
        xlrd = std::min(xlrd, secs);
    }
    std::printf("xlrd: %.3f s\n", xlrd);
    fs::remove_all(dir);
    std::printf("xls: ratio %.3f (goal <= 0.1)\n", ours / xlrd);
    return 0;
}
