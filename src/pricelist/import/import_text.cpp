#include "pricelist/import/import_text.h"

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
    std::string out;
    text_cols_into(out, unit, from, to);
    return out;
}

void text_cols_into(std::string& out, std::string_view unit, size_t from, size_t to) {
    // Trailing blanks are padding: the store keeps texts without them.
    decode_into(out, rtrim_view(cols(unit, from, to)), codepage::cp1250);
}

std::string_view rtrim_view(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string_view trim_view(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return rtrim_view(s);
}

namespace {

// read_number where the byte at point_at (when there is one) reads as the
// decimal point whatever it is.
double read_number_at(std::string_view s, size_t point_at) {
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
        } else if ((c == '.' || i == point_at) && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    const double v = whole + frac;
    return neg ? -v : v;
}

}  // namespace

double read_number(std::string_view s) {
    return read_number_at(s, std::string_view::npos);
}

double read_comma_number(std::string_view s) {
    return read_number_at(s, s.find(','));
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
