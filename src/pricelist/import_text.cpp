#include "pricelist/import_text.h"

#include "common/codepage.h"

namespace orb::pricelist {

size_t count_lines(std::string_view data) {
    size_t n = 0;
    for_each_line(data, [&](std::string_view) {
        ++n;
        return true;
    });
    return n;
}

std::string_view cols(std::string_view unit, size_t from, size_t to) {
    if (from < 1 || to < from || from > unit.size()) return {};
    return unit.substr(from - 1, to - from + 1);
}

std::string text_cols(std::string_view unit, size_t from, size_t to) {
    std::string_view c = cols(unit, from, to);
    // Trailing blanks are padding: the store keeps texts without them.
    while (!c.empty() && c.back() == ' ') c.remove_suffix(1);
    for (char ch : c)
        if (static_cast<unsigned char>(ch) >= 0x80) return from_cp1250(c);
    return std::string(c);  // ASCII is the same in both code pages
}

double read_number(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    double whole = 0, frac = 0, scale = 1;
    bool point = false, digits = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (point) {
                scale /= 10;
                frac += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    const double v = whole + frac;
    return neg ? -v : v;
}

double read_comma_number(std::string_view s) {
    const size_t comma = s.find(',');
    if (comma == std::string_view::npos) return read_number(s);
    std::string t(s);
    t[comma] = '.';
    return read_number(t);
}

bool is_blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

std::string trim(std::string_view s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

std::string rtrim(std::string_view s) {
    const size_t b = s.find_last_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(0, b + 1));
}

std::string right_chars(std::string_view s, size_t n) {
    const size_t len = utf8_length(s);
    return len <= n ? std::string(s) : utf8_substr(s, len - n, n);
}

}  // namespace orb::pricelist
