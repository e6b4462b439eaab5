#include "common/dates.h"

#include <cstdio>

namespace orb {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date, and back (the
// era-based civil-calendar arithmetic; exact for every year of the range).
long long days_from_civil(long long y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

bool blank_text(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '.' && c != ':') return false;
    return true;
}

// Exactly n ASCII digits at s[pos..pos+n) as a number; -1 otherwise.
int digits(std::string_view s, size_t pos, size_t n) {
    if (pos + n > s.size()) return -1;
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

bool valid_time(int h, int mi, int s) {
    return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

}  // namespace

bool is_leap_year(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in_month(int y, int m) {
    static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && is_leap_year(y) ? 29 : len[m - 1];
}

bool valid_date(int y, int m, int d) {
    return y >= 1 && y <= 9999 && d >= 1 && d <= days_in_month(y, m);
}

bool valid_date_time(const date_time& t) {
    return valid_date(t.year, t.month, t.day) && valid_time(t.hour, t.minute, t.second);
}

std::string dtoc(const date_time& t) {
    if (t.empty()) return "";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", t.year, t.month, t.day);
    return buf;
}

std::string ttoc(const date_time& t) {
    if (t.empty()) return "";
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

std::string stamp(const date_time& t) {
    if (t.empty()) return std::string(stamp_width, ' ');
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

std::optional<date_time> ctod(std::string_view s) {
    if (blank_text(s)) return date_time{};
    if (s.size() != 10 || s[4] != '.' || s[7] != '.') return std::nullopt;
    date_time t{digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2), 0, 0, 0};
    if (!valid_date(t.year, t.month, t.day)) return std::nullopt;
    return t;
}

std::optional<date_time> ctot(std::string_view s) {
    if (blank_text(s)) return date_time{};
    if (s.size() != 19 || s[10] != ' ' || s[13] != ':' || s[16] != ':') return std::nullopt;
    auto d = ctod(s.substr(0, 10));
    if (!d || d->empty()) return std::nullopt;
    date_time t = *d;
    t.hour = digits(s, 11, 2);
    t.minute = digits(s, 14, 2);
    t.second = digits(s, 17, 2);
    if (!valid_time(t.hour, t.minute, t.second)) return std::nullopt;
    return t;
}

std::optional<date_time> parse_stamp(std::string_view s) {
    if (blank_text(s)) return date_time{};
    if (s.size() != 14) return std::nullopt;
    date_time t{digits(s, 0, 4), digits(s, 4, 2),  digits(s, 6, 2),
                digits(s, 8, 2), digits(s, 10, 2), digits(s, 12, 2)};
    if (!valid_date_time(t)) return std::nullopt;
    return t;
}

int seconds_since_midnight(const date_time& t) {
    return t.hour * 3600 + t.minute * 60 + t.second;
}

long long day_number(const date_time& t) {
    return days_from_civil(t.year, t.month, t.day);
}

date_time from_day_number(long long days) {
    date_time t;
    civil_from_days(days, t.year, t.month, t.day);
    return t;
}

long long days_between(const date_time& a, const date_time& b) {
    return day_number(b) - day_number(a);
}

date_time add_days(const date_time& t, long long days) {
    if (t.empty()) return t;
    date_time r = from_day_number(day_number(t) + days);
    r.hour = t.hour;
    r.minute = t.minute;
    r.second = t.second;
    return r;
}

date_time add_seconds(const date_time& t, long long seconds) {
    if (t.empty()) return t;
    long long total = day_number(t) * 86400 + seconds_since_midnight(t) + seconds;
    long long day = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    long long rest = total - day * 86400;
    date_time r = from_day_number(day);
    r.hour = static_cast<int>(rest / 3600);
    r.minute = static_cast<int>(rest % 3600 / 60);
    r.second = static_cast<int>(rest % 60);
    return r;
}

}  // namespace orb
