// The current-order summary and the new order line of the price-list screen.
#include "pricelist/screen/screen_order.h"

#include <cstdio>

#include "common/decimal_input.h"
#include "common/rounding.h"
#include "rates/rate_lookup.h"

namespace orb::pricelist {

namespace {

std::string trimmed(std::string s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

std::string right_aligned(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

}  // namespace

std::string ref_zam(store::table* zm) {
    std::string lines;
    int64_t count = 0;
    double quantity = 0;
    double value = 0;
    if (zm) {
        const int64_t was = zm->recno();
        const bool was_eof = zm->eof();
        zm->set_order(0);
        for (zm->go_top(); !zm->eof(); zm->skip()) {
            const double ilosc = zm->number("ILOSC");
            const double cena = zm->number("CENA");
            ++count;
            quantity += ilosc;
            value += ilosc * cena;
            lines += trimmed(zm->text("KOD_PROD")) + " " + right_aligned(money_text(ilosc), 12) +
                     trimmed(zm->text("JEDN_MIARY")) + " x " + money_text(cena) + "zł\r";
        }
        // The loop ends past the last line; put the cursor back where it was.
        if (!was_eof && was != 0) zm->go(was);
    }
    return "Bieżące zamówienie: \r"
           "Pozycji: " +
           std::to_string(count) + ", Ilość: " + money_text(quantity) +
           " szt.\r"
           "Wartość netto: " +
           money_text(value) +
           " zł\r"
           "\r" +
           lines;
}

double typed_number(std::string_view text) {
    return parse_decimal(std::string(text), -1, true).value_or(0);
}

orders::new_line order_line(const record_fields& f) {
    orders::new_line l;
    l.indeks = f.indeks;
    l.kod_prod = f.oznaczenie;
    l.nazwa = f.nazwa;
    l.jedn_miary = f.jedn_m;
    l.cena = f.net;
    l.vat = f.vat < 0 ? 0 : f.vat;
    return l;
}

orders::new_line order_line(const shown_details& d) {
    record_fields f;
    f.indeks = typed_number(d.indeks);
    f.oznaczenie = d.oznaczenie;
    f.nazwa = d.nazwa;
    f.jedn_m = d.jedn_m;
    f.net = typed_number(d.net);
    f.vat = typed_number(d.vat);
    return order_line(f);
}

std::string gross_label(std::string_view net, std::string_view vat) {
    return gross_text(typed_number(net), typed_number(vat));
}

}  // namespace orb::pricelist
