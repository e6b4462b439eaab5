#include "common/rounding.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orb {

namespace {

double pow10i(int n) {
    double p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// The value scaled by 10^decimals and rounded to a whole number, halves away
// from zero. The scaled value of a decimal such as 1.005 lands a hair below
// .5 in binary (100.49999999999999); a tolerance of a few units in the last
// place keeps such halves rounding away from zero. Where that tolerance
// reaches a quarter the scaled value is a whole number already.
double scaled_whole(double s) {
    const double t = std::trunc(s);
    const double frac = std::fabs(s - t);
    const double tol = 8 * std::numeric_limits<double>::epsilon() * std::fmax(1.0, std::fabs(s));
    if (tol < 0.25 && std::fabs(frac - 0.5) <= tol) return t + (s < 0 ? -1.0 : 1.0);
    return std::round(s);
}

// The shortest decimal form of x (the digits that read back as x) with
// exactly `decimals` decimals, for values whose scaled form has no fraction
// left: zeros are added, or the digits past `decimals` rounded half away.
std::string shortest_fixed(double x, int decimals) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    size_t dot = s.find('.');
    if (dot == std::string::npos) {
        dot = s.size();
        if (decimals > 0) s += '.';
    }
    const size_t have = s.size() - dot - (dot < s.size() ? 1 : 0);
    if (have <= static_cast<size_t>(decimals))
        return s + std::string(static_cast<size_t>(decimals) - have, '0');
    bool up = s[dot + 1 + static_cast<size_t>(decimals)] >= '5';
    s.resize(decimals > 0 ? dot + 1 + static_cast<size_t>(decimals) : dot);
    for (size_t i = s.size(); up && i-- > 0;) {
        if (s[i] == '.' || s[i] == '-') continue;
        if (s[i] != '9') {
            ++s[i];
            up = false;
        } else {
            s[i] = '0';
        }
    }
    if (up) s.insert(s[0] == '-' ? 1 : 0, 1, '1');
    return s;
}

}  // namespace

// From 2^53 on a double holds whole numbers only, so a scaled value that
// large has no fraction left to round: the value stands as it is.
constexpr double whole_only = 9007199254740992.0;

double round_decimals(double x, int decimals) {
    if (!std::isfinite(x)) return x;
    const double p = pow10i(decimals < 0 ? 0 : decimals);
    const double s = x * p;
    if (!(std::fabs(s) < whole_only)) return x;
    const double r = scaled_whole(s) / p;
    return r == 0 ? 0.0 : r;
}

std::string fixed_text(double x, int decimals) {
    if (!std::isfinite(x)) return "";
    if (decimals < 0) decimals = 0;
    const double s = x * pow10i(decimals);
    char buf[400];
    if (!(std::fabs(s) < whole_only)) return shortest_fixed(x, decimals);
    // The digits come from the rounded whole number itself, so the text can
    // never disagree with round_decimals in the last place.
    // Below 2^53 the whole number is exact as an integer (grids format
    // thousands of these, and integer digits cost far less than printf's).
    const double n = scaled_whole(s);
    const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(std::fabs(n))).ptr;
    std::string digits(buf, end);
    if (digits.size() < static_cast<size_t>(decimals) + 1)
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
    if (n < 0) digits.insert(0, 1, '-');
    return digits;
}

std::string money_text(double x) {
    return fixed_text(x, 2);
}

}  // namespace orb
