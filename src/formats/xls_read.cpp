#include "formats/xls_read.h"

#include <freexl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

// Present only in builds with a sanitizer.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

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

namespace {

result<xls_sheet> read_in_process(const std::string& path, size_t max_columns) {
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

// The sheet travels from the child as: rows, columns (4 bytes each), then
// per cell its kind (1 byte), and the number (8 bytes) or the text's length
// (4 bytes) and bytes.
void put(std::string& out, const void* p, size_t n) {
    out.append(static_cast<const char*>(p), n);
}

std::string serialize(const xls_sheet& sh) {
    std::string out;
    const uint32_t rows = static_cast<uint32_t>(sh.rows.size());
    const uint32_t cols = rows ? static_cast<uint32_t>(sh.rows[0].size()) : 0;
    put(out, &rows, 4);
    put(out, &cols, 4);
    for (const auto& r : sh.rows)
        for (const auto& c : r) {
            const char k = static_cast<char>(c.kind);
            put(out, &k, 1);
            if (c.kind == xls_cell::number) put(out, &c.number_value, 8);
            if (c.kind == xls_cell::text) {
                const uint32_t n = static_cast<uint32_t>(c.text_value.size());
                put(out, &n, 4);
                out += c.text_value;
            }
        }
    return out;
}

bool take(std::string_view& in, void* p, size_t n) {
    if (in.size() < n) return false;
    std::memcpy(p, in.data(), n);
    in.remove_prefix(n);
    return true;
}

std::optional<xls_sheet> deserialize(std::string_view in, size_t max_columns) {
    uint32_t rows = 0, cols = 0;
    if (!take(in, &rows, 4) || !take(in, &cols, 4) || rows > max_rows || cols > max_columns)
        return std::nullopt;
    xls_sheet sh;
    sh.rows.assign(rows, std::vector<xls_cell>(cols));
    for (auto& r : sh.rows)
        for (auto& c : r) {
            char k = 0;
            if (!take(in, &k, 1)) return std::nullopt;
            if (k == xls_cell::number) {
                c.kind = xls_cell::number;
                if (!take(in, &c.number_value, 8)) return std::nullopt;
            } else if (k == xls_cell::text) {
                c.kind = xls_cell::text;
                uint32_t n = 0;
                if (!take(in, &n, 4) || in.size() < n) return std::nullopt;
                c.text_value.assign(in.data(), n);
                in.remove_prefix(n);
            } else if (k != xls_cell::empty) {
                return std::nullopt;
            }
        }
    if (!in.empty()) return std::nullopt;
    return sh;
}

bool write_all(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// The library reads past its own buffers on some damaged workbooks, so it
// runs in a child process: a workbook that makes it fail, crash or hang is
// "not a readable workbook" and the program goes on.
result<xls_sheet> read_xls_first_sheet(const std::string& path, size_t max_columns) {
    int fds[2];
    if (::pipe(fds) != 0) return status::failure("no pipe for the workbook reader");
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return status::failure("no process for the workbook reader");
    }
    if (pid == 0) {
        // The parent handles the child's failure: a crash handler the program
        // installed (a sanitizer's death callback) must not run here.
        if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
        ::close(fds[0]);
        ::alarm(60);
        auto r = read_in_process(path, max_columns);
        const bool ok = r && write_all(fds[1], serialize(*r));
        if (!r) write_all(fds[1], r.message());
        ::close(fds[1]);
        ::_exit(ok ? 0 : 3);
    }
    ::close(fds[1]);
    std::string data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0) {
            data.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    ::close(fds[0]);
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(st)) return status::failure("not a readable workbook");
    if (WEXITSTATUS(st) == 3 && !data.empty() && data.size() < 200) return status::failure(data);
    if (WEXITSTATUS(st) != 0) return status::failure("not a readable workbook");
    auto sheet = deserialize(data, max_columns);
    if (!sheet) return status::failure("not a readable workbook");
    return std::move(*sheet);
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
