#include "common/checksum.h"

#include <filesystem>

#include "common/atomic_file.h"

namespace orb {

namespace {

// The number a text starts with, read the way the line numbers and sums are
// written: leading blanks, an optional sign, digits, an optional decimal
// part; reading stops at the first other character. No number gives 0.
double leading_number(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    double v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
    if (i < s.size() && s[i] == '.') {
        double scale = 0.1;
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10)
            v += (s[i] - '0') * scale;
    }
    return negative ? -v : v;
}

std::string_view field(std::string_view line, size_t from, size_t n) {
    if (from >= line.size()) return {};
    return line.substr(from, n);
}

bool is_data_line(std::string_view line, bool every_nonblank) {
    std::string_view head = field(line, 0, 6);
    if (every_nonblank) return head.find_first_not_of(' ') != std::string_view::npos;
    return leading_number(head) != 0;
}

}  // namespace

c_sum_report c_sum_scan(std::string_view bytes, std::string_view mode) {
    const bool every_nonblank = mode == "T";
    c_sum_report r;
    std::string line;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        std::string_view raw =
            bytes.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? bytes.size() : nl + 1;

        // The line as a 250-character field holds it: carriage returns
        // dropped, cut at 250, trailing blanks trimmed.
        line.clear();
        for (char c : raw) {
            if (c == '\r') continue;
            if (line.size() == c_sum_line_width) break;
            line.push_back(c);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();

        if (!is_data_line(line, every_nonblank)) continue;
        if (field(line, 7, 6) == "C_SUM=") {
            r.has_trailer = true;
            r.expected_lines = leading_number(field(line, 0, 6));
            r.expected_sum = leading_number(field(line, 13, 12));
            continue;
        }
        ++r.lines;
        for (unsigned char c : line) r.sum += c;
    }
    return r;
}

bool check_c_sum_buffer(std::string_view bytes, std::string_view mode) {
    return c_sum_scan(bytes, mode).passes();
}

bool check_c_sum(const std::string& file, std::string_view mode) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    auto content = read_file(file);
    if (!content) return false;
    return check_c_sum_buffer(*content, mode);
}

}  // namespace orb
