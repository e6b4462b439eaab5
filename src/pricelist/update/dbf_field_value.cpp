#include "pricelist/update/dbf_field_value.h"

#include <charconv>
#include <cmath>
#include <string>

#include "store/field_codec.h"
#include "store/field_convert.h"

namespace orb::pricelist {

result<store::value> dbf_field_value(const formats::dbf_value& v, const store::field_def& to) {
    store::value in;
    if (const auto* s = std::get_if<std::string>(&v)) {
        in = *s;
    } else if (const auto* d = std::get_if<double>(&v)) {
        in = *d;
    } else if (const auto* i = std::get_if<int64_t>(&v)) {
        in = static_cast<double>(*i);
    } else if (const auto* t = std::get_if<date_time>(&v)) {
        in = *t;
    } else if (const auto* b = std::get_if<bool>(&v)) {
        in = *b;
    } else {
        return store::blank_value(to);
    }
    return store::convert_to_field(in, to);
}

double dbf_number(const formats::dbf_value& v) {
    if (const auto* d = std::get_if<double>(&v)) return std::isfinite(*d) ? *d : 0;
    if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* s = std::get_if<std::string>(&v)) {
        size_t b = s->find_first_not_of(' ');
        if (b == std::string::npos) return 0;
        double x = 0;
        const char* first = s->data() + b;
        const char* last = s->data() + s->size();
        if (*first == '+') ++first;
        auto [p, ec] = std::from_chars(first, last, x);
        if (ec != std::errc() || !std::isfinite(x)) return 0;
        for (; p != last; ++p)
            if (*p != ' ') return 0;
        return x;
    }
    return 0;
}

std::string dbf_text(const formats::dbf_value& v) {
    const auto* s = std::get_if<std::string>(&v);
    if (!s) return "";
    std::string t = *s;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

}  // namespace orb::pricelist
