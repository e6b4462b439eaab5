#include "store/field_convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/codepage.h"
#include "common/dates.h"
#include "common/rounding.h"
#include "store/field_codec.h"

namespace orb::store {

namespace {

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return std::string(s.substr(b, e - b));
}

std::optional<double> parse_number(const std::string& text) {
    std::string t = trim(text);
    if (t.empty()) return 0.0;
    for (char& c : t)
        if (c == ',') c = '.';
    char* end = nullptr;
    double n = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(n)) return std::nullopt;
    return n;
}

// A date from the texts a date field may have been kept in: "YYYY.MM.DD",
// "YYYYMMDD" or blank (the empty date).
std::optional<date_time> parse_date(const std::string& text) {
    std::string t = trim(text);
    if (t.empty()) return date_time{};
    if (auto d = ctod(t)) return d;
    if (t.size() == 8) return parse_stamp(t + "000000");
    return std::nullopt;
}

std::optional<date_time> parse_date_time(const std::string& text) {
    std::string t = trim(text);
    if (t.empty()) return date_time{};
    if (auto d = ctot(t)) return d;
    if (t.size() == 14) return parse_stamp(t);
    return parse_date(t);
}

std::string as_text(const value& v) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto n = std::get_if<double>(&v)) {
        // whole numbers without decimals, others with as many as they need
        if (*n == std::floor(*n) && std::fabs(*n) < 1e15) return fixed_text(*n, 0);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10g", *n);
        return buf;
    }
    if (auto d = std::get_if<date_time>(&v)) {
        if (d->empty()) return "";
        return (d->hour || d->minute || d->second) ? ttoc(*d) : dtoc(*d);
    }
    return std::get<bool>(v) ? "T" : "F";
}

status refused(const field_def& to, const std::string& what) {
    return status::failure("pole " + to.name + ": " + what);
}

}  // namespace

result<value> convert_to_field(const value& v, const field_def& to) {
    switch (to.type) {
        case 'C': {
            std::string t = as_text(v);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (utf8_length(t) > static_cast<size_t>(to.width)) t = utf8_left(t, to.width);
            return value(t);
        }
        case 'N': {
            double n = 0;
            if (auto d = std::get_if<double>(&v)) {
                n = *d;
            } else if (auto s = std::get_if<std::string>(&v)) {
                auto p = parse_number(*s);
                if (!p) return refused(to, "\"" + trim(*s) + "\" nie jest liczbą");
                n = *p;
            } else if (auto b = std::get_if<bool>(&v)) {
                n = *b ? 1 : 0;
            } else if (!std::get<date_time>(v).empty()) {
                return refused(to, "data nie jest liczbą");
            }
            if (!std::isfinite(n) || !number_fits(n, to.width, to.decimals))
                return refused(to, "liczba " + fixed_text(n, to.decimals) + " nie mieści się w " +
                                       std::to_string(to.width) + "," +
                                       std::to_string(to.decimals));
            return value(n);
        }
        case 'D':
        case 'T': {
            date_time d;
            if (auto dt = std::get_if<date_time>(&v)) {
                d = *dt;
            } else if (auto s = std::get_if<std::string>(&v)) {
                auto p = to.type == 'D' ? parse_date(*s) : parse_date_time(*s);
                if (!p) return refused(to, "\"" + trim(*s) + "\" nie jest datą");
                d = *p;
            } else if (auto n = std::get_if<double>(&v); n && *n == 0) {
                d = date_time{};
            } else {
                return refused(to, "wartość nie jest datą");
            }
            if (to.type == 'D') d.hour = d.minute = d.second = 0;
            return value(d);
        }
        case 'L': {
            if (auto b = std::get_if<bool>(&v)) return value(*b);
            if (auto s = std::get_if<std::string>(&v)) {
                std::string t = upper(trim(*s));
                if (t.empty() || t == "F" || t == "N" || t == "?") return value(false);
                if (t == "T" || t == "Y") return value(true);
                return refused(to, "\"" + t + "\" nie jest wartością logiczną");
            }
            if (auto n = std::get_if<double>(&v)) {
                if (*n == 0 || *n == 1) return value(*n == 1);
            }
            return refused(to, "wartość nie jest wartością logiczną");
        }
        default:
            return refused(to, std::string("nieznany typ pola ") + to.type);
    }
}

}  // namespace orb::store
