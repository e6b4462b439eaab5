#include "store/tsv.h"

#include <charconv>
#include <cstdio>

#include "common/codepage.h"
#include "common/rounding.h"
#include "store/field_codec.h"

namespace orb::store {

namespace {

std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

std::string date_text(const date_time& d) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d.%02d.%02d", d.year, d.month, d.day);
    return b;
}

std::string rtrim(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

status refuse(const field_def& f, std::string_view cell, const std::string& why) {
    return status::failure("field " + f.name + ": \"" + std::string(cell) + "\" " + why);
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : d[m - 1];
}

// Reads exactly n digits at s[pos]; false when any is not a digit.
bool digits(std::string_view s, size_t pos, size_t n, int& out) {
    if (pos + n > s.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

bool parse_date(std::string_view s, date_time& d) {
    if (s.size() < 10 || s[4] != '.' || s[7] != '.') return false;
    if (!digits(s, 0, 4, d.year) || !digits(s, 5, 2, d.month) || !digits(s, 8, 2, d.day))
        return false;
    if (d.year < 1 || d.month < 1 || d.month > 12) return false;
    return d.day >= 1 && d.day <= days_in(d.year, d.month);
}

bool parse_time(std::string_view s, date_time& d) {
    if (s.size() != 8 || s[2] != ':' || s[5] != ':') return false;
    if (!digits(s, 0, 2, d.hour) || !digits(s, 3, 2, d.minute) || !digits(s, 6, 2, d.second))
        return false;
    return d.hour <= 23 && d.minute <= 59 && d.second <= 59;
}

}  // namespace

std::string tsv_format(const field_def& f, const value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return tsv_cell(rtrim(*s));
    if (const auto* n = std::get_if<double>(&v)) return fixed_text(*n, f.decimals);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "T" : "F";
    const auto& d = std::get<date_time>(v);
    if (d.empty()) return "";
    if (f.type == 'T')
        return date_text(d) + " " + two(d.hour) + ":" + two(d.minute) + ":" + two(d.second);
    return date_text(d);
}

result<value> tsv_parse(const field_def& f, std::string_view cell) {
    switch (f.type) {
        case 'C': {
            std::string t = rtrim(cell);
            if (static_cast<int>(utf8_length(t)) > f.width)
                return refuse(f, cell, "is longer than " + std::to_string(f.width) + " characters");
            return value{t};
        }
        case 'N': {
            std::string_view t = trim(cell);
            if (t.empty()) return value{0.0};
            // Plain decimal notation only: optional sign, digits, optional
            // fraction. No exponent, no thousands separators.
            size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
            size_t digits_seen = 0, dots = 0;
            for (size_t k = i; k < t.size(); ++k) {
                if (t[k] >= '0' && t[k] <= '9')
                    ++digits_seen;
                else if (t[k] == '.' && ++dots == 1)
                    continue;
                else
                    return refuse(f, cell, "is not a number");
            }
            if (digits_seen == 0) return refuse(f, cell, "is not a number");
            std::string_view body = t[0] == '+' ? t.substr(1) : t;
            double v = 0;
            auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
            if (ec != std::errc() || p != body.data() + body.size())
                return refuse(f, cell, "is not a number");
            auto c = check_value(f, value{v});
            if (!c.v)
                return refuse(
                    f, cell,
                    "does not fit N" + std::to_string(f.width) + "." + std::to_string(f.decimals));
            return *c.v;
        }
        case 'D':
        case 'T': {
            std::string_view t = trim(cell);
            date_time d;
            if (t.empty()) return value{d};
            bool ok = parse_date(t.substr(0, 10), d);
            if (ok && f.type == 'D') ok = t.size() == 10;
            if (ok && f.type == 'T')
                ok = t.size() == 19 && t[10] == ' ' && parse_time(t.substr(11), d);
            if (!ok)
                return refuse(f, cell,
                              f.type == 'D' ? "is not a date YYYY.MM.DD"
                                            : "is not a date-time YYYY.MM.DD hh:mm:ss");
            return value{d};
        }
        case 'L': {
            std::string u = upper(trim(cell));
            if (u.empty() || u == "F" || u == ".F.") return value{false};
            if (u == "T" || u == ".T.") return value{true};
            return refuse(f, cell, "is not a logical T or F");
        }
        default:
            return refuse(f, cell, std::string("has an unknown field type ") + f.type);
    }
}

std::string tsv_cell(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

std::string tsv_line(const std::vector<std::string>& cells) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) out += '\t';
        out += tsv_cell(cells[i]);
    }
    return out;
}

}  // namespace orb::store
