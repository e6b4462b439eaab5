// Typed decimal numbers: classification, value and editing text.
#include "common/decimal_input.h"

#include <charconv>
#include <cmath>

#include "common/text.h"

namespace orb {

namespace {

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

struct shape {
    decimal_state state = decimal_state::invalid;
    bool negative = false;
    std::string_view whole;     // digits before the separator
    std::string_view fraction;  // digits after it
};

shape read_shape(std::string_view text, int max_decimals, bool negative_allowed) {
    shape s;
    std::string_view t = trimmed(text);
    if (!t.empty() && t.front() == '-') {
        if (!negative_allowed) return s;
        s.negative = true;
        t.remove_prefix(1);
    }
    size_t i = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    s.whole = t.substr(0, i);
    bool separator = false;
    if (i < t.size() && (t[i] == ',' || t[i] == '.')) {
        separator = true;
        ++i;
    }
    const size_t fraction_start = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i != t.size()) return s;  // a second separator, a blank inside, a letter
    s.fraction = t.substr(fraction_start);
    if (max_decimals >= 0 && s.fraction.size() > size_t(max_decimals)) return s;
    if (max_decimals == 0 && separator) return s;
    s.state =
        s.whole.empty() && s.fraction.empty() ? decimal_state::partial : decimal_state::complete;
    return s;
}

}  // namespace

decimal_state classify_decimal(std::string_view text, int max_decimals, bool negative_allowed) {
    return read_shape(text, max_decimals, negative_allowed).state;
}

std::optional<double> parse_decimal(std::string_view text, int max_decimals,
                                    bool negative_allowed) {
    const shape s = read_shape(text, max_decimals, negative_allowed);
    if (s.state != decimal_state::complete) return std::nullopt;
    // The digits as one decimal literal, read without the process locale
    // (which may want a comma itself): the nearest double, not a sum of
    // rounded parts.
    std::string literal(s.whole.empty() ? "0" : std::string(s.whole));
    if (!s.fraction.empty()) literal += "." + std::string(s.fraction);
    double v = 0;
    const auto r = std::from_chars(literal.data(), literal.data() + literal.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    return s.negative && v != 0 ? -v : v;
}

std::string decimal_edit_text(double value, int decimals) {
    bool negative = false;
    std::string digits = decimal_text(value, decimals, negative);
    if (digits.empty()) return digits;
    for (char& c : digits)
        if (c == '.') c = ',';
    return negative ? "-" + digits : digits;
}

}  // namespace orb
