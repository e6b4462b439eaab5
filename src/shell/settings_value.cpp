// Typed settings values and their text form.
#include "shell/settings_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/codepage.h"

namespace orb::shell {

setting_value setting_value::of_text(std::string t) {
    setting_value v;
    v.type = setting_type::text;
    v.text = std::move(t);
    return v;
}

setting_value setting_value::of_number(double n) {
    setting_value v;
    v.type = setting_type::number;
    v.number = n;
    return v;
}

setting_value setting_value::of_logical(bool b) {
    setting_value v;
    v.type = setting_type::logical;
    v.logical = b;
    return v;
}

setting_value setting_value::of_date(date_time d) {
    setting_value v;
    v.type = setting_type::date;
    v.when = date_time{d.year, d.month, d.day};
    return v;
}

setting_value setting_value::of_date_time(date_time d) {
    setting_value v;
    v.type = setting_type::date_time;
    v.when = d;
    return v;
}

std::string_view type_name(setting_type t) {
    switch (t) {
        case setting_type::text:
            return "text";
        case setting_type::number:
            return "number";
        case setting_type::logical:
            return "logical";
        case setting_type::date:
            return "date";
        case setting_type::date_time:
            return "date_time";
    }
    return "text";
}

result<setting_type> type_from_name(std::string_view name) {
    for (auto t : {setting_type::text, setting_type::number, setting_type::logical,
                   setting_type::date, setting_type::date_time}) {
        if (type_name(t) == name) return t;
    }
    return status::failure("nieznany typ \"" + std::string(name) + "\"");
}

namespace {

std::string format_number(double n) {
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", n);
        return std::string(buf) == "-0" ? "0" : buf;
    }
    // Shortest text that reads back as the same double.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

std::string two(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool read_int(std::string_view s, int& out) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// True when s is well-formed UTF-8 (what the settings files can hold).
bool valid_utf8(std::string_view s) {
    std::string again;
    for (size_t pos = 0; pos < s.size();) utf8_append(again, utf8_next(s, pos));
    return again == s;
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool valid_day(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    int n = days[m - 1] + (m == 2 && leap(y) ? 1 : 0);
    return d <= n;
}

// "YYYY.MM.DD" into d; false when it is not a real day.
bool read_date(std::string_view s, date_time& d) {
    if (s.size() != 10 || s[4] != '.' || s[7] != '.') return false;
    if (!read_int(s.substr(0, 4), d.year) || !read_int(s.substr(5, 2), d.month) ||
        !read_int(s.substr(8, 2), d.day)) {
        return false;
    }
    return valid_day(d.year, d.month, d.day);
}

bool read_time(std::string_view s, date_time& d) {
    if (s.size() != 8 || s[2] != ':' || s[5] != ':') return false;
    if (!read_int(s.substr(0, 2), d.hour) || !read_int(s.substr(3, 2), d.minute) ||
        !read_int(s.substr(6, 2), d.second)) {
        return false;
    }
    return d.hour < 24 && d.minute < 60 && d.second < 60;
}

}  // namespace

std::string format_setting(const setting_value& v) {
    switch (v.type) {
        case setting_type::text:
            return v.text;
        case setting_type::number:
            return format_number(v.number);
        case setting_type::logical:
            return v.logical ? "true" : "false";
        case setting_type::date:
        case setting_type::date_time: {
            if (v.when.empty()) return "";
            char b[16];
            std::snprintf(b, sizeof b, "%04d", v.when.year);
            std::string s = std::string(b) + "." + two(v.when.month) + "." + two(v.when.day);
            if (v.type == setting_type::date_time) {
                s += " " + two(v.when.hour) + ":" + two(v.when.minute) + ":" + two(v.when.second);
            }
            return s;
        }
    }
    return "";
}

result<setting_value> parse_setting(setting_type t, std::string_view text) {
    switch (t) {
        case setting_type::text:
            if (!valid_utf8(text)) return status::failure("tekst nie jest poprawnym UTF-8");
            return setting_value::of_text(std::string(text));
        case setting_type::number: {
            std::string_view s = trim(text);
            if (!s.empty() && s.front() == '+') s.remove_prefix(1);
            double n = 0;
            auto r = std::from_chars(s.data(), s.data() + s.size(), n, std::chars_format::fixed);
            if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() ||
                !std::isfinite(n)) {
                return status::failure("\"" + std::string(text) + "\" to nie jest liczba");
            }
            return setting_value::of_number(n);
        }
        case setting_type::logical: {
            std::string s = lower(trim(text));
            if (s == "true" || s == "t" || s == "yes" || s == "y" || s == "1") {
                return setting_value::of_logical(true);
            }
            if (s == "false" || s == "f" || s == "no" || s == "n" || s == "0") {
                return setting_value::of_logical(false);
            }
            return status::failure("\"" + std::string(text) +
                                   "\" to nie jest wartość logiczna (true albo false)");
        }
        case setting_type::date:
        case setting_type::date_time: {
            std::string_view s = trim(text);
            date_time d;
            if (s.empty()) {
                return t == setting_type::date ? setting_value::of_date(d)
                                               : setting_value::of_date_time(d);
            }
            bool ok = false;
            if (t == setting_type::date) {
                ok = read_date(s, d);
            } else {
                ok = read_date(s.substr(0, 10), d) &&
                     (s.size() == 10 ||
                      (s.size() == 19 && s[10] == ' ' && read_time(s.substr(11), d)));
            }
            if (!ok) {
                return status::failure(
                    "\"" + std::string(text) + "\" to nie jest data (" +
                    (t == setting_type::date ? "YYYY.MM.DD" : "YYYY.MM.DD hh:mm:ss") + ")");
            }
            return t == setting_type::date ? setting_value::of_date(d)
                                           : setting_value::of_date_time(d);
        }
    }
    return status::failure("nieznany typ");
}

}  // namespace orb::shell
