#include "pricelist/screen/record_display.h"

#include "common/codepage.h"
#include "common/rounding.h"
#include "common/text.h"
#include "rates/rate_lookup.h"

namespace orb::pricelist {

namespace {

const store::value* find(const store::record& r, std::string_view name) {
    for (const auto& f : r)
        if (f.name == name) return &f.v;
    return nullptr;
}

double number(const store::record& r, std::string_view name) {
    const store::value* v = find(r, name);
    return v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : 0;
}

std::string text(const store::record& r, std::string_view name) {
    const store::value* v = find(r, name);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
}

std::string trim(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

record_fields pole_ref(const list_type& type, const store::record& current, double rate,
                       double glob_vat_a) {
    record_fields f;
    f.indeks = type.indeks_from_record ? number(current, "INDEKS") : 0;
    f.nazwa = no_krop(text(current, "NAZWA"));
    f.oznaczenie = utf8_pad(trim(text(current, "KOD_PROD")), 20);
    if (type.unit_and_vat_from_record) {
        f.jedn_m = text(current, "JEDN_MIARY");
        f.vat = number(current, "VAT");
    } else {
        f.jedn_m = "szt.";
        f.vat = glob_vat_a;
    }
    f.net = round_decimals(number(current, type.price_field) * rate, 2);
    f.gross = gross_price(f.net, f.vat);
    f.gross_text = gross_text(f.net, f.vat);
    return f;
}

}  // namespace orb::pricelist
