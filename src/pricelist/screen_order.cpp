// The current-order summary and the add-to-order values of the price-list screen.
#include "pricelist/screen_order.h"

#include <cstdio>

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

zam_dod_args order_args(const std::string& type_letter, int64_t recno, const record_fields& f) {
    zam_dod_args a;
    a.type_letter = type_letter;
    a.recno = recno;
    a.indeks = f.indeks;
    a.kod_prod = f.oznaczenie;
    a.nazwa = f.nazwa;
    a.jedn_miary = f.jedn_m;
    a.net = f.net;
    a.vat = f.vat < 0 ? 0 : f.vat;
    a.gross = gross_price(a.net, a.vat);
    return a;
}

}  // namespace orb::pricelist
