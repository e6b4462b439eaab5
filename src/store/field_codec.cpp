#include "store/field_codec.h"

#include <cmath>
#include <cstdio>

#include "common/codepage.h"
#include "common/rounding.h"

namespace orb::store {

namespace {

std::string rtrim(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

int days_in_month(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return d[m - 1];
}

}  // namespace

bool number_fits(double x, int width, int decimals) {
    if (!std::isfinite(x)) return false;
    if (std::fabs(x) >= 1e300) return false;
    return static_cast<int>(fixed_text(x, decimals).size()) <= width;
}

bool valid_date(const date_time& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= days_in_month(d.year, d.month);
}

bool valid_time(const date_time& d) {
    return d.hour >= 0 && d.hour <= 23 && d.minute >= 0 && d.minute <= 59 && d.second >= 0 &&
           d.second <= 59;
}

namespace {

// Writes v as `width` decimal digits; v must be in 0 .. 10^width - 1.
char* put_digits(char* p, int v, int width) {
    for (int i = width - 1; i >= 0; --i, v /= 10) p[i] = static_cast<char>('0' + v % 10);
    return p + width;
}

}  // namespace

std::optional<std::string> iso_date(const date_time& d) {
    if (d.empty()) return std::nullopt;
    // Every written record carries its dates: the usual range is formatted
    // by hand, anything else by the general formatter.
    if (d.year >= 0 && d.year <= 9999 && d.month >= 0 && d.month <= 99 && d.day >= 0 &&
        d.day <= 99) {
        std::string out(10, '-');
        put_digits(&out[0], d.year, 4);
        put_digits(&out[5], d.month, 2);
        put_digits(&out[8], d.day, 2);
        return out;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return std::string(buf);
}

std::optional<std::string> iso_date_time(const date_time& d) {
    if (d.empty()) return std::nullopt;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    return std::string(buf);
}

std::optional<date_time> parse_iso(std::string_view s) {
    auto num = [&](size_t pos, size_t len, int& out) {
        if (pos + len > s.size()) return false;
        int v = 0;
        for (size_t i = pos; i < pos + len; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        out = v;
        return true;
    };
    date_time d;
    if (s.size() != 10 && s.size() != 19) return std::nullopt;
    if (!num(0, 4, d.year) || s[4] != '-' || !num(5, 2, d.month) || s[7] != '-' ||
        !num(8, 2, d.day))
        return std::nullopt;
    if (s.size() == 19) {
        if (s[10] != ' ' || !num(11, 2, d.hour) || s[13] != ':' || !num(14, 2, d.minute) ||
            s[16] != ':' || !num(17, 2, d.second))
            return std::nullopt;
    }
    if (!valid_date(d) || !valid_time(d)) return std::nullopt;
    return d;
}

std::string dtoc_text(const date_time& d) {
    if (d.empty()) return std::string(10, ' ');
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", d.year, d.month, d.day);
    return buf;
}

std::string ttoc_text(const date_time& d) {
    if (d.empty()) return std::string(19, ' ');
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    return buf;
}

std::string str_text(double x, int width, int decimals) {
    if (width <= 0) return "";
    if (!number_fits(x, width, decimals)) return std::string(static_cast<size_t>(width), '*');
    std::string s = fixed_text(x, decimals);
    return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

value blank_value(const field_def& f) {
    switch (f.type) {
        case 'N':
            return 0.0;
        case 'D':
        case 'T':
            return date_time{};
        case 'L':
            return false;
        default:
            return std::string(static_cast<size_t>(f.width < 0 ? 0 : f.width), ' ');
    }
}

checked_value check_value(const field_def& f, const value& v) {
    checked_value out;
    switch (f.type) {
        case 'C':
            if (const auto* s = std::get_if<std::string>(&v)) {
                std::string t = rtrim(*s);
                if (utf8_length(t) > static_cast<size_t>(f.width)) {
                    out.reason = "tekst dłuższy niż " + std::to_string(f.width) + " znaków";
                    return out;
                }
                out.v = std::move(t);
                return out;
            }
            break;
        case 'N':
            if (const auto* d = std::get_if<double>(&v)) {
                if (!number_fits(*d, f.width, f.decimals)) {
                    out.reason = "liczba nie mieści się w polu N" + std::to_string(f.width) + "." +
                                 std::to_string(f.decimals);
                    return out;
                }
                out.v = round_decimals(*d, f.decimals);
                return out;
            }
            break;
        case 'D':
        case 'T':
            if (const auto* d = std::get_if<date_time>(&v)) {
                if (d->empty()) {
                    out.v = date_time{};
                    return out;
                }
                date_time c = *d;
                if (f.type == 'D') c.hour = c.minute = c.second = 0;
                if (!valid_date(c) || !valid_time(c)) {
                    out.reason = "niepoprawna data";
                    return out;
                }
                out.v = c;
                return out;
            }
            break;
        case 'L':
            if (const auto* b = std::get_if<bool>(&v)) {
                out.v = *b;
                return out;
            }
            break;
        default:
            break;
    }
    out.reason = std::string("wartość niewłaściwego typu dla pola typu ") + f.type;
    return out;
}

}  // namespace orb::store
